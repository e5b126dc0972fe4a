// The stock pens, brushes, fonts, palette and the memory DCs' first bitmap.
#include "gdi32/objects/stock_objects.h"

#include <array>
#include <cstring>
#include <iterator>

#include "gdi32/objects/bitmap.h"
#include "gdi32/objects/brush.h"
#include "gdi32/objects/font_object.h"
#include "gdi32/objects/palette.h"
#include "gdi32/objects/pen.h"

namespace w95 {
namespace {

// DEFAULT_GUI_FONT is the highest index filled below, so the array has one slot for each index
// from 0 up to it. A stock object with a higher index would need this raised.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// The twenty colours Windows reserves in every palette: the first ten, then the last ten.
const PALETTEENTRY kSystemColors[] = {
    {0x00, 0x00, 0x00, 0}, {0x80, 0x00, 0x00, 0}, {0x00, 0x80, 0x00, 0}, {0x80, 0x80, 0x00, 0}, {0x00, 0x00, 0x80, 0},
    {0x80, 0x00, 0x80, 0}, {0x00, 0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0, 0}, {0xC0, 0xDC, 0xC0, 0}, {0xA6, 0xCA, 0xF0, 0},
    {0xFF, 0xFB, 0xF0, 0}, {0xA0, 0xA0, 0xA4, 0}, {0x80, 0x80, 0x80, 0}, {0xFF, 0x00, 0x00, 0}, {0x00, 0xFF, 0x00, 0},
    {0xFF, 0xFF, 0x00, 0}, {0x00, 0x00, 0xFF, 0}, {0xFF, 0x00, 0xFF, 0}, {0x00, 0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0},
};

struct StockFont {
    int index;
    // As in any LOGFONT, a positive height is that of the character cell and a negative one that
    // of the characters themselves, so -11 and 12 are not measured alike.
    LONG height;
    LONG weight;
    BYTE pitchAndFamily;
    const char* face;
};

// Windows 95's stock fonts on a 96-dpi display.
const StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"},
    {ANSI_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"},
    {ANSI_VAR_FONT, 12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
    {SYSTEM_FONT, 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"},
    {DEVICE_DEFAULT_FONT, 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"},
    {SYSTEM_FIXED_FONT, 15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"},
    {DEFAULT_GUI_FONT, -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
};

// The mark is set before the table takes ownership. It is what makes DeleteObject leave the object
// in place and SetPaletteEntries refuse to change it.
HGDIOBJ AddStock(std::unique_ptr<GdiObject> object) {
    object->MarkStock();
    return AddGdiObject(std::move(object));
}

HGDIOBJ StockBrush(COLORREF color, UINT style = BS_SOLID) {
    return AddStock(std::make_unique<Brush>(LOGBRUSH{style, color, 0}));
}

HGDIOBJ StockPen(COLORREF color, UINT style = PS_SOLID) {
    // Width 0 draws one pixel wide, through Pen::Width.
    return AddStock(std::make_unique<Pen>(LOGPEN{style, {0, 0}, color}));
}

HGDIOBJ StockFontObject(const StockFont& font) {
    // Zeroing the struct also ends the face name: strncpy below writes at most LF_FACESIZE - 1
    // characters, so the last byte remains 0.
    LOGFONTA log{};
    log.lfHeight = font.height;
    log.lfWeight = font.weight;
    log.lfCharSet = font.index == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
    log.lfPitchAndFamily = font.pitchAndFamily;
    std::strncpy(log.lfFaceName, font.face, LF_FACESIZE - 1);
    return AddStock(std::make_unique<FontObject>(log));
}

// The first call builds the whole set, and later calls answer the same handles. Building adds to
// the object table, so GdiLock should be held, as GetStockObject does.
const std::array<HGDIOBJ, kStockCount>& StockObjects() {
    static const std::array<HGDIOBJ, kStockCount> objects = [] {
        // Starts with every slot null, so an index that is not assigned below answers null, just
        // as one out of range does.
        std::array<HGDIOBJ, kStockCount> made{};
        made[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255));
        made[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192));
        made[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128));
        made[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64));
        made[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0));
        made[NULL_BRUSH] = StockBrush(0, BS_NULL);
        made[WHITE_PEN] = StockPen(RGB(255, 255, 255));
        made[BLACK_PEN] = StockPen(RGB(0, 0, 0));
        made[NULL_PEN] = StockPen(0, PS_NULL);
        // Each row carries its own slot number, so the order of the font table does not matter.
        for (const StockFont& font : kStockFonts) made[font.index] = StockFontObject(font);
        made[DEFAULT_PALETTE] = AddStock(
            std::make_unique<Palette>(std::vector<PALETTEENTRY>(std::begin(kSystemColors), std::end(kSystemColors))));
        return made;
    }();
    return objects;
}

}  // namespace

HGDIOBJ StockObject(int index) {
    // Both ends are checked because the index comes straight from the program through
    // GetStockObject, and the array access below checks nothing.
    if (index < 0 || index >= kStockCount) return nullptr;
    return StockObjects()[index];
}

// Each call adds another brush, even for a colour asked for before, and DeleteObject will not
// remove it. Callers should make one per colour and keep the handle.
HBRUSH CreatePermanentBrush(COLORREF color) {
    return static_cast<HBRUSH>(StockBrush(color));
}

// Kept apart from the array because no GetStockObject index names it. It is made on the first call
// and marked as stock, so a program that deletes the handle it got back from a memory DC does no
// harm to other DCs.
HGDIOBJ DefaultBitmap() {
    static const HGDIOBJ bitmap = [] {
        DWORD error = 0;
        auto surface = PixelSurface::Create(1, 1, SurfaceFormat::Monochrome, error);
        return AddStock(std::make_unique<Bitmap>(std::move(surface), 1));
    }();
    return bitmap;
}

}  // namespace w95
