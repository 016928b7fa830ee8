/*
 * Deals the records of a scratch file out to one output file per distinct value. write_records
 * cuts the scratch into records and asks file_for for the file of each value, which is opened, and
 * begun with the head, when its value first turns up. files_ holds the open files in that order of
 * first appearance. commit is a separate step, to be called only after the writing has returned 0,
 * as that is when each writer has been finished.
 */
#include "split_files.h"

#include <cerrno>
#include <cstring>

#include "byte_stream.h"
#include "file_policy.h"
#include "messages.h"
#include "table_messages.h"
#include "text_compare.h"

// Held through unique_ptr, so the pointer file_for returns stays good while files_ grows. writer
// is declared after out and so destroyed before it, as it writes to out's stream.
struct split_files::file {
    std::string key;   // the value, ASCII case folded
    std::string path;
    output_file out;
    std::unique_ptr<text_writer> writer;
};

namespace {

// Changes A to Z alone, whatever the locale, and leaves the bytes of UTF-8 letters as they are.
// Top and TOP share a file, named after the spelling that came first.
std::string folded(std::string_view text)
{
    std::string key(text);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// The value as part of a file name: what a folder or a device would read otherwise is _.
std::string name_part(std::string_view value)
{
    if (value.empty())
        return "empty";
    std::string part;
    for (char c : value) {
        // Taken as unsigned so that bytes from 0x80 up, negative where char is signed, do not pass
        // for control characters and turn into _.
        auto u = static_cast<unsigned char>(c);
        part += (u < 0x20 || std::strchr("/\\:*?\"<>|", c)) ? '_' : c;
    }
    if (part == "." || part == "..")
        part = "_";
    return part;
}

// board.csv and top: board-top.csv, in board.csv's folder.
std::string split_path(std::string_view output, std::string_view part)
{
    std::size_t folder_end = output.find_last_of("/\\");
    std::size_t dot = output.rfind('.');
    // The last dot starts an extension only inside the file's own name and not as its first
    // character. out.d/board becomes out.d/board-top, and .csv becomes .csv-top.
    if (dot == std::string_view::npos || (folder_end != std::string_view::npos && dot < folder_end) ||
        dot == (folder_end == std::string_view::npos ? 0 : folder_end + 1))
        dot = output.size();
    return std::string(output.substr(0, dot)) + "-" + std::string(part) + std::string(output.substr(dot));
}

}  // namespace

// The output path is copied, but refused holds bare pointers, so the strings behind them must
// outlive this object.
split_files::split_files(std::string_view output_path, std::vector<const char*> refused)
    : output_path_(output_path), refused_(std::move(refused))
{
}

// Defined here, where file is a complete type, as destroying the unique_ptrs requires.
split_files::~split_files() = default;

split_files::file* split_files::file_for(std::string_view value, void (*head)(text_writer&, void*),
                                         void* context, warning_list& warnings, error_record& err)
{
    std::string key = folded(value);
    for (auto& f : files_)
        if (f->key == key)
            return f.get();
    std::string path = split_path(output_path_, name_part(value));
    // Different values can come to one name: a/b and a:b both give a_b, and an empty value meets
    // the value empty. Case is ignored because some file systems ignore it. Such a clash fails
    // rather than mixing the rows.
    for (auto& f : files_)
        if (equal_ignoring_case(f->path, path)) {
            fail(err, path, say(table_msg::split_same_file, {{"value", std::string(value)}}));
            return nullptr;
        }
    if (files_.size() == most_files) {
        fail(err, path, say(table_msg::split_too_many, {{"most", std::to_string(most_files)}}));
        return nullptr;
    }
    for (const char* other : refused_)
        if (other && names_same_file(path.c_str(), other)) {
            fail(err, path, say(table_msg::split_is_other_file, {{"path", other}}));
            return nullptr;
        }
    auto f = std::make_unique<file>();
    f->key = std::move(key);
    f->path = std::move(path);
    bool absent;
    std::FILE* existing = open_existing_output(f->path.c_str(), absent, err);
    // A null stream has two meanings: with absent set the file is simply new, otherwise opening it
    // failed and err tells why.
    if (!existing && !absent)
        return nullptr;
    if (begin_output(f->path.c_str(), existing, f->out, warnings, err) != 0)
        return nullptr;
    f->writer = std::make_unique<text_writer>(stream_sink(f->out.stream), f->path,
                                              std::size_t{64} << 10);
    // The head goes out once per file, before the row that caused the file to be opened. The file
    // joins files_ only after this, so a failure above leaves no half-made entry.
    head(*f->writer, context);
    files_.push_back(std::move(f));
    return files_.back().get();
}

int split_files::write_records(std::FILE* scratch, void (*head)(text_writer&, void*),
                               void* context, warning_list& warnings, error_record& err)
{
    // Rows were just written to this stream; C requires a flush or a seek between writing and
    // reading, and the reading must begin at the first record.
    if (std::fflush(scratch) != 0 || std::fseek(scratch, 0, SEEK_SET) != 0)
        return fail(err, say(msg::scratch_file), system_reason(errno));
    // held keeps bytes read but not yet dealt out, and at is where the next record in it starts. A
    // record may straddle two blocks.
    std::string held;
    std::size_t at = 0;
    char block[1 << 16];
    for (;;) {
        std::size_t got = std::fread(block, 1, sizeof block, scratch);
        if (got == 0 && std::ferror(scratch))
            return fail(err, say(msg::scratch_file), system_reason(errno));
        held.append(block, got);
        for (;;) {
            // For top, NUL, R1,1, NUL the value ends at 3 and the row at 8: the row is the 4 bytes
            // from 4, and at moves to 9. Without a first NUL the second search is skipped, as npos
            // + 1 would wrap to 0.
            std::size_t value_end = held.find('\0', at);
            std::size_t row_end = value_end == std::string::npos ? value_end : held.find('\0', value_end + 1);
            if (row_end == std::string::npos)
                break;
            std::string_view value(held.data() + at, value_end - at);
            file* f = file_for(value, head, context, warnings, err);
            if (!f)
                return -1;
            f->writer->write(std::string_view(held.data() + value_end + 1, row_end - value_end - 1));
            at = row_end + 1;
        }
        // Dropped once per block, not per record, which spares moving the tail each time; the
        // views into held are no longer in use here.
        held.erase(0, at);
        at = 0;
        if (got == 0)
            break;
    }
    // All writers are finished before any commit, so a failure here leaves every file still to be
    // put in place.
    for (auto& f : files_)
        if (f->writer->finish(err) != 0)
            return -1;
    return 0;
}

int split_files::commit(error_record& err)
{
    // Goes in order of first appearance and stops at the first failure; files committed before it
    // stay in place.
    for (auto& f : files_)
        if (commit_output(f->out, f->path, err) != 0)
            return -1;
    return 0;
}
