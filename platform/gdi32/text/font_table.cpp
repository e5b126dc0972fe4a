// The font table: face names to font files. Bitmap faces come from the package that
// carries the bitmap fonts made for Windows' dialogs at 96 dpi, scalable ones from the
// usual free metric-compatible families.
#include "gdi32/text/font_table.h"

#include <sys/stat.h>

#include "kernel32/text/text.h"

namespace w95 {
namespace {

// Turns a face name into candidate font files, and a bare file name into a full path. Face names
// are looked up in kFaces from the top, ignoring case; when none matches, the pitch and family
// bits choose one of four faces that are rows of the same table. Callers get a reference into that
// table, so they must not expect a copy. Folders are searched in the order listed, and the disk is
// asked afresh on each call.
const char* const kFontFolders[] = {
    "/usr/share/wine/fonts",
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/dejavu",
};

const ScalableFiles kSans = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                             "LiberationSans-BoldItalic.ttf"};
const ScalableFiles kSerif = {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
                              "LiberationSerif-BoldItalic.ttf"};
const ScalableFiles kMono = {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
                             "LiberationMono-BoldItalic.ttf"};
// With null italics StyleFile falls back to the bold or regular file, and the slant is made by
// shearing the outline.
const ScalableFiles kDejaVuSans = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", nullptr, nullptr};
const ScalableFiles kDejaVuSerif = {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", nullptr, nullptr};
const ScalableFiles kDejaVuMono = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", nullptr, nullptr};

//  face name           bitmap face      scalable families
const FaceMapping kFaces[] = {
    {"MS Sans Serif", "sserife.fon", {kSans, kDejaVuSans}}, {"Helv", "sserife.fon", {kSans, kDejaVuSans}},
    {"System", "vgasys.fon", {kSans, kDejaVuSans}},         {"Small Fonts", "smalle.fon", {kSans, kDejaVuSans}},
    {"Courier", "coure.fon", {kMono, kDejaVuMono}},         {"Fixedsys", "vgafix.fon", {kMono, kDejaVuMono}},
    {"Terminal", "vgafix.fon", {kMono, kDejaVuMono}},       {"Arial", nullptr, {kSans, kDejaVuSans}},
    {"Helvetica", nullptr, {kSans, kDejaVuSans}},           {"Courier New", nullptr, {kMono, kDejaVuMono}},
    {"Times New Roman", nullptr, {kSerif, kDejaVuSerif}},   {"Times", nullptr, {kSerif, kDejaVuSerif}},
    {"Tms Rmn", nullptr, {kSerif, kDejaVuSerif}},
};

// The callers below rely on their names being rows of kFaces; a misspelt one would quietly give
// the first row.
const FaceMapping& Named(const char* name) {
    for (const FaceMapping& face : kFaces)
        if (EqualsNoCase(face.faceName, name)) return face;
    return kFaces[0];
}

}  // namespace

const FaceMapping& MappingFor(const char* faceName, BYTE pitchAndFamily) {
    if (faceName && *faceName)
        for (const FaceMapping& face : kFaces)
            if (EqualsNoCase(face.faceName, faceName)) return face;
    // An unknown face: the family asked for decides, as Windows' font mapper would.
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return Named("Courier New");
    // Fixed pitch has been dealt with by now: FIXED_PITCH | FF_ROMAN (0x11) has already gone to
    // Courier New.
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return Named("Times New Roman");
    if ((pitchAndFamily & 0xF0) == FF_SWISS) return Named("Arial");
    return Named("MS Sans Serif");
}

std::string FindFontFile(const char* fileName) {
    if (!fileName) return "";
    for (const char* folder : kFontFolders) {
        std::string path = std::string(folder) + "/" + fileName;
        struct stat info;
        // stat follows symbolic links, so a link to a font file counts, while a folder of that
        // name does not.
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return path;
    }
    return "";
}

}  // namespace w95
