/*
 * Defines the virtual destructor that lets an owner delete any framework object through a CObject
 * pointer.
 */
#include "mfc/cobject.h"

CObject::~CObject() = default;
