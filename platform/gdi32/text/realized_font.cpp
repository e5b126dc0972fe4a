// Fonts through FreeType: the bitmap faces of Windows' .FON files at their own sizes, and
// scalable faces, both rendered without smoothing.
#include "gdi32/text/realized_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include <win32/kernel.h>

#include "gdi32/text/font_table.h"
#include "kernel32/text/text.h"

namespace w95 {

// Finds, opens and rasterises fonts through FreeType. RealizedFont::For first looks in the cache
// under a key made from the LOGFONT; on a miss it tries the mapping's bitmap file, then its
// scalable families, and keeps the first that loads. The loader that succeeds leaves the face open
// at the chosen size with the metrics filled in, and GlyphOf later renders characters from it one
// by one on first use. A FontFace owns its FT_Face and closes it, which has to happen before the
// library is released. Nothing here locks the shared cache; the text functions hold the GDI lock
// when they call in.
class FontFace {
public:
    explicit FontFace(FT_Face face) : face_(face) {}
    ~FontFace() { FT_Done_Face(face_); }
    FT_Face Get() const { return face_; }

private:
    FT_Face face_;
};

namespace {

// The character height a LOGFONT of height 0 gets: 8 points at 96 dpi.
constexpr int kDefaultCharHeight = 11;
// A bitmap face serves a request within this many pixels of its own size.
constexpr int kBitmapSizeSlack = 1;
// Both requests and bitmap files count as bold from 600 up, so weights 600 and 700 share one cache
// key.
constexpr int kBoldWeight = FW_SEMIBOLD;

// Windows code page 1252's characters 0x80 to 0x9F in Unicode (0 where it has none).
constexpr uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F the code page and Unicode agree, so the byte passes through. 0x80 becomes
// 0x20AC, and 0x81, which has no character, becomes 0.
FT_ULong UnicodeOf(BYTE code) {
    return code >= 0x80 && code < 0xA0 ? kCp1252High[code - 0x80] : code;
}

// The map holds fonts by pointer, so the RealizedFont addresses handed out by For stay good while
// the map grows.
struct FontCache {
    FT_Library library = nullptr;
    std::map<std::string, std::unique_ptr<RealizedFont>> fonts;
    FontCache() { FT_Init_FreeType(&library); }
    ~FontCache() {
        fonts.clear();  // their faces go before the library
        FT_Done_FreeType(library);
    }
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

std::unique_ptr<FontFace> OpenFace(const std::string& path, long index) {
    FT_Face face = nullptr;
    // Without a library no face opens, and For ends in its not-found error.
    if (!Cache().library || FT_New_Face(Cache().library, path.c_str(), index, &face) != 0) return nullptr;
    return std::make_unique<FontFace>(face);
}

// What distinguishes two LOGFONTs for drawing.
std::string KeyOf(const LOGFONTA& log) {
    // One byte longer than the name and zeroed, so a name that fills all of lfFaceName still ends
    // in a null. Height -13, width 0, weight 700, pitch and family 34 and Arial give the key
    // "-13/0/1000/34/arial".
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, log.lfFaceName, LF_FACESIZE);
    return std::to_string(log.lfHeight) + "/" + std::to_string(log.lfWidth) + "/" +
           std::to_string(log.lfWeight >= kBoldWeight) + std::to_string(log.lfItalic != 0) +
           std::to_string(log.lfUnderline != 0) + std::to_string(log.lfStrikeOut != 0) + "/" +
           std::to_string(log.lfPitchAndFamily) + "/" + ToLower(face);
}

// Rounds to the nearest pixel: 1854 units at 16 pixels per em of 2048 units are 14.48, so 14.
LONG Scale(long fontUnits, long pixelsPerEm, long unitsPerEm) {
    return static_cast<LONG>(std::lround(static_cast<double>(fontUnits) * pixelsPerEm / unitsPerEm));
}

// Bold outranks italic when there is no file for both, so a bold italic request on kDejaVuSans
// gets DejaVuSans-Bold.ttf. The caller then synthesises what the file lacks.
const char* StyleFile(const ScalableFiles& files, bool bold, bool italic) {
    if (bold && italic && files.boldItalic) return files.boldItalic;
    if (bold && files.bold) return files.bold;
    if (italic && files.italic) return files.italic;
    return files.regular;
}

}  // namespace

// Defined here because the header only declares FontFace, and deleting face_ needs the whole type.
RealizedFont::~RealizedFont() = default;

RealizedFont* RealizedFont::For(const LOGFONTA& log) {
    FontCache& cache = Cache();
    const std::string key = KeyOf(log);
    auto found = cache.fonts.find(key);
    if (found != cache.fonts.end()) return found->second.get();

    // The constructor is private, which puts it out of reach of std::make_unique.
    std::unique_ptr<RealizedFont> font(new RealizedFont);
    const FaceMapping& mapping = MappingFor(log.lfFaceName, log.lfPitchAndFamily);
    const bool bold = log.lfWeight >= kBoldWeight, italic = log.lfItalic != 0;
    bool loaded = false;
    // Windows' bitmap faces carry no italics; those come from the scalable family.
    if (mapping.bitmapFile && !italic) {
        const std::string path = FindFontFile(mapping.bitmapFile);
        // A file that is present but has no size near enough also leaves this false, and the
        // scalable families get their turn.
        loaded = !path.empty() && font->LoadBitmapFace(log, path);
    }
    for (const ScalableFiles& files : mapping.scalables) {
        if (loaded) break;
        const char* file = StyleFile(files, bold, italic);
        const std::string path = FindFontFile(file);
        // StyleFile returns one of the struct's own pointers, so comparing pointers is enough to
        // tell which style it found. A false flag makes the loader synthesise that style.
        loaded =
            !path.empty() && font->LoadScalableFace(log, path, bold && (file == files.bold || file == files.boldItalic),
                                                    italic && (file == files.italic || file == files.boldItalic));
    }
    // A failure is not cached, so the next request for the same LOGFONT searches the folders
    // again.
    if (!loaded) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // This is the table's spelling, or the substitute's name for an unknown face, and not the name
    // inside the font file. GetTextFaceA reports it.
    font->faceName_ = mapping.faceName;
    TEXTMETRICA& metrics = font->metrics_;
    metrics.tmUnderlined = log.lfUnderline ? 1 : 0;
    metrics.tmStruckOut = log.lfStrikeOut ? 1 : 0;
    metrics.tmCharSet = log.lfCharSet == SYMBOL_CHARSET ? SYMBOL_CHARSET : metrics.tmCharSet;
    // Taken before the move, which leaves font empty. The cache keeps ownership, so callers must
    // not delete the result.
    RealizedFont* result = font.get();
    cache.fonts.emplace(key, std::move(font));
    return result;
}

bool RealizedFont::LoadBitmapFace(const LOGFONTA& log, const std::string& path) {
    auto first = OpenFace(path, 0);
    if (!first) return false;
    const long faces = first->Get()->num_faces;
    // A positive height asks for the cell, a negative one for the character without
    // its internal leading.
    const bool cell = log.lfHeight > 0;
    const int wanted = log.lfHeight == 0 ? kDefaultCharHeight : std::abs(static_cast<int>(log.lfHeight));
    long best = -1;
    int bestDistance = 0;
    for (long index = 0; index < faces; ++index) {
        // Face 0 is already open from reading the face count and is reused. Each face closes at
        // the end of its turn; the best one is opened again below.
        auto face = index == 0 ? std::move(first) : OpenFace(path, index);
        FT_WinFNT_HeaderRec header;
        if (!face || FT_Get_WinFNT_Header(face->Get(), &header) != 0) continue;
        // A face 16 pixels high with 3 of internal leading counts as 16 for a positive height and
        // as 13 for a negative one.
        const int size = cell ? header.pixel_height : header.pixel_height - header.internal_leading;
        const int distance = std::abs(size - wanted);
        // On a tie the earlier face stays.
        if (best < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    // With a slack of 1, a request for 13 accepts 12 to 14; anything further off is left to the
    // scalable families.
    if (best < 0 || bestDistance > kBitmapSizeSlack) return false;
    face_ = OpenFace(path, best);
    FT_Face face = face_ ? face_->Get() : nullptr;
    FT_WinFNT_HeaderRec header;
    // The face's own character map is chosen so that Render can look up the raw byte without going
    // through Unicode.
    if (!face || face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0 ||
        FT_Select_Size(face, 0) != 0 || FT_Get_WinFNT_Header(face, &header) != 0)
        return false;
    // Set after the last check that can fail. Were it set earlier, a font that went on to
    // LoadScalableFace would be rendered as a bitmap face.
    bitmap_ = true;
    synthesizeBold_ = log.lfWeight >= kBoldWeight && header.weight < kBoldWeight;
    // Render widens each character by the same pixel, so the widths reported here must grow with
    // it.
    const int boldening = synthesizeBold_ ? 1 : 0;
    TEXTMETRICA& m = metrics_;
    m.tmHeight = header.pixel_height;
    m.tmAscent = header.ascent;
    m.tmDescent = header.pixel_height - header.ascent;
    m.tmInternalLeading = header.internal_leading;
    m.tmExternalLeading = header.external_leading;
    m.tmAveCharWidth = header.avg_width + boldening;
    m.tmMaxCharWidth = header.max_width + boldening;
    m.tmWeight = synthesizeBold_ ? FW_BOLD : header.weight;
    m.tmDigitizedAspectX = header.horizontal_resolution;
    m.tmDigitizedAspectY = header.vertical_resolution;
    m.tmFirstChar = header.first_char;
    m.tmLastChar = header.last_char;
    // The header counts the default and break characters from first_char: a first of 0x20 and a
    // default of 0x60 mean 0x80.
    m.tmDefaultChar = static_cast<BYTE>(header.first_char + header.default_char);
    m.tmBreakChar = static_cast<BYTE>(header.first_char + header.break_char);
    m.tmItalic = header.italic;
    // A variable-pitch face has no fixed pixel width; Windows sets the bit for variable.
    m.tmPitchAndFamily =
        static_cast<BYTE>((header.pitch_and_family & 0xF0) | (header.pixel_width ? 0 : TMPF_FIXED_PITCH));
    m.tmCharSet = header.charset;
    underlineRow_ = 1;
    strikeOutRow_ = (header.ascent - header.internal_leading) / 3 + 1;
    lineThickness_ = 1;
    return true;
}

bool RealizedFont::LoadScalableFace(const LOGFONTA& log, const std::string& path, bool boldFile, bool italicFile) {
    // This also closes a bitmap face that an earlier attempt may have left behind.
    face_ = OpenFace(path, 0);
    FT_Face face = face_ ? face_->Get() : nullptr;
    if (!face || !FT_IS_SCALABLE(face)) return false;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    const long unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The Windows ascent and descent are preferred, with the face's own as the fallback.
    // FreeType's descender is negative below the baseline, hence the sign change.
    const long ascent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    const long descent = os2 && os2->usWinDescent ? os2->usWinDescent : -face->descender;
    const long averageWidth = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : unitsPerEm / 2;
    // A positive height is the cell (ascent and descent), a negative one the em.
    long pixelsPerEm = log.lfHeight < 0 ? -log.lfHeight
                       : log.lfHeight > 0
                           ? std::lround(static_cast<double>(log.lfHeight) * unitsPerEm / (ascent + descent))
                           : kDefaultCharHeight;
    // A cell of 16 with an ascent of 1854 and a descent of 434 in a 2048-unit em gives 16 * 2048 /
    // 2288, or 14 pixels per em. The floor of 1 covers requests that round to 0.
    pixelsPerEm = std::max(1L, pixelsPerEm);
    // lfWidth asks for an average character width, so the horizontal em is scaled until the
    // average matches: 8 pixels at 904 of 2048 units give 18. Without a positive width the
    // proportions stay natural.
    const long pixelsPerEmX =
        log.lfWidth > 0 ? std::max(1L, std::lround(double(log.lfWidth) * unitsPerEm / averageWidth)) : pixelsPerEm;
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixelsPerEmX), static_cast<FT_UInt>(pixelsPerEm)) != 0)
        return false;
    synthesizeBold_ = log.lfWeight >= kBoldWeight && !boldFile;
    synthesizeItalic_ = log.lfItalic && !italicFile;
    TEXTMETRICA& m = metrics_;
    m.tmAscent = Scale(ascent, pixelsPerEm, unitsPerEm);
    m.tmDescent = Scale(descent, pixelsPerEm, unitsPerEm);
    // Summed from the rounded parts so that height equals ascent plus descent exactly, as the
    // background box and the baseline in DrawString need.
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - static_cast<LONG>(pixelsPerEm));
    const long lineGap = face->height - (face->ascender - face->descender);
    m.tmExternalLeading = std::max<LONG>(0, Scale(lineGap, pixelsPerEm, unitsPerEm));
    m.tmAveCharWidth = Scale(averageWidth, pixelsPerEmX, unitsPerEm);
    m.tmMaxCharWidth = Scale(face->bbox.xMax - face->bbox.xMin, pixelsPerEmX, unitsPerEm);
    m.tmWeight = log.lfWeight >= kBoldWeight ? FW_BOLD : FW_NORMAL;
    m.tmOverhang = 0;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmItalic = log.lfItalic ? 1 : 0;
    const bool fixed = FT_IS_FIXED_WIDTH(face);
    // A fixed-width face is reported as FF_MODERN whatever was asked; otherwise the requested
    // family is echoed, or FF_SWISS if none was given.
    const BYTE family = fixed ? FF_MODERN : (log.lfPitchAndFamily & 0xF0) ? (log.lfPitchAndFamily & 0xF0) : FF_SWISS;
    m.tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    m.tmCharSet = ANSI_CHARSET;
    // FreeType gives the position as negative below the baseline, while UnderlineRow counts
    // downward, so the sign is turned.
    underlineRow_ = std::max(1, static_cast<int>(Scale(-face->underline_position, pixelsPerEm, unitsPerEm)));
    lineThickness_ = std::max(1, static_cast<int>(Scale(face->underline_thickness, pixelsPerEm, unitsPerEm)));
    strikeOutRow_ = std::max(1, static_cast<int>(m.tmAscent - m.tmInternalLeading) / 3);
    return true;
}

