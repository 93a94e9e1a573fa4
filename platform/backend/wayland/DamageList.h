// A few rectangles of a surface that want copying and damaging, held without allocating.
#pragma once

#include <array>
#include <cstddef>

#include "platform/base/Types.h"

class DamageList {
public:
    static constexpr std::size_t kCapacity = 8;

    // Adds a rectangle, clipped to `bounds`; an empty one adds nothing. A rectangle inside one
    // already held adds nothing; past the capacity the last one grows to hold the newcomer.
    void Add(const RECT& rect, const RECT& bounds);
    void AddAll(const DamageList& other, const RECT& bounds);
    void Clear() { m_count = 0; }
    bool IsEmpty() const { return m_count == 0; }
    std::size_t Size() const { return m_count; }
    const RECT* begin() const { return m_rects.data(); }
    const RECT* end() const { return m_rects.data() + m_count; }

private:
    std::array<RECT, kCapacity> m_rects{};
    std::size_t m_count = 0;
};
