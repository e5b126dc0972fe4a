// Runs one step that inserts into a collection and turns running out of memory, which
// the class framework reports by throwing CMemoryException*, into result code 4.
#pragma once
#include "mfc/cmemoryexception.h"

#include "hivler.h"

template <class Step>
int RunCatchingMemory(Step&& step) {
    try {
        step();
        return HIVLER_SUCCESS;
    } catch (CMemoryException* pException) {
        pException->Delete();
        return HIVLER_OUT_OF_MEMORY;
    }
}
