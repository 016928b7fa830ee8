// Each command end to end, with or without an option, in a temporary folder, on arbitrary
// input bytes and argument text: no crash, no hang, the input file unchanged, every
// output line ended by CR LF.
#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "fuzz_check.h"
#include "line_ends.h"

namespace {

std::string read_file(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Work in a folder of our own; banners and "-" tables go nowhere. (Run with
    // -close_fd_mask=2 to silence the diagnostics; libFuzzer still reports.)
    char folder[] = "/tmp/placetab-fuzz-XXXXXX";
    check(mkdtemp(folder) != nullptr);
    check(chdir(folder) == 0);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    FuzzedDataProvider provider(data, size);
    int command = provider.ConsumeIntegralInRange(0, 8);
    int option = provider.ConsumeIntegralInRange(0, 6);
    std::string argument = provider.ConsumeRandomLengthString(64);
    std::string input = provider.ConsumeRemainingBytesAsString();
    {
        std::ofstream file("in.txt", std::ios::binary | std::ios::trunc);
        file.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    unlink("out.txt");

    // The paths are fixed, so the fuzzer cannot reach files outside the folder.
    std::vector<std::string> args;
    switch (command) {
    case 0: args = {"placetab", "offset", "in.txt", "out.txt", argument}; break;
    case 1: args = {"placetab", "rotation", "in.txt", "out.txt", argument}; break;
    case 2: args = {"placetab", "1001", "in.txt,out.txt," + argument}; break;
    case 3: args = {"placetab", "2001", "in.txt,out.txt," + argument}; break;
    case 4: args = {"placetab", "plot", "in.txt", "out.txt", argument}; break;
    // A job's steps and write's shape name files of their own: only names in the folder.
    case 6:
    case 7:
        if (argument.find_first_of("/\\") != std::string::npos)
            return 0;
        if (command == 6)
            args = {"placetab", "job", "-e", argument, "in.txt", "out.txt"};
        else
            args = {"placetab", "write", "in.txt", "out.txt", argument};
        break;
    // The input is the second table too: its reading as a BOM (CSV or TABs, quotes,
    // lists and ranges of designators) is what is fuzzed.
    case 8: args = {"placetab", "join", "in.txt", "out.txt", "1,in.txt," + argument}; break;
    default: args = {"placetab", "3001", "in.txt,out.txt," + argument}; break;
    }
    // The options, on any command: those a command cannot take must fail cleanly. With a
    // header and comments, a comment line may be the header.
    const std::vector<std::vector<std::string>> options = {
        {}, {"--header"}, {"--csv"}, {"--aligned"}, {"--tsv", "--header"},
        {"--header", "--skip-comments"}, {"--header", "--pass-comments", "--aligned"}};
    const std::vector<std::string>& given = options[static_cast<std::size_t>(option)];
    args.insert(args.begin() + 1, given.begin(), given.end());
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    int status = dispatch(static_cast<int>(argv.size()), argv.data());

    check(status == 0 || status == 1);
    check(read_file("in.txt") == input);
    // A shape may end its lines with LF alone; every other output ends them with CR LF.
    if (status == 0 && (command < 6 || command == 8))
        check(lines_end_with_crlf(read_file("out.txt")));
    return 0;
}
