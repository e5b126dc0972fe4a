/*
 * Cuts the command line into words, sorts them into options, one command and its arguments, and
 * reads decimal numbers. Quotes are gone before the sorting starts, so a quoted "--yes" still
 * counts as the option; only an earlier "--" turns it into a plain word.
 */
#include "command_line.h"

static BOOL IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

// "-x" and "--word" are options; "-" and "-1" are not, so that a negative number is
// refused as a number.
static BOOL LooksLikeOption(const std::string& strWord) {
    if (strWord.size() < 2 || strWord[0] != '-') return FALSE;
    char chNext = strWord[1];
    return chNext == '-' || (chNext >= 'a' && chNext <= 'z') || (chNext >= 'A' && chNext <= 'Z');
}

std::vector<std::string> SplitCommandLine(LPCSTR lpszCommandLine) {
    std::vector<std::string> words;
    LPCSTR p = lpszCommandLine ? lpszCommandLine : "";
    while (*p) {
        while (IsBlank(*p)) ++p;
        if (!*p) break;
        std::string word;
        BOOL bQuoted = FALSE;
        // A quote switches the state without ending the word: ab"c d"e gives the single word abc
        // de, and "" alone gives an empty word. An unclosed quote takes in the rest of the line.
        for (; *p && (bQuoted || !IsBlank(*p)); ++p) {
            if (*p == '"')
                bQuoted = !bQuoted;
            else
                word += *p;
        }
        words.push_back(word);
    }
    return words;
}

BOOL ParseCommandLine(const std::vector<std::string>& words, TIMELOOM_COMMAND_LINE& commandLine,
                      std::string& strError) {
    commandLine = TIMELOOM_COMMAND_LINE();
    BOOL bOptionsEnded = FALSE;
    BOOL bHaveCommand = FALSE;
    for (const std::string& word : words) {
        if (!bOptionsEnded && word == "--") {
            bOptionsEnded = TRUE;
        } else if (!bOptionsEnded && (word == "--help" || word == "-h" || word == "/?")) {
            commandLine.bHelp = TRUE;
        } else if (!bOptionsEnded && (word == "--yes" || word == "-y")) {
            commandLine.bAssumeYes = TRUE;
        } else if (!bOptionsEnded && word == "--new-group") {
            commandLine.bNewGroup = TRUE;
        } else if (!bOptionsEnded && LooksLikeOption(word)) {
            strError = word;
            return FALSE;
        } else if (!bHaveCommand) {
            // This also holds after "--": with no command yet, "-- list" makes list the command,
            // not an argument.
            commandLine.strCommand = word;
            bHaveCommand = TRUE;
        } else {
            commandLine.arguments.push_back(word);
        }
    }
    return TRUE;
}

BOOL ParseNumber(const std::string& strWord, DWORD& dwNumber) {
    if (strWord.empty()) return FALSE;
    unsigned long long ullValue = 0;
    for (char ch : strWord) {
        if (ch < '0' || ch > '9') return FALSE;
        ullValue = ullValue * 10 + static_cast<unsigned>(ch - '0');
        // Tested after each digit, so the value never exceeds 4294967295 before the next
        // multiplication and cannot overflow 64 bits. 4294967296 is refused at its tenth digit.
        if (ullValue > 0xFFFFFFFFull) return FALSE;
    }
    dwNumber = static_cast<DWORD>(ullValue);
    return TRUE;
}
