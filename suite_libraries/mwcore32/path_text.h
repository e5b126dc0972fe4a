// Small helpers on Windows path strings shared by the file and path calls.
#pragma once
#include <cstring>

// The last component of a path: what follows its last backslash, or its drive.
inline const char* LastComponent(const char* path) {
    const char* backslash = std::strrchr(path, '\\');
    if (backslash) return backslash + 1;
    return path[0] && path[1] == ':' ? path + 2 : path;
}

// "C:\" (or "\"): a root that keeps its backslash.
inline bool IsRootPath(const char* path) {
    size_t length = std::strlen(path);
    return (length == 3 && path[1] == ':' && path[2] == '\\') || (length == 1 && path[0] == '\\');
}
