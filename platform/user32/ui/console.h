// Where the terminal backend talks to a person: standard input for answers, standard
// error for what is shown (standard output belongs to the program).
#pragma once
#include <string>

namespace w95::ui {

class Console {
public:
    virtual ~Console() = default;
    // Whether a person can answer: standard input is a terminal.
    virtual bool Interactive() const = 0;
    virtual void Write(const std::string& text) = 0;
    // One line without its end; false at the end of input.
    virtual bool ReadLine(std::string& line) = 0;
};

Console& StandardConsole();

}  // namespace w95::ui
