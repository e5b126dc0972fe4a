/*
 * Fixes at construction whether Delete ends in delete this, after which the catcher's pointer must
 * not be used.
 */
#include "mfc/cexception.h"

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {
}

void CException::Delete() {
    if (m_bAutoDelete) delete this;
}
