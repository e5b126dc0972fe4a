/*
 * Splits a command line into a context number and a help file name. ParseTopicReference skips
 * leading blanks and picks the form; the parser of that form cuts the line into views, which point
 * into the caller's text and copy nothing. Both parsers end in SetTopic, which checks both lengths
 * before it writes, so a refused line leaves the HELP_TOPIC untouched.
 */
#include "topic_reference.h"

#include <cstring>
#include <string_view>

static BOOL IsBlank(char c) {
    return c == ' ' || c == '\t';
}

static std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

static std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The word at the start of text, up to a blank or tab; text moves past it.
static std::string_view TakeWord(std::string_view& text) {
    size_t cch = 0;
    while (cch < text.size() && !IsBlank(text[cch])) ++cch;
    std::string_view word = text.substr(0, cch);
    text.remove_prefix(cch);
    return word;
}

static BOOL CopyText(LPSTR lpOut, std::string_view text) {
    // At most 259 characters pass, which leaves one byte for the closing zero.
    if (text.size() >= MAX_PATH) return FALSE;
    std::memcpy(lpOut, text.data(), text.size());
    lpOut[text.size()] = '\0';
    return TRUE;
}

static BOOL SetTopic(HELP_TOPIC* pTopic, std::string_view context, std::string_view first, std::string_view second) {
    static constexpr std::string_view kExtension = ".HLP";
    if (first.size() + second.size() + kExtension.size() >= MAX_PATH || !CopyText(pTopic->szContext, context))
        return FALSE;
    LPSTR p = pTopic->szHelpFile;
    for (std::string_view part : {first, second, kExtension}) {
        std::memcpy(p, part.data(), part.size());
        p += part.size();
    }
    *p = '\0';
    return TRUE;
}

static BOOL ParseKpForm(std::string_view line, HELP_TOPIC* pTopic) {
    std::string_view w1 = TakeWord(line);
    line = SkipBlanks(line);
    std::string_view w2 = TakeWord(line);
    // Only the ends are trimmed; blanks inside the third word stay, so "32 B" gives a file name
    // with a space in it.
    std::string_view w3 = TrimTrailingBlanks(SkipBlanks(line));
    if (w1.empty() || w2.empty() || w3.empty()) return FALSE;
    return SetTopic(pTopic, w2, w1, w3);
}

static BOOL ParseIdForm(std::string_view line, HELP_TOPIC* pTopic) {
    constexpr size_t kSkipped = 4;  // the prefix of the topic id, "IDH_"
    // The caller has made sure that there is a space. Without one, firstBlank + 1 would wrap to 0
    // and the whole line would be taken as the rest.
    size_t firstBlank = line.find(' ');
    std::string_view w1 = line.substr(0, firstBlank);
    std::string_view rest = line.substr(firstBlank + 1);
    if (rest.size() < kSkipped) return FALSE;
    rest.remove_prefix(kSkipped);
    // For "IDH_00042 XY" the rest is now "00042 XY": cchZeros is 3, nextBlank is 5, the number is
    // "42" and the third word "XY".
    size_t cchZeros = rest.find_first_not_of('0');
    if (cchZeros == std::string_view::npos) return FALSE;  // no blank after the number
    size_t nextBlank = rest.find(' ', cchZeros);
    if (nextBlank == std::string_view::npos) return FALSE;
    std::string_view number = rest.substr(cchZeros, nextBlank - cchZeros);
    // Nothing left once the zeros are skipped, whether there were zeros ("IDH_000") or
    // none ("IDH_"), is the number 0: the help program is never given an empty context.
    if (number.empty()) number = "0";
    std::string_view w3 = rest.substr(nextBlank + 1);
    if (w3.empty()) return FALSE;
    // The third word goes in front of the first here, the reverse of the KP_ form.
    return SetTopic(pTopic, number, w3, w1);
}

BOOL ParseTopicReference(LPCSTR lpCmdLine, HELP_TOPIC* pTopic) {
    std::string_view line = SkipBlanks(lpCmdLine ? lpCmdLine : "");
    // This choice is final: a line that starts with "KP_" but lacks a word is refused, not tried
    // as the other form.
    if (line.substr(0, 3) == "KP_") return ParseKpForm(line, pTopic);
    // The underscore may be in any word: "MYHELP IDH_7 Z" passes and gives context 7 in
    // ZMYHELP.HLP.
    if (line.find(' ') != std::string_view::npos && line.find('_') != std::string_view::npos)
        return ParseIdForm(line, pTopic);
    return FALSE;
}
