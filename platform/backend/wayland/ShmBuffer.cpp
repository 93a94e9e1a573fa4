// Shared memory from memfd_create, mapped once, and the buffer the compositor reads from it.
#include "platform/backend/wayland/ShmBuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/backend/wayland/WaylandHeaders.h"

namespace {

// Grows the file to `bytes`, retrying when a signal cuts the call short.
bool Reserve(int descriptor, std::size_t bytes) {
    int result = 0;
    do {
        result = posix_fallocate(descriptor, 0, static_cast<off_t>(bytes));
    } while (result == EINTR);
    // A file system without fallocate still takes ftruncate.
    return result == 0 || ((result == EOPNOTSUPP || result == EINVAL) && ftruncate(descriptor, static_cast<off_t>(bytes)) == 0);
}

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height) : m_width(std::max(width, 1)), m_height(std::max(height, 1)) {
    m_bytes = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4u;
    const int descriptor = memfd_create("pyatnashki-surface", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (descriptor < 0) {
        return;
    }
    // Reserved now, so that a full memory shows as a missing picture here, not as SIGBUS later.
    if (!Reserve(descriptor, m_bytes)) {
        close(descriptor);
        return;
    }
    void* mapped = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED) {
        close(descriptor);
        return;
    }
    m_pixels = static_cast<std::uint32_t*>(mapped);
    wl_shm_pool* pool = wl_shm_create_pool(shm, descriptor, static_cast<std::int32_t>(m_bytes));
    m_buffer = wl_shm_pool_create_buffer(pool, 0, m_width, m_height, m_width * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the memory; neither the pool nor the descriptor is needed any more.
    wl_shm_pool_destroy(pool);
    close(descriptor);
    static const wl_buffer_listener listener = {.release = &ShmBuffer::OnRelease};
    wl_buffer_add_listener(m_buffer, &listener, this);
    // A new buffer holds nothing of the picture yet.
    m_stale.Add(RECT{0, 0, m_width, m_height}, RECT{0, 0, m_width, m_height});
}

ShmBuffer::~ShmBuffer() {
    if (m_buffer != nullptr) {
        wl_buffer_destroy(m_buffer);
    }
    if (m_pixels != nullptr) {
        munmap(m_pixels, m_bytes);
    }
}

void ShmBuffer::OnRelease(void* data, wl_buffer* buffer) {
    (void)buffer;
    static_cast<ShmBuffer*>(data)->m_busy = false;
}

[[gnu::hot]] void ShmBuffer::CopyStale(const Image& framebuffer) {
    if (framebuffer.Width() != m_width || framebuffer.Height() != m_height) {
        return;  // a framebuffer of another size belongs to a surface that is being made again
    }
    // XRGB8888 is the framebuffer's own layout; the alpha byte is ignored by the compositor.
    for (const RECT& rect : m_stale) {
        const auto width = static_cast<std::size_t>(rect.right - rect.left);
        for (int y = rect.top; y < rect.bottom; ++y) {
            std::memcpy(m_pixels + static_cast<std::size_t>(y) * m_width + rect.left, framebuffer.Row(y) + rect.left,
                        width * 4u);
        }
    }
    m_stale.Clear();
}
