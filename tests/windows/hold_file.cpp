// hold_file.exe PATH: holds PATH open with no sharing, as another program that locks a
// table does, until a file named "release" appears in the current folder (at most a
// minute). It makes a file named "held" once the lock is taken.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    HANDLE file = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    std::FILE* held = std::fopen("held", "wb");
    if (held)
        std::fclose(held);
    for (int waited = 0; waited < 3000; ++waited) {
        if (GetFileAttributesA("release") != INVALID_FILE_ATTRIBUTES)
            break;
        Sleep(20);
    }
    CloseHandle(file);
    return 0;
}
