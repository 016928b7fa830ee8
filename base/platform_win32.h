#pragma once

// What the Windows files of the platform share.

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <string>

// The errno value closest to a Windows error code.
int errno_of(DWORD error);
// The Windows handle under a C stream.
HANDLE handle_of(std::FILE* stream);
// A path's wide form: as the user typed it, where it was taken from the command line;
// else its code page's reading.
std::wstring wide_text(const char* text);
#endif
