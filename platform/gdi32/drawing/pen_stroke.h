// Lines drawn with a DC's pen, in surface coordinates. A line leaves out its last pixel,
// as on Windows, so that lines joined end to end touch each pixel once. Styled pens (one
// pixel wide) go through their dash pattern along the line and, in OPAQUE mode, fill the
// gaps with the background colour; wider pens stamp a square of their width.
#pragma once
#include "gdi32/drawing/painter.h"

namespace w95 {

class PenStroke {
public:
    PenStroke(DeviceContext& dc, Painter& painter);

    bool IsNull() const { return null_; }
    int Width() const { return width_; }
    uint32_t Pixel() const { return pixel_; }
    BYTE Table() const { return table_; }
    bool IsInsideFrame() const { return insideFrame_; }
    bool IsStyled() const { return dashes_ != nullptr; }

    void Line(POINT from, POINT to);

private:
    void Stamp(int x, int y, uint32_t pixel);
    // Whether the next pixel of the dash pattern is drawn (and moves along the pattern).
    bool NextDash();

    Painter& painter_;
    bool null_ = false;
    bool insideFrame_ = false;
    int width_ = 1;
    uint32_t pixel_ = 0;
    uint32_t gapPixel_ = 0;
    bool fillGaps_ = false;
    BYTE table_;
    const int* dashes_ = nullptr;  // lengths of on and off runs, ended by 0
    int dash_ = 0;
    int dashLeft_ = 0;
};

}  // namespace w95
