#ifdef _WIN32

// The Windows side of the command line: the arguments as the user typed them, kept for the
// paths taken from them, where the code page would have made two names alike.

#include "platform.h"
#include "platform_win32.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The command line split as the C runtime splits it: blanks end an argument outside
// double quotes; 2n backslashes before a quote are n and the quote opens or closes, 2n+1
// are n and a literal quote; "" inside quotes is a literal quote; the program's name ends
// at its closing quote or first blank, backslashes as they are.
std::vector<std::wstring> split_command_line(const wchar_t* line)
{
    std::vector<std::wstring> words;
    std::wstring word;
    const wchar_t* at = line;
    if (*at == L'"') {
        for (++at; *at && *at != L'"'; ++at)
            word += *at;
        if (*at)
            ++at;
    } else {
        for (; *at && *at != L' ' && *at != L'\t'; ++at)
            word += *at;
    }
    words.push_back(word);
    for (;;) {
        while (*at == L' ' || *at == L'\t')
            ++at;
        if (!*at)
            return words;
        word.clear();
        bool quoted = false;
        while (*at && (quoted || (*at != L' ' && *at != L'\t'))) {
            std::size_t slashes = 0;
            while (*at == L'\\')
                ++slashes, ++at;
            if (*at == L'"') {
                word.append(slashes / 2, L'\\');
                if (slashes % 2) {
                    word += L'"';
                } else if (quoted && at[1] == L'"') {
                    word += L'"';
                    ++at;
                } else {
                    quoted = !quoted;
                }
                ++at;
            } else {
                word.append(slashes, L'\\');
                if (*at && (quoted || (*at != L' ' && *at != L'\t')))
                    word += *at++;
            }
        }
        words.push_back(word);
    }
}

std::string ansi_text(const std::wstring& wide)
{
    int size = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(size) - 1);
    return text;
}

// What the user typed, for the paths taken from it: each text a path is taken as (an
// argument, an option's value after "=", a list's entry) by where it stands in memory,
// with its typed form. A path is known by its place, never by its text: two names the
// code page made alike ("??.txt") stay apart.
std::vector<std::pair<const char*, std::wstring>> typed_texts;

// Paths arrive in the ANSI code page (932 on a Japanese system). In UTF-16 a Shift-JIS
// character whose trail byte is 0x5C is one character, never a backslash.
std::wstring code_page_text(const char* text)
{
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 1)
        return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
    wide.resize(static_cast<std::size_t>(size) - 1);
    return wide;
}

}  // namespace

// A path's wide form: as the user typed it, where it was taken from the command line;
// else its code page's reading.
std::wstring wide_text(const char* text)
{
    for (const auto& typed : typed_texts)
        if (typed.first == text)
            return typed.second;
    return code_page_text(text);
}

void remember_typed_arguments(int argc, const char* const* argv)
{
    std::vector<std::wstring> wide = split_command_line(GetCommandLineW());
    // Only where the split agrees with the runtime's, argument by argument.
    if (static_cast<int>(wide.size()) != argc)
        return;
    for (int i = 1; i < argc; ++i) {
        if (ansi_text(wide[static_cast<std::size_t>(i)]) != argv[i])
            return;
    }
    for (int i = 1; i < argc; ++i) {
        const std::wstring& typed = wide[static_cast<std::size_t>(i)];
        // Only what the code page changed needs its typed form.
        if (code_page_text(argv[i]) == typed)
            continue;
        typed_texts.push_back({argv[i], typed});
        std::size_t equals = typed.find(L'=');
        const char* ansi_equals = std::strchr(argv[i], '=');
        if (typed.rfind(L"--", 0) == 0 && equals != std::wstring::npos && ansi_equals)
            typed_texts.push_back({ansi_equals + 1, typed.substr(equals + 1)});
    }
}

void remember_typed_entry(const char* text, const char* argument, int first, bool to_end)
{
    // The argument as typed, by its argv text; entries are cut from it as argv's are.
    for (const auto& typed : typed_texts) {
        if (typed.first != argument)
            continue;
        const std::wstring& wide = typed.second;
        std::size_t start = 0;
        for (int k = 0; k < first; ++k) {
            start = wide.find(L',', start);
            if (start == std::wstring::npos)
                return;
            ++start;
        }
        std::size_t end = to_end ? std::wstring::npos : wide.find(L',', start);
        std::wstring entry = wide.substr(start, end == std::wstring::npos ? end : end - start);
        typed_texts.push_back({text, std::move(entry)});  // wide is not read after this
        return;
    }
}

void remember_typed_middle(const char* text, const char* argument)
{
    for (const auto& typed : typed_texts) {
        if (typed.first != argument)
            continue;
        const std::wstring& wide = typed.second;
        std::size_t first = wide.find(L','), last = wide.rfind(L',');
        if (first == std::wstring::npos || last <= first)
            return;
        std::wstring entry = wide.substr(first + 1, last - first - 1);
        typed_texts.push_back({text, std::move(entry)});  // wide is not read after this
        return;
    }
}

bool typed_apart(const char* a, const char* b)
{
    std::wstring x = wide_text(a), y = wide_text(b);
    auto folded = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    if (x.size() != y.size())
        return true;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (folded(x[i]) != folded(y[i]))
            return true;
    return false;
}

#endif
