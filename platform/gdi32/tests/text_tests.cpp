// Fonts and text: MS Sans Serif 8 against the font file's own metrics, the stock fonts,
// the faces programs name, and where TextOutA and ExtTextOutA put their pixels.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "testing/canvas.h"
#include "gdi32/text/font_table.h"

namespace w95::test {
namespace {

// A negative height asks for the character height without internal leading: 8 points at 96 dpi is
// 10.67, rounded to 11 pixels. The metrics test expects a cell of 13 because 2 pixels of leading
// come on top. The caller deletes the font.
HFONT SansSerif8(int weight = FW_NORMAL, bool underline = false) {
    return CreateFontA(-11, 0, 0, 0, weight, FALSE, underline, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
}

// The 8-point face of the installed MS Sans Serif file, read straight with FreeType.
class FontFile {
public:
    FontFile() {
        FT_Init_FreeType(&library_);
        const std::string path = FindFontFile(MappingFor("MS Sans Serif", 0).bitmapFile);
        // One font file can hold several sizes as separate faces. The index climbs until the
        // 8-point one turns up or FreeType cannot open another; an empty path skips the search
        // altogether.
        for (long index = 0; !path.empty() && FT_New_Face(library_, path.c_str(), index, &face_) == 0; ++index) {
            // Leaving the loop here keeps the face open for the later calls; every other face is
            // closed before the next is tried.
            if (FT_Get_WinFNT_Header(face_, &header_) == 0 && header_.nominal_point_size == 8) break;
            FT_Done_Face(face_);
            // A null face is how Found reports failure, and it also stops the destructor from
            // releasing the same face twice.
            face_ = nullptr;
        }
        if (face_) {
            // Selects the file's first character map explicitly, so the codes passed to Advance
            // are looked up in that one.
            FT_Set_Charmap(face_, face_->charmaps[0]);
            // A bitmap face has fixed sizes, and one must be chosen before its glyphs can be
            // loaded.
            FT_Select_Size(face_, 0);
        }
    }
    ~FontFile() {
        // The face belongs to the library, so it has to go first.
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool Found() const { return face_ != nullptr; }
    const FT_WinFNT_HeaderRec& Header() const { return header_; }
    int Advance(unsigned char code) {
        FT_UInt index = FT_Get_Char_Index(face_, code);
        // Index 0 means the font lacks the character, and the default character's width is used
        // instead. The header stores that character relative to first_char, hence the sum.
        if (index == 0) index = FT_Get_Char_Index(face_, header_.first_char + header_.default_char);
        FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT);
        // FreeType gives advances in 64ths of a pixel, so 320 becomes 5.
        return static_cast<int>(face_->glyph->advance.x >> 6);
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    FT_WinFNT_HeaderRec header_{};
};

TEST(TextTest, MsSansSerif8HasTheMetricsAndWidthsOfItsFontFile) {
    FontFile file;
    ASSERT_TRUE(file.Found()) << "the MS Sans Serif bitmap font is installed";
    Canvas canvas(8, 8);
    HFONT font = SansSerif8();
    HGDIOBJ previous = SelectObject(canvas.Dc(), font);
    TEXTMETRICA metrics{};
    ASSERT_TRUE(GetTextMetricsA(canvas.Dc(), &metrics));
    // What Windows 95 reports for its dialog font at 96 dpi.
    EXPECT_EQ(metrics.tmHeight, 13);
    // Ascent 11 and descent 2 add up to the height of 13, and taking off the internal leading of 2
    // gives back the 11 asked for in SansSerif8.
    EXPECT_EQ(metrics.tmAscent, 11);
    EXPECT_EQ(metrics.tmDescent, 2);
    EXPECT_EQ(metrics.tmInternalLeading, 2);
    EXPECT_EQ(metrics.tmExternalLeading, 0);
    EXPECT_EQ(metrics.tmAveCharWidth, 5);
    EXPECT_EQ(metrics.tmWeight, FW_NORMAL);
    // The flag means the reverse of its name: when set, the pitch is variable.
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH) << "variable pitch";
    // And what the file says.
    const FT_WinFNT_HeaderRec& header = file.Header();
    EXPECT_EQ(metrics.tmHeight, header.pixel_height);
    EXPECT_EQ(metrics.tmAscent, header.ascent);
    EXPECT_EQ(metrics.tmMaxCharWidth, header.max_width);
    EXPECT_EQ(metrics.tmFirstChar, header.first_char);
    EXPECT_EQ(metrics.tmLastChar, header.last_char);

    int widths[256] = {};
    ASSERT_TRUE(GetCharWidthA(canvas.Dc(), 0, 255, widths));
    // The widths are requested for all 256 codes but compared only for those the file defines.
    for (int code = header.first_char; code <= header.last_char; ++code)
        EXPECT_EQ(widths[code], file.Advance(static_cast<unsigned char>(code))) << "character " << code;
    // The ampersand is measured like any other character; the underlining of menu letters is no
    // business of this call.
    for (const char* text : {"OK", "Cancel", "&Help", "Timeloom - Error", "W"}) {
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32A(canvas.Dc(), text, static_cast<int>(std::strlen(text)), &size));
        // The expected extent is the plain sum of the advances, so any kerning or extra spacing
        // would show as a difference.
        int expected = 0;
        for (const char* c = text; *c; ++c) expected += file.Advance(static_cast<unsigned char>(*c));
        EXPECT_EQ(size.cx, expected) << text;
        EXPECT_EQ(size.cy, 13) << text;
    }
    char face[LF_FACESIZE] = {};
    // The 13 is the number of letters and spaces in the name, without the terminating zero.
    EXPECT_EQ(GetTextFaceA(canvas.Dc(), sizeof face, face), 13);
    EXPECT_STREQ(face, "MS Sans Serif");
    SelectObject(canvas.Dc(), previous);
    DeleteObject(font);
}

TEST(TextTest, BoldMsSansSerifIsTheSameFaceOnePixelWiderACharacter) {
    Canvas canvas(8, 8);
    HFONT regular = SansSerif8(), bold = SansSerif8(FW_BOLD);
    SIZE plain{}, heavy{};
    HGDIOBJ previous = SelectObject(canvas.Dc(), regular);
    GetTextExtentPoint32A(canvas.Dc(), "Close", 5, &plain);
    // Selecting the bold font releases the regular one. The font to put back at the end is still
    // the one saved before either was selected.
    SelectObject(canvas.Dc(), bold);
    GetTextExtentPoint32A(canvas.Dc(), "Close", 5, &heavy);
    TEXTMETRICA metrics{};
    GetTextMetricsA(canvas.Dc(), &metrics);
    // Each of the five letters in "Close" is one pixel wider, while the height below stays the
    // same.
    EXPECT_EQ(heavy.cx, plain.cx + 5);
    EXPECT_EQ(metrics.tmHeight, 13);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    SelectObject(canvas.Dc(), previous);
    DeleteObject(regular);
    DeleteObject(bold);
}

TEST(TextTest, TheStockFontsAreWindowsOwn) {
    struct StockCase {
        int index;
        LONG height;
        LONG weight;
        const char* face;
    };
    // Height and weight are checked along with the name, so a substitute font that merely reports
    // the right face would still fail.
    const StockCase cases[] = {{SYSTEM_FONT, 16, FW_BOLD, "System"},
                               {DEFAULT_GUI_FONT, 13, FW_NORMAL, "MS Sans Serif"}};
    Canvas canvas(8, 8);
    for (const StockCase& stock : cases) {
        SelectObject(canvas.Dc(), GetStockObject(stock.index));
        TEXTMETRICA metrics{};
        ASSERT_TRUE(GetTextMetricsA(canvas.Dc(), &metrics)) << stock.face;
        EXPECT_EQ(metrics.tmHeight, stock.height) << stock.face;
        EXPECT_EQ(metrics.tmWeight, stock.weight) << stock.face;
        char face[LF_FACESIZE] = {};
        GetTextFaceA(canvas.Dc(), sizeof face, face);
        EXPECT_STREQ(face, stock.face);
    }
    // Stock fonts are not the test's to delete, so there is nothing else to release.
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
}

TEST(TextTest, NamedAndUnknownFacesMapToScalableFontsOfTheSizeAskedFor) {
    struct FaceCase {
        const char* asked;
        BYTE pitchAndFamily;
        const char* face;
        bool fixed;
    };
    // The lower-case request shows that names match regardless of case and that the font's own
    // spelling is reported. An unknown name is decided by pitch and family: roman gives Times New
    // Roman, fixed pitch gives Courier New.
    const FaceCase cases[] = {
        {"Arial", 0, "Arial", false},
        {"helvetica", 0, "Helvetica", false},
        {"Times New Roman", 0, "Times New Roman", false},
        {"Courier New", 0, "Courier New", true},
        {"No Such Face", FF_ROMAN | VARIABLE_PITCH, "Times New Roman", false},
        {"No Such Face", FIXED_PITCH, "Courier New", true},
    };
    Canvas canvas(8, 8);
    for (const FaceCase& face : cases) {
        HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                                 face.pitchAndFamily, face.asked);
        HGDIOBJ previous = SelectObject(canvas.Dc(), font);
        TEXTMETRICA metrics{};
        ASSERT_TRUE(GetTextMetricsA(canvas.Dc(), &metrics)) << face.asked;
        // The height asked for is -16, which leaves out internal leading, so the leading is
        // subtracted from the cell before comparing.
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 16) << face.asked << ": the em is 16 pixels";
        EXPECT_NE(metrics.tmPitchAndFamily & TMPF_TRUETYPE, 0) << face.asked;
        // A clear flag means fixed pitch, hence the comparison with zero.
        EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, face.fixed) << face.asked;
        char name[LF_FACESIZE] = {};
        GetTextFaceA(canvas.Dc(), sizeof name, name);
        EXPECT_STREQ(name, face.face);
        SIZE narrow{}, wide{};
        GetTextExtentPoint32A(canvas.Dc(), "iiii", 4, &narrow);
        GetTextExtentPoint32A(canvas.Dc(), "WWWW", 4, &wide);
        // Four narrow and four wide letters take the same room only in a fixed-pitch font, so this
        // checks the real widths and not just the flag.
        EXPECT_EQ(narrow.cx == wide.cx, face.fixed) << face.asked;
        SelectObject(canvas.Dc(), previous);
        DeleteObject(font);
    }
    // A positive height asks for the whole cell.
    HFONT cell = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ previous = SelectObject(canvas.Dc(), cell);
    TEXTMETRICA metrics{};
    GetTextMetricsA(canvas.Dc(), &metrics);
    EXPECT_NEAR(metrics.tmHeight, 20, 1);
    SelectObject(canvas.Dc(), previous);
    DeleteObject(cell);
}

