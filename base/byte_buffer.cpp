#include "byte_buffer.h"

#include <cstdlib>
#include <new>

byte_buffer::~byte_buffer()
{
    std::free(bytes_);
}

void byte_buffer::reserve(std::size_t n)
{
    if (n <= capacity_)
        return;
    std::size_t grown = capacity_ + capacity_ / 2;
    if (n < grown)
        n = grown;
    void* more = std::realloc(bytes_, n);
    if (!more)
        throw std::bad_alloc();
    bytes_ = static_cast<char*>(more);
    capacity_ = n;
}

void byte_buffer::trim(std::size_t most)
{
    size = 0;
    if (capacity_ <= most)
        return;
    std::free(bytes_);
    bytes_ = nullptr;
    capacity_ = 0;
}
