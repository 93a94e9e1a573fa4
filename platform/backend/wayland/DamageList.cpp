// Damage rectangles: clipped, deduplicated and, when too many, merged.
#include "platform/backend/wayland/DamageList.h"

#include <algorithm>

namespace {

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void DamageList::Add(const RECT& rect, const RECT& bounds) {
    const RECT clipped{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                       std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
        return;
    }
    for (std::size_t index = 0; index < m_count; ++index) {
        if (Contains(m_rects[index], clipped)) {
            return;
        }
    }
    // A newcomer that holds rectangles already listed takes their places.
    std::size_t kept = 0;
    for (std::size_t index = 0; index < m_count; ++index) {
        if (!Contains(clipped, m_rects[index])) {
            m_rects[kept++] = m_rects[index];
        }
    }
    m_count = kept;
    if (m_count < kCapacity) {
        m_rects[m_count++] = clipped;
        return;
    }
    // Full: a few larger copies cost less than keeping every small one apart.
    RECT& last = m_rects[kCapacity - 1];
    last = RECT{std::min(last.left, clipped.left), std::min(last.top, clipped.top), std::max(last.right, clipped.right),
                std::max(last.bottom, clipped.bottom)};
}

void DamageList::AddAll(const DamageList& other, const RECT& bounds) {
    for (const RECT& rect : other) {
        Add(rect, bounds);
    }
}
