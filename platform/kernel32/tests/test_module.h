// The exports of the test module TESTMOD.DLL.
#pragma once
#include <win32/types.h>

extern "C" int WINAPI TestAttachCount();
extern "C" int WINAPI TestAdd(int a, int b);
