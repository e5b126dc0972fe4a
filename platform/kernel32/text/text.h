// Small text helpers of the personality: Windows names compare without regard to case.
#pragma once
#include <string>
#include <vector>

namespace w95 {

std::string ToUpper(std::string text);
std::string ToLower(std::string text);
std::string Trim(const std::string& text);
bool EqualsNoCase(const std::string& a, const std::string& b);
int CompareNoCase(const char* a, const char* b);
// The components of a backslash-separated path, without empty ones.
std::vector<std::string> SplitPath(const std::string& path);
// DOS wildcard match of a name ("*.*" matches every name, "*." names without extension).
bool MatchesDosPattern(const std::string& pattern, const std::string& name);
// Copies text into a caller's buffer of `size` characters, cut to fit and terminated.
void CopyToBuffer(const std::string& text, char* buffer, size_t size);

}  // namespace w95
