// Thrown (as CMemoryException*) by every framework operation that runs out of memory.
#pragma once
#include "mfc/cexception.h"

class CMemoryException : public CException {
public:
    using CException::CException;
};

[[noreturn]] void AfxThrowMemoryException();
