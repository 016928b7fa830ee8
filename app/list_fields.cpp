/*
 * Copies one list entry into a 256-byte buffer, and asks again with a larger one when it does not
 * fit.
 */
#include "list_fields.h"

#include "fieldlib.h"

std::string list_field(const char* list, std::size_t length, int n)
{
    std::string field(256, '\0');
    std::size_t size = fl_list_field(list, length, n, field.data(), field.size());
    if (size >= field.size()) {
        field.resize(size + 1);
        fl_list_field(list, length, n, field.data(), field.size());
    }
    field.resize(size);
    return field;
}
