/*
 * Compares file identities, words system errors and link warnings, and ends an output file's life.
 * An output_file is finished through commit_output or discard_output; both close the stream and
 * set it to null, which tells the destructor that nothing is left to discard.
 */
#include "platform.h"
#include "messages.h"

#include <cerrno>
#include <cstring>

bool same_identity(const file_identity& a, const file_identity& b)
{
    if (a.index != b.index)
        return false;
    // One side without a volume is enough to fall back to the creation time.
    if (a.volume_known && b.volume_known)
        return a.volume == b.volume;
    return a.created == b.created;
}

std::string system_reason(int errnum)
{
    // The system's words for the reasons a user meets most; its own for the rest.
    struct known {
        int errnum;
        msg id;
    };
    static constexpr known reasons[] = {
        {ENOENT, msg::no_such_file}, {EACCES, msg::permission_denied},
        {ENOSPC, msg::no_space}, {EISDIR, msg::is_a_folder_reason},
        {ENOTDIR, msg::not_a_folder}, {EROFS, msg::read_only}, {EPERM, msg::not_permitted},
        {EMFILE, msg::too_many_open}, {ENAMETOOLONG, msg::name_too_long}, {EIO, msg::io_error},
        {EPIPE, msg::broken_pipe}, {EFBIG, msg::file_too_large}, {EBUSY, msg::busy},
        {EEXIST, msg::exists}, {EINVAL, msg::invalid_argument}};
    // Only Japanese uses the table; an errno missing from it, such as ENOMEM, still gets
    // strerror's text.
    if (current_message_locale().language == message_language::japanese)
        for (const known& k : reasons)
            if (k.errnum == errnum)
                return say(k.id);
    return std::strerror(errnum);
}

std::string other_links_warning(std::uint64_t links)
{
    // The link count includes the output's own name: 3 links leave 2 others.
    std::uint64_t others = links - 1;
    return say(others == 1 ? msg::other_link : msg::other_links,
               {{"count", std::to_string(others)}});
}

output_file::~output_file()
{
    if (stream)
        discard_output(*this);
}

int commit_output(output_file& out, std::string_view name, error_record& err)
{
    native_path new_path = out.new_path;
    out.new_path.clear();
    // Must come before fclose, since the cut is made through the open stream.
    if (out.room_set_aside)
        give_back_room(out);
    bool closed = std::fclose(out.stream) == 0;
    int errnum = errno;
    out.stream = nullptr;
    if (new_path.empty())
        return closed ? 0 : fail(err, name, system_reason(errnum));
    // A failed close may mean lost bytes, so the old output is replaced only after a clean one;
    // otherwise errnum keeps fclose's reason.
    if (closed) {
        errnum = replace_with_new_file(new_path, out.final_path);
        if (errnum == 0)
            return 0;
    }
    remove_new_file(new_path);
    return fail(err, name, system_reason(errnum));
}

// Needs an open stream, as fclose takes no null.
bool discard_output(output_file& out)
{
    bool closed = std::fclose(out.stream) == 0;
    int errnum = errno;
    out.stream = nullptr;
    if (!out.new_path.empty()) {
        remove_new_file(out.new_path);
        out.new_path.clear();
    }
    // Removing the file may change errno; the caller is to see fclose's.
    errno = errnum;
    return closed;
}
