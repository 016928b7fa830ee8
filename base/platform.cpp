#include "platform.h"

#include <cstring>

bool same_identity(const file_identity& a, const file_identity& b)
{
    if (a.index != b.index)
        return false;
    if (a.volume_known && b.volume_known)
        return a.volume == b.volume;
    return a.created == b.created;
}

std::string system_reason(int errnum)
{
    return std::strerror(errnum);
}

std::string other_links_warning(std::uint64_t links)
{
    std::uint64_t others = links - 1;
    return "it has " + std::to_string(others) +
           (others == 1 ? " other hard link, which keeps" : " other hard links, which keep") +
           " the old table";
}
