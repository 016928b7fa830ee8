/*
 * Copies both texts, so err outlives the views given.
 */
#include "error_record.h"

int fail(error_record& err, std::string_view path, std::string_view reason)
{
    err.path.assign(path);
    err.reason.assign(reason);
    return -1;
}
