// Icons of a module's resources: one image of an icon group, chosen by size, kept as a
// colour bitmap and a mask. LoadIconA's icons are shared and live as long as the process;
// LoadImageA's are the caller's to destroy unless LR_SHARED asks for shared ones.
#pragma once
#include <win32/user.h>

namespace w95 {

HICON LoadModuleIcon(HINSTANCE instance, LPCSTR name, int width, int height, bool shared);

}  // namespace w95
