// The base of the framework's exceptions, which are thrown and caught by pointer. The
// catcher calls Delete(): it frees an exception made on the heap and leaves one that
// was made in advance (for when not even the exception could be allocated).
#pragma once
#include <win32/types.h>

#include "mfc/cobject.h"

class CException : public CObject {
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    void Delete();

private:
    BOOL m_bAutoDelete;
};
