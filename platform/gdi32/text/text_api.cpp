// Fonts and text: creating fonts, their metrics and extents, and drawing strings.
#include <algorithm>
#include <limits>
#include <cstring>
#include <memory>
#include <vector>

#include "gdi32/drawing/painter.h"
#include "gdi32/drawing/raster_ops.h"
#include "gdi32/objects/font_object.h"
#include "gdi32/text/realized_font.h"
#include "kernel32/text/text.h"

using namespace w95;

namespace {

// The realized font of the DC's selected font.
RealizedFont* FontOf(const DeviceContext& dc) {
    // Null means either that the handle is no font object or that no font file could be loaded; in
    // the second case For has set the last error.
    const auto* font = FindGdiObjectAs<FontObject>(dc.State().font);
    return font ? RealizedFont::For(font->log) : nullptr;
}

// Where each character starts, relative to the string's origin, and the string's width.
std::vector<int> CharacterOffsets(RealizedFont& font, const char* text, int count, const INT* dx, int& width) {
    std::vector<int> offsets(static_cast<size_t>(count));
    int x = 0;
    for (int i = 0; i < count; ++i) {
        // Stored before the step is added: advances of 7, 4 and 6 give offsets 0, 7 and 11 and a
        // width of 17. Spacing passed in dx replaces the font's advances altogether, in the width
        // too.
        offsets[i] = x;
        x += dx ? dx[i] : font.Advance(static_cast<BYTE>(text[i]));
    }
    width = x;
    return offsets;
}

void FillBox(Painter& painter, const RECT& box, uint32_t pixel) {
    painter.Fill(box, BrushPattern::Solid(pixel), kPatCopy);
}

// Right and bottom edges are exclusive: 0 to 10 and 6 to 20 meet in 6 to 10. Boxes that do not
// meet come out with left past right or top past bottom.
RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Works out the layout, moves the current position, then paints from back to front: the rectangle,
// the text's background, the glyphs, and the underline and strike-out. FALSE means that there is
// no font.
BOOL DrawString(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const INT* dx) {
    RealizedFont* font = FontOf(dc);
    if (!font) return FALSE;
    DcState& state = dc.State();
    const TEXTMETRICA& metrics = font->Metrics();
    const bool updatePosition = (state.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the current position replaces the caller's x and y.
    if (updatePosition) {
        x = state.position.x;
        y = state.position.y;
    }
    int width = 0;
    const std::vector<int> offsets = CharacterOffsets(*font, text, count, dx, width);
    // The reference point: left, right or centre; top, baseline or bottom of the cell.
    const UINT horizontal = state.textAlign & TA_CENTER;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it serves as the mask and whole values
    // are compared. With x = 100 and a width of 30, right alignment starts at 70 and centre at 85.
    int left = horizontal == TA_RIGHT ? x - width : horizontal == TA_CENTER ? x - width / 2 : x;
    // The same holds here: TA_BASELINE (24) contains the bit of TA_BOTTOM (8), and testing that
    // bit alone would confuse the two.
    const UINT vertical = state.textAlign & TA_BASELINE;
    int top = vertical == TA_BASELINE ? y - metrics.tmAscent : vertical == TA_BOTTOM ? y - metrics.tmHeight : y;
    // The position moves to the end of left-aligned text or the start of right-aligned text, and
    // centred text leaves it alone. This comes before the CanDraw test, so it moves even when
    // nothing is painted.
    if (updatePosition) state.position.x = horizontal == TA_RIGHT ? left : horizontal == TA_CENTER ? x : left + width;

    Painter painter(dc);
    if (!painter.CanDraw()) return TRUE;
    RECT box{};
    const RECT* clipBox = nullptr;
    if (rect) {
        box = dc.ToSurface(*rect);
        // The whole rectangle is filled, however short the text, and even for an empty string.
        if (options & ETO_OPAQUE) FillBox(painter, box, dc.PixelOf(state.bkColor));
        if (options & ETO_CLIPPED) clipBox = &box;
    }
    // Only the starting point is converted; offsets, widths and glyph rows are added to it as
    // pixels.
    const POINT origin = dc.ToSurface(POINT{left, top});
    if (state.bkMode == OPAQUE) {
        RECT cell{origin.x, origin.y, origin.x + width, origin.y + metrics.tmHeight};
        FillBox(painter, clipBox ? Intersection(cell, *clipBox) : cell, dc.PixelOf(state.bkColor));
    }
    const uint32_t ink = dc.PixelOf(state.textColor);
    const int baseline = origin.y + metrics.tmAscent;
    // Each glyph row goes in as runs of drawn pixels, inside the clip box if there is one.
    constexpr LONG kFar = std::numeric_limits<LONG>::max();
    // Without a clip box the limits are practically endless, which spares the loop a second case.
    const RECT limit = clipBox ? *clipBox : RECT{-kFar, -kFar, kFar, kFar};
    for (int i = 0; i < count; ++i) {
        const Glyph& glyph = font->GlyphOf(static_cast<BYTE>(text[i]));
        // glyph.top counts upward from the baseline while surface rows count downward: baseline
        // 113 and top 9 put the first row at 104.
        const int glyphX = origin.x + offsets[i] + glyph.left, glyphY = baseline - glyph.top;
        for (int gy = 0; gy < glyph.height; ++gy) {
            const int y = glyphY + gy;
            if (y < limit.top || y >= limit.bottom) continue;
            const uint8_t* row = &glyph.pixels[static_cast<size_t>(gy) * glyph.width];
            for (int gx = 0; gx < glyph.width;) {
                if (!row[gx]) {
                    ++gx;
                    continue;
                }
                const int start = gx;
                while (gx < glyph.width && row[gx]) ++gx;
                // gx now stands one past the run, so the end is exclusive: pixels 2 to 4 set with
                // glyphX 50 give a span from 52 to 55, before clipping.
                painter.FillSpan(y, std::max<int>(glyphX + start, limit.left), std::min<int>(glyphX + gx, limit.right),
                                 ink);
            }
        }
    }
    // Both lines cover the string's full width, including spaces and any extra spacing from dx,
    // and go over the glyphs in the text colour.
    for (const auto& [drawn, row] : {std::pair{font->Underlined(), baseline + font->UnderlineRow()},
                                     std::pair{font->StruckOut(), baseline - font->StrikeOutRow()}}) {
        if (!drawn) continue;
        RECT line{origin.x, row, origin.x + width, row + font->LineThickness()};
        FillBox(painter, clipBox ? Intersection(line, *clipBox) : line, ink);
    }
    return TRUE;
}

}  // namespace

extern "C" HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
    auto lock = GdiLock();
    if (!lplf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The copy lets the name be terminated without touching the caller's structure. MappingFor
    // later reads the name as a C string.
    LOGFONTA log = *lplf;
    log.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(AddGdiObject(std::make_unique<FontObject>(log)));
}

extern "C" HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                    DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                                    LPCSTR pszFaceName) {
    LOGFONTA log{};
    log.lfHeight = cHeight;
    log.lfWidth = cWidth;
    log.lfEscapement = cEscapement;
    log.lfOrientation = cOrientation;
    log.lfWeight = cWeight;
    // Compared with 0 before narrowing, because a plain cast to BYTE would turn a value such as
    // 0x100 into 0.
    log.lfItalic = static_cast<BYTE>(bItalic != 0);
    log.lfUnderline = static_cast<BYTE>(bUnderline != 0);
    log.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
    log.lfCharSet = static_cast<BYTE>(iCharSet);
    log.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    log.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    log.lfQuality = static_cast<BYTE>(iQuality);
    log.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    // A null name leaves lfFaceName empty, so the pitch and family choose the face.
    if (pszFaceName) CopyToBuffer(pszFaceName, log.lfFaceName, LF_FACESIZE);
    return CreateFontIndirectA(&log);
}

