// A memory DC over a top-down 32-bit DIB section, read back as a program would: through
// the section's bits. Pictures turn pixels into letters, so that a test states the pixels
// it expects as a few lines of text.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <win32/win32.h>

namespace w95::test {

class Canvas {
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const;
    void Fill(COLORREF color);

    // One string per row, each pixel the letter its colour has in `letters` ('?' if none).
    std::vector<std::string> Picture(const std::map<COLORREF, char>& letters) const;
    // Writes the canvas to $W95_TEST_PICTURES/NAME.png when that variable is set.
    void Save(const std::string& name) const;

private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    uint32_t* bits_ = nullptr;
};

// The rows of a picture written one per line, for readable failure messages.
std::string Lines(const std::vector<std::string>& rows);

}  // namespace w95::test
