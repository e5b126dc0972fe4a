/*
 * Gets its memory from an unnamed file mapping. If either step fails the view stays null, and the
 * destructor undoes just what succeeded.
 */
#include "scratch_buffer.h"

#include <win32/kernel.h>

ScratchBuffer::ScratchBuffer(DWORD cbSize) {
    m_hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, cbSize, nullptr);
    if (m_hMapping) m_pView = static_cast<char*>(MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, cbSize));
}

ScratchBuffer::~ScratchBuffer() {
    if (m_pView) UnmapViewOfFile(m_pView);
    if (m_hMapping) CloseHandle(m_hMapping);
}
