#pragma once

// What the two Windows files of the platform share.

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

// The errno value closest to a Windows error code.
int errno_of(DWORD error);
// The Windows handle under a C stream.
HANDLE handle_of(std::FILE* stream);
#endif