const COLORREF kWhite = RGB(255, 255, 255);
// Ink and paper differ from each other and from white, so BoxOf can find the letters and their
// background separately.
const COLORREF kInk = RGB(0, 0, 128);
const COLORREF kPaper = RGB(255, 255, 0);

// The smallest box holding every pixel of the colour.
RECT BoxOf(const Canvas& canvas, COLORREF color) {
    RECT box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y) == color) {
                // The type is spelled out because LONG and int differ, and std::min cannot deduce
                // one type from both.
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// Every test gets a new 60 by 30 canvas with the 8-point font, ink and paper already set. The
// destructor body runs before canvas_ is destroyed, so the DC still exists when the old font goes
// back.
class TextOutTest : public ::testing::Test {
protected:
    TextOutTest() : canvas_(60, 30) {
        font_ = SansSerif8();
        previous_ = SelectObject(canvas_.Dc(), font_);
        SetTextColor(canvas_.Dc(), kInk);
        SetBkColor(canvas_.Dc(), kPaper);
        // The extent depends on the selected font, so it is measured only after SelectObject. The
        // tests use it to work out where "Hi" should end.
        GetTextExtentPoint32A(canvas_.Dc(), "Hi", 2, &extent_);
    }
    ~TextOutTest() override {
        SelectObject(canvas_.Dc(), previous_);
        DeleteObject(font_);
    }
    Canvas canvas_;
    HFONT font_;
    HGDIOBJ previous_;
    SIZE extent_{};
};

TEST_F(TextOutTest, OpaqueTextFillsItsCellAndTransparentTextLeavesTheBackground) {
    ASSERT_TRUE(TextOutA(canvas_.Dc(), 5, 4, "Hi", 2));
    // The rows above the letters and below the baseline hold only paper, so this box reaches the
    // edges of the cell even where ink covers part of it.
    const RECT cell = BoxOf(canvas_, kPaper);
    EXPECT_EQ(cell.left, 5);
    EXPECT_EQ(cell.top, 4);
    EXPECT_EQ(cell.bottom, 4 + 13);
    const RECT ink = BoxOf(canvas_, kInk);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 5 + extent_.cx);
    // The ascent is 11, so the baseline lies at 4 + 11 = 15 and the last inked row is 14.
    EXPECT_EQ(ink.bottom, 4 + 11) << "H and i stand on the baseline";
    canvas_.Save("text-opaque");

    // Without a clean canvas the paper from the first call would still be found.
    canvas_.Fill(kWhite);
    SetBkMode(canvas_.Dc(), TRANSPARENT);
    TextOutA(canvas_.Dc(), 5, 4, "Hi", 2);
    EXPECT_EQ(BoxOf(canvas_, kPaper).right, 0) << "no background";
    EXPECT_EQ(BoxOf(canvas_, kInk).bottom, ink.bottom);
}

