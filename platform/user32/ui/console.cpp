/*
 * Reads answers from standard input and shows text on standard error, through one object shared by
 * the whole process.
 */
#include "user32/ui/console.h"

#include <unistd.h>

#include <cstdio>

namespace w95::ui {

namespace {

class StandardStreams : public Console {
public:
    bool Interactive() const override { return isatty(STDIN_FILENO) == 1; }

    void Write(const std::string& text) override {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    }

    bool ReadLine(std::string& line) override {
        line.clear();
        for (int c; (c = std::fgetc(stdin)) != EOF;) {
            if (c == '\n') return true;
            line += static_cast<char>(c);
        }
        // A last line without a newline still counts; false means that nothing at all was left.
        return !line.empty();
    }
};

}  // namespace

Console& StandardConsole() {
    static StandardStreams console;
    return console;
}

}  // namespace w95::ui
