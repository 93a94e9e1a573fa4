// CBitmap and CBrush: the drawing objects the game loads and creates.
#pragma once

#include <memory>

#include "platform/base/Image.h"
#include "platform/base/Resources.h"
#include "platform/base/Types.h"

// The pixels of a bitmap resource (PNG or uncompressed BMP) at the density it was drawn at; an
// empty image when its data is neither.
Image DecodeBitmapResource(const BinaryResource& resource);

// The factor changed: every bitmap still loaded is taken again from the set drawn for the new
// factor's density, in place, so that whatever shows it (a button's BM_SETIMAGE handle) shows
// the new pixels; bitmaps whose set stays the same are left as they are.
void ReloadBitmapsForFactor();

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Loads the bitmap resource `id` at the density for the current factor (Resources.h); FALSE
    // (and the object unchanged) when there is none.
    BOOL LoadBitmap(UINT id);
    BOOL DeleteObject();
    operator HBITMAP() const { return m_image.get(); }
    HBITMAP GetSafeHandle() const { return m_image.get(); }
    SIZE GetSize() const;  // in the bitmap's own pixels

private:
    std::shared_ptr<Image> m_image;  // shared with other bitmaps of the same resource; changed only by ReloadBitmapsForFactor
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { m_color = color; m_created = true; return TRUE; }
    BOOL DeleteObject() { m_created = false; return TRUE; }
    COLORREF Color() const { return m_color; }
    bool IsCreated() const { return m_created; }

private:
    COLORREF m_color = 0;
    bool m_created = false;
};

// Icons are images with transparency (magenta is see-through), loaded once from the resources and
// kept for the run; nullptr when the id names no icon or its data is not a BMP.
HICON LoadIconResource(UINT id);