TEST_F(TextOutTest, AlignmentMovesTheReferencePointAndUpdateCpAdvancesIt) {
    SetBkMode(canvas_.Dc(), OPAQUE);
    // The point 40,20 now marks the right end of the baseline, so the cell runs leftwards from
    // column 40 and starts 11 rows higher, at row 9.
    SetTextAlign(canvas_.Dc(), TA_RIGHT | TA_BASELINE);
    TextOutA(canvas_.Dc(), 40, 20, "Hi", 2);
    RECT cell = BoxOf(canvas_, kPaper);
    EXPECT_EQ(cell.right, 40);
    EXPECT_EQ(cell.left, 40 - extent_.cx);
    EXPECT_EQ(cell.top, 20 - 11);

    canvas_.Fill(kWhite);
    // This replaces the earlier flags as well, so the text is back to left and top alignment.
    SetTextAlign(canvas_.Dc(), TA_UPDATECP);
    MoveToEx(canvas_.Dc(), 3, 2, nullptr);
    // With TA_UPDATECP the coordinates passed are ignored; the text starts at the current
    // position, 3,2.
    TextOutA(canvas_.Dc(), 0, 0, "Hi", 2);
    POINT position{};
    GetCurrentPositionEx(canvas_.Dc(), &position);
    // The position advances by the width of the text and stays on the same row, ready for the next
    // piece.
    EXPECT_EQ(position.x, 3 + extent_.cx);
    EXPECT_EQ(position.y, 2);
    EXPECT_EQ(BoxOf(canvas_, kPaper).left, 3);
}

