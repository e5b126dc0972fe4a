// Numbers from text, without exceptions: the whole text must be the number.
#pragma once
#include <charconv>
#include <optional>
#include <string_view>

namespace w95::host {

// The number `text` spells in `base` (digits only: no blanks, sign for signed types
// only, no "0x"); nothing when it is empty, holds anything else or does not fit.
template <class Integer>
std::optional<Integer> ParseNumber(std::string_view text, int base = 10) {
    Integer value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace w95::host