extern "C" BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    RealizedFont* font = FontOf(*dc);
    if (!font || !lptm) return FALSE;
    *lptm = font->Metrics();
    return TRUE;
}

extern "C" int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return 0;
    RealizedFont* font = FontOf(*dc);
    if (!font) return 0;
    const std::string& name = font->FaceName();
    // A null buffer asks for the size needed, terminator included: 6 for Arial. The count returned
    // after a copy leaves the terminator out.
    if (!lpName) return static_cast<int>(name.size() + 1);
    if (c <= 0) return 0;
    CopyToBuffer(name, lpName, static_cast<size_t>(c));
    return static_cast<int>(std::strlen(lpName));
}

extern "C" BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    // A null string is accepted with a count of 0; the result is then a width of 0 and the font's
    // normal height.
    if (!psizl || c < 0 || (c > 0 && !lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealizedFont* font = FontOf(*dc);
    if (!font) return FALSE;
    *psizl = {font->Extent(lpString, c), font->Metrics().tmHeight};
    return TRUE;
}

extern "C" BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE lpsz) {
    return GetTextExtentPoint32A(hdc, lpString, c, lpsz);
}

extern "C" BOOL WINAPI GetCharWidthA(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    // The limit of 0xFF keeps each code within a byte. The buffer must hold iLast - iFirst + 1
    // entries, so 'A' to 'C' fills three.
    if (!lpBuffer || iFirst > iLast || iLast > 0xFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RealizedFont* font = FontOf(*dc);
    if (!font) return FALSE;
    for (UINT code = iFirst; code <= iLast; ++code) lpBuffer[code - iFirst] = font->Advance(static_cast<BYTE>(code));
    return TRUE;
}

extern "C" BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    // A negative count is taken as 0, as the cast would otherwise make it a huge length.
    return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, c > 0 ? static_cast<UINT>(c) : 0, nullptr);
}

extern "C" BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                                   const INT* lpDx) {
    auto lock = GdiLock();
    auto* dc = LookUpGdiObject<DeviceContext>(hdc);
    if (!dc) return FALSE;
    // An empty call with no string is valid, since ETO_OPAQUE can fill the rectangle without text.
    // When lpDx is given it must hold c entries.
    if (c > 0 && !lpString) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return DrawString(*dc, x, y, options, lprect, lpString ? lpString : "", static_cast<int>(c), lpDx);
}
