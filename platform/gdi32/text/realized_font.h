// A logical font made real: the font file and size that serve it, its metrics as
// GetTextMetricsA reports them, and its glyphs as 1-bit pictures. Windows 95 drew text
// without smoothing, and so does this. Fonts are kept for the life of the process, one
// per distinct LOGFONT.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <win32/gdi.h>

namespace w95 {

struct Glyph {
    int advance = 0;  // pixels to the next character's origin
    int left = 0;     // the picture's left column from the origin
    int top = 0;      // rows of the picture above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width by height, 1 where the glyph is drawn
};

class FontFace;

class RealizedFont {
public:
    // The font for a LOGFONT; null with the last error set when no font file is installed.
    static RealizedFont* For(const LOGFONTA& log);
    ~RealizedFont();

    const TEXTMETRICA& Metrics() const { return metrics_; }
    const std::string& FaceName() const { return faceName_; }
    const Glyph& GlyphOf(BYTE code);
    int Advance(BYTE code) { return GlyphOf(code).advance; }
    // The width of a string of `count` characters.
    int Extent(const char* text, int count);

    // Lines drawn with the text: rows below (underline) and above (strike-out) the baseline.
    bool Underlined() const { return metrics_.tmUnderlined != 0; }
    bool StruckOut() const { return metrics_.tmStruckOut != 0; }
    int UnderlineRow() const { return underlineRow_; }
    int StrikeOutRow() const { return strikeOutRow_; }
    int LineThickness() const { return lineThickness_; }

private:
    RealizedFont() = default;
    bool LoadBitmapFace(const LOGFONTA& log, const std::string& path);
    bool LoadScalableFace(const LOGFONTA& log, const std::string& path, bool boldFile, bool italicFile);
    Glyph Render(BYTE code);

    std::unique_ptr<FontFace> face_;
    bool bitmap_ = false;
    bool synthesizeBold_ = false;
    bool synthesizeItalic_ = false;
    TEXTMETRICA metrics_{};
    std::string faceName_;
    int underlineRow_ = 1;
    int strikeOutRow_ = 3;
    int lineThickness_ = 1;
    std::array<std::optional<Glyph>, 256> glyphs_;
};

}  // namespace w95
