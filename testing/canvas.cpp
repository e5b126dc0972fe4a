/*
 * Gives tests a bitmap to draw on through GDI and inspect pixel by pixel. The constructor selects
 * a DIB section into a memory DC; drawing goes through the DC, while Fill and At use bits_, the
 * section's own memory, which lives only as long as bitmap_.
 */
#include "testing/canvas.h"

#include <cstdlib>

#include "gdi32/surface/png_file.h"

namespace w95::test {

Canvas::Canvas(int width, int height, COLORREF background) : width_(width), height_(height) {
    BITMAPINFO info{};
    // The negative height puts row 0 first, and 32-bit pixels need no row padding, so pixel (x, y)
    // is bits_[y * width_ + x].
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(background);
}

Canvas::~Canvas() {
    // A bitmap can't be deleted while it is selected into a DC, so the original goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF Canvas::At(int x, int y) const {
    const uint32_t pixel = bits_[y * width_ + x];
    // The DIB holds 0x00RRGGBB but COLORREF is 0x00BBGGRR: pure red is 0xFF0000 here and 0x0000FF
    // as a colour.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void Canvas::Fill(COLORREF color) {
    const uint32_t pixel = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = pixel;
}

std::vector<std::string> Canvas::Picture(const std::map<COLORREF, char>& letters) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height_; ++y) {
        std::string row;
        for (int x = 0; x < width_; ++x) {
            auto found = letters.find(At(x, y));
            row += found == letters.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

void Canvas::Save(const std::string& name) const {
    const char* folder = std::getenv("W95_TEST_PICTURES");
    if (!folder) return;
    DWORD error = 0;
    WriteBitmapPng(bitmap_, std::string(folder) + "/" + name + ".png", error);
}

std::string Lines(const std::vector<std::string>& rows) {
    // The leading newline puts the first row on its own line, aligned with the others.
    std::string text = "\n";
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

}  // namespace w95::test
