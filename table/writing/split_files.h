#pragma once

// write --split COLUMN: one file per value of a column beside OUTPUT's name (board.csv:
// board-top.csv, board-bottom.csv). The rows go first to a scratch file as records (the
// value, NUL, the row as written, NUL), in table order on any number of threads; once the
// pass has succeeded they are handed out to their files, each begun with the shape's head,
// and every file is put in place only when all were written.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "error_record.h"
#include "platform.h"
#include "text_writer.h"
#include "warning.h"

class split_files {
public:
    // Files are named after output_path; none may be one of the refused paths.
    split_files(std::string_view output_path, std::vector<const char*> refused);
    split_files(const split_files&) = delete;
    ~split_files();  // what was not committed is removed

    // The scratch's records into their files, each begun with head(writer). 0, or -1
    // with err filled (nothing is then put in place).
    template <class Head>
    int write(std::FILE* scratch, Head&& head, warning_list& warnings, error_record& err)
    {
        return write_records(scratch, [](text_writer& out, void* c) { (*static_cast<Head*>(c))(out); },
                             &head, warnings, err);
    }
    // Every file put in place. 0, or -1 with err filled.
    int commit(error_record& err);

    static constexpr std::size_t most_files = 64;

private:
    struct file;
    int write_records(std::FILE* scratch, void (*head)(text_writer&, void*), void* context,
                      warning_list& warnings, error_record& err);
    file* file_for(std::string_view value, void (*head)(text_writer&, void*), void* context,
                   warning_list& warnings, error_record& err);

    std::string output_path_;
    std::vector<const char*> refused_;
    std::vector<std::unique_ptr<file>> files_;
};
