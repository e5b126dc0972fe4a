// The Win32 personality: everything the suite calls, under Win32 names and signatures.
#pragma once
#include <cstring>
#include "types.h"
#include "errors.h"
#include "exports.h"
#include "kernel.h"
#include "profile.h"
#include "registry.h"
#include "gdi.h"
#include "user.h"
#include "dialogs.h"
#include "session.h"
#include "shell.h"
