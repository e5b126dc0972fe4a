// The class framework's strings, collections and exceptions.
#pragma once
#include "mfc/afx_memory.h"
#include "mfc/cexception.h"
#include "mfc/cmapstringtoob.h"
#include "mfc/cmapstringtostring.h"
#include "mfc/cmemoryexception.h"
#include "mfc/cobject.h"
#include "mfc/coblist.h"
#include "mfc/cstring.h"
#include "mfc/cstringarray.h"
#include "mfc/cstringlist.h"
#include "mfc/position.h"
