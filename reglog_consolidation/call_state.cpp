/*
 * Keeps one global call state; clearing it frees the key path, which must come from new[], before
 * the pointer is overwritten.
 */
#include "call_state.h"

HivlerCallState g_hivlerCall;

void ClearHivlerCallState() {
    delete[] g_hivlerCall.pszKeyPath;
    g_hivlerCall = HivlerCallState{};
}
