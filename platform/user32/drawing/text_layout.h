// How DrawTextA breaks a text into lines: at line breaks, at spaces when words must wrap,
// with the '&' prefix turned into an underlined character, and with an ellipsis where a
// line must be cut.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <win32/user.h>

namespace w95 {

struct TextLine {
    std::string text;    // as shown
    int underline = -1;  // the character the prefix underlines, or -1
    int width = 0;
};

// Lays out `text` for DrawTextA's `format` in `maxWidth` pixels, measuring strings with
// `measure`.
std::vector<TextLine> LayOutText(const std::string& text, UINT format, int maxWidth,
                                 const std::function<int(const std::string&)>& measure);

}  // namespace w95
