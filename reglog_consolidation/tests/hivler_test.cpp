/*
 * Puts a CR before each line feed, so the text passed in should have bare "\n" ends: an existing
 * "\r\n" would become "\r\r\n".
 */
#include "hivler_test.h"

std::string IniText(std::string_view text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}
