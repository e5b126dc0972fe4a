// The stock objects, made once per process and never destroyed.
#pragma once
#include <win32/gdi.h>

namespace w95 {

// The stock object of a GetStockObject index, or null for an unknown index.
HGDIOBJ StockObject(int index);
// The 1 by 1 monochrome bitmap every memory DC starts with.
HGDIOBJ DefaultBitmap();

}  // namespace w95

namespace w95 {

// A solid brush that lives as long as the process and that DeleteObject leaves alone,
// as it does stock objects: USER32's system colour brushes.
HBRUSH CreatePermanentBrush(COLORREF color);

}  // namespace w95
