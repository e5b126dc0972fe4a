#include "mfc/cmemoryexception.h"

#include <new>

[[noreturn]] void AfxThrowMemoryException() {
    // When memory is gone the exception itself may not be had from the heap.
    static CMemoryException s_outOfMemory(FALSE);
    CMemoryException* pException = new (std::nothrow) CMemoryException(TRUE);
    throw pException ? pException : &s_outOfMemory;
}
