// One wl_shm buffer in shared memory: made once at a surface's size and handed to the compositor
// again and again; it says when the compositor has let go of it.
#pragma once

#include <cstdint>

#include "platform/backend/wayland/DamageList.h"
#include "platform/base/Image.h"

struct wl_buffer;
struct wl_shm;

class ShmBuffer {
public:
    // A buffer of `width` x `height` pixels; IsValid() is false when the memory could not be had.
    ShmBuffer(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    bool IsValid() const { return m_buffer != nullptr; }
    wl_buffer* Handle() const { return m_buffer; }
    // Between an attach and the compositor's release the pixels are the compositor's to read.
    bool IsBusy() const { return m_busy; }
    void MarkBusy() { m_busy = true; }

    // What changed in the picture since this buffer last showed it: copied in before it shows again.
    DamageList& Stale() { return m_stale; }
    // Copies the stale parts from the framebuffer (same size) and forgets them.
    void CopyStale(const Image& framebuffer);

private:
    static void OnRelease(void* data, wl_buffer* buffer);

    wl_buffer* m_buffer = nullptr;
    std::uint32_t* m_pixels = nullptr;
    std::size_t m_bytes = 0;
    int m_width;
    int m_height;
    bool m_busy = false;
    DamageList m_stale;
};