TEST_F(TextOutTest, ExtTextOutFillsItsRectangleAndClipsToIt) {
    SetBkMode(canvas_.Dc(), TRANSPARENT);
    const RECT rect{2, 2, 9, 12};
    // ETO_OPAQUE fills the rectangle whatever the background mode, which is why paper is expected
    // although the mode is transparent. ETO_CLIPPED cuts off the text, which would otherwise run
    // well past column 9.
    ASSERT_TRUE(ExtTextOutA(canvas_.Dc(), 4, 4, ETO_OPAQUE | ETO_CLIPPED, &rect, "Hi there", 8, nullptr));
    const RECT paper = BoxOf(canvas_, kPaper);
    EXPECT_EQ(paper.left, 2);
    EXPECT_EQ(paper.top, 2);
    EXPECT_EQ(paper.right, 9);
    EXPECT_EQ(paper.bottom, 12);
    const RECT ink = BoxOf(canvas_, kInk);
    EXPECT_LE(ink.right, 9);
    EXPECT_LE(ink.bottom, 12);
    // Character spacing given by the caller.
    canvas_.Fill(kWhite);
    const INT spacing[] = {20, 20};
    // Opaque mode makes the advances visible: the letters are narrow, but the paper covers their
    // full 2 times 20 pixels.
    SetBkMode(canvas_.Dc(), OPAQUE);
    ExtTextOutA(canvas_.Dc(), 0, 0, 0, nullptr, "ii", 2, spacing);
    EXPECT_EQ(BoxOf(canvas_, kPaper).right, 40);
}

TEST_F(TextOutTest, AnUnderlinedFontDrawsALineBelowTheBaselineAcrossTheText) {
    HFONT underlined = SansSerif8(FW_NORMAL, true);
    // The fixture's own font is only set aside; it must be selected again before this one can be
    // deleted.
    SelectObject(canvas_.Dc(), underlined);
    SetBkMode(canvas_.Dc(), TRANSPARENT);
    TextOutA(canvas_.Dc(), 5, 4, "Hi", 2);
    // The cell starts at 4 and the baseline is 11 below, at 15. The underline lies one further, on
    // row 16, which is the last row of the 13-pixel cell.
    const int row = 4 + 11 + 1;
    // The extent was measured with the plain font, so this also requires the underline to leave
    // the text width unchanged.
    for (int x = 5; x < 5 + extent_.cx; ++x) EXPECT_EQ(canvas_.At(x, row), kInk) << x;
    EXPECT_EQ(BoxOf(canvas_, kInk).bottom, row + 1);
    SelectObject(canvas_.Dc(), font_);
    DeleteObject(underlined);
}

}  // namespace
}  // namespace w95::test
