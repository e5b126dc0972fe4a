// Palette look-ups.
#include "gdi32/objects/palette.h"

namespace w95 {

// Compares squared distances in red, green and blue, which order colours as true distances would.
// On a tie the lower index stays; an empty palette gives 0.
UINT Palette::NearestIndex(COLORREF color) const {
    UINT best = 0;
    // Negative means no entry has been measured yet, so the first one is taken.
    long bestDistance = -1;
    for (UINT i = 0; i < entries.size(); ++i) {
        const long dr = long{entries[i].peRed} - GetRValue(color);
        const long dg = long{entries[i].peGreen} - GetGValue(color);
        const long db = long{entries[i].peBlue} - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace w95
