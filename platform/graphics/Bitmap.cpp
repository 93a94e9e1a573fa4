// CBitmap and the icons: images decoded from the PNG and BMP resources embedded in the program.
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <map>

#include "platform/base/Png.h"

Image DecodeBitmapResource(const BinaryResource& resource) {
    static constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool png = resource.bytes.size() >= sizeof kPngSignature &&
                     std::equal(std::begin(kPngSignature), std::end(kPngSignature), resource.bytes.begin());
    Image image = png ? LoadPng(resource.bytes) : Image::FromBmp(resource.bytes);
    image.SetDensity(resource.density);
    return image;
}

namespace {

// A resource is decoded once for as long as any bitmap holds it: a button that shows its up
// picture also as its focused and disabled one shares the pixels. Each entry knows its id, so
// that a change of the factor can take every living picture again from the new density's set.
struct DecodedEntry {
    UINT id = 0;
    std::weak_ptr<Image> image;
};

std::map<const unsigned char*, DecodedEntry>& DecodedBitmaps() {
    static std::map<const unsigned char*, DecodedEntry> decoded;
    return decoded;
}

std::shared_ptr<Image> Decoded(UINT id, const BinaryResource& resource) {
    DecodedEntry& slot = DecodedBitmaps()[resource.bytes.data()];
    if (std::shared_ptr<Image> image = slot.image.lock()) {
        return image;
    }
    Image image = DecodeBitmapResource(resource);
    if (image.IsEmpty()) {
        return nullptr;
    }
    auto shared = std::make_shared<Image>(std::move(image));
    slot = DecodedEntry{id, shared};
    return shared;
}

}  // namespace

CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT id) {
    const BinaryResource* resource = FindBitmapResource(id);
    if (resource == nullptr) {
        return FALSE;
    }
    std::shared_ptr<Image> image = Decoded(id, *resource);
    if (image == nullptr) {
        return FALSE;
    }
    m_image = std::move(image);
    return TRUE;
}

void ReloadBitmapsForFactor() {
    std::map<const unsigned char*, DecodedEntry>& decoded = DecodedBitmaps();
    std::map<const unsigned char*, DecodedEntry> reloaded;
    for (auto& [bytes, entry] : decoded) {
        std::shared_ptr<Image> image = entry.image.lock();
        if (image == nullptr) {
            continue;
        }
        const BinaryResource* resource = FindBitmapResource(entry.id);
        if (resource != nullptr && resource->bytes.data() != bytes) {
            Image denser = DecodeBitmapResource(*resource);
            if (!denser.IsEmpty()) {
                // In place: every handle to the picture (a tile's, a slot's) shows the new one.
                *image = std::move(denser);
                reloaded[resource->bytes.data()] = DecodedEntry{entry.id, image};
                continue;
            }
        }
        reloaded[bytes] = DecodedEntry{entry.id, image};
    }
    decoded = std::move(reloaded);
}

BOOL CBitmap::DeleteObject() {
    if (!m_image) {
        return FALSE;
    }
    m_image.reset();
    return TRUE;
}

SIZE CBitmap::GetSize() const {
    if (!m_image) {
        return SIZE{};
    }
    return SIZE{m_image->Width(), m_image->Height()};
}

HICON LoadIconResource(UINT id) {
    // Icons are shared handles that nobody frees, as in the classic API: decoded once, kept for the run.
    static std::map<UINT, std::unique_ptr<Image>> loadedIcons;
    const auto found = loadedIcons.find(id);
    if (found != loadedIcons.end()) {
        return found->second.get();
    }
    const BinaryResource* resource = FindIconResource(id);
    if (resource == nullptr) {
        return nullptr;
    }
    Image image = Image::FromBmp(resource->bytes, Image::Transparency::MagentaKey);
    if (image.IsEmpty()) {
        return nullptr;
    }
    return loadedIcons.emplace(id, std::make_unique<Image>(std::move(image))).first->second.get();
}
