// Which installed font files stand for the faces programs name. The table itself is in
// font_table.cpp, meant to be read and changed.
#pragma once
#include <string>
#include <vector>

#include <win32/gdi.h>

namespace w95 {

// The files of one scalable family by style; a missing style is synthesised from another.
struct ScalableFiles {
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

struct FaceMapping {
    const char* faceName;                  // the name programs ask for (any case)
    const char* bitmapFile;                // Windows' own bitmap face for its sizes, or null
    std::vector<ScalableFiles> scalables;  // tried in order for the other sizes
};

// The mapping of a face name; for a name the table does not know, the mapping that fits
// the pitch and family asked for.
const FaceMapping& MappingFor(const char* faceName, BYTE pitchAndFamily);
// The host path of a font file name in the font folders, or "" when it is not installed.
std::string FindFontFile(const char* fileName);

}  // namespace w95
