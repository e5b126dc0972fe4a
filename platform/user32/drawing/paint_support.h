// Small drawing steps USER32's drawing functions share.
#pragma once
#include <win32/user.h>

namespace w95 {

// A brush handle as FillRect takes it: a system colour number plus one stands for that
// colour's brush.
HBRUSH ResolveBrush(HBRUSH brush);
// PatBlt of a rectangle with a brush, the DC's own brush left as it was.
BOOL PaintWithBrush(HDC dc, const RECT& rect, HBRUSH brush, DWORD rop);
// A frame one pixel wide just inside the rectangle, each pixel painted once.
BOOL PaintFrame(HDC dc, const RECT& rect, HBRUSH brush, DWORD rop);
// A rectangle filled with a system colour.
void FillWithSysColor(HDC dc, const RECT& rect, int colorIndex);

}  // namespace w95
