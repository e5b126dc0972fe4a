// A buffer of anonymous shared memory, released with the object.
#pragma once
#include <win32/types.h>

class ScratchBuffer {
public:
    explicit ScratchBuffer(DWORD cbSize);
    ~ScratchBuffer();
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    // Null when the buffer could not be made.
    char* Data() const { return m_pView; }

private:
    HANDLE m_hMapping = nullptr;
    char* m_pView = nullptr;
};