// Renders on first use and keeps the result, even the empty glyph of a failed render. The
// reference stays good for the font's life, since nothing resets a filled slot.
const Glyph& RealizedFont::GlyphOf(BYTE code) {
    std::optional<Glyph>& glyph = glyphs_[code];
    if (!glyph) glyph = Render(code);
    return *glyph;
}

int RealizedFont::Extent(const char* text, int count) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += Advance(static_cast<BYTE>(text[i]));
    return width;
}

Glyph RealizedFont::Render(BYTE code) {
    Glyph glyph;
    FT_Face face = face_->Get();
    FT_UInt index = FT_Get_Char_Index(face, bitmap_ ? code : UnicodeOf(code));
    // Bitmap faces show their default character for a missing one; a scalable face keeps index 0,
    // its own missing-glyph picture.
    if (bitmap_ && index == 0) index = FT_Get_Char_Index(face, metrics_.tmDefaultChar);
    // Bitmap glyphs are rendered at once, but outlines are loaded unrendered so that they can
    // still be thickened and sheared below.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | (bitmap_ ? FT_LOAD_RENDER : FT_LOAD_DEFAULT)) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (!bitmap_) {
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            // Outline units are 1/64 pixel, so 64 thickens by one pixel, sideways only, and leaves
            // the height alone.
            if (synthesizeBold_) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
            if (synthesizeItalic_) {
                // The entries are 16.16 fixed point: 0x3000 is 0.1875, so a point 16 pixels above
                // the baseline moves 3 to the right.
                FT_Matrix shear{0x10000, 0x3000, 0, 0x10000};  // about 11 degrees
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    }
    const FT_Bitmap& bits = slot->bitmap;
    const int extra = synthesizeBold_ ? 1 : 0;
    // The advance is in 1/64 pixel and is rounded: 490 gives (490 + 32) >> 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Only bitmap faces need the spare column for the second drawing; an outline was thickened
    // before it was rendered.
    glyph.width = static_cast<int>(bits.width) + (bitmap_ ? extra : 0);
    glyph.height = static_cast<int>(bits.rows);
    glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bits.buffer + static_cast<ptrdiff_t>(y) * bits.pitch;
        for (unsigned x = 0; x < bits.width; ++x) {
            // Monochrome rows pack eight pixels to a byte, leftmost in the top bit: x = 10 is bit
            // 5 of byte 1. Other modes are read as one byte per pixel and cut at half.
            const bool set = bits.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            if (!set) continue;
            glyph.pixels[static_cast<size_t>(y) * glyph.width + x] = 1;
            // A bitmap face made bold is drawn twice, the second time one pixel right.
            if (bitmap_ && extra) glyph.pixels[static_cast<size_t>(y) * glyph.width + x + 1] = 1;
        }
    }
    return glyph;
}

}  // namespace w95
