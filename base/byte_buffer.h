#pragma once

#include <cstddef>
#include <string_view>

// Bytes read into room that is never filled first. The room grows by half as much again
// each time, by realloc, which the system may do in place: a line of any length costs a
// bounded number of copies per byte. Past 64 MiB, where the platform has it, the room is
// address space reserved once and committed as it fills, so it grows without a copy.
class byte_buffer {
public:
    byte_buffer() = default;
    ~byte_buffer();
    byte_buffer(const byte_buffer&) = delete;
    byte_buffer& operator=(const byte_buffer&) = delete;

    std::size_t size = 0;  // the bytes in use, from the start

    char* data() { return bytes_; }
    const char* data() const { return bytes_; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {bytes_, size}; }
    // Room for n bytes in all, the first size kept. Throws std::bad_alloc.
    void reserve(std::size_t n);
    // Gives back room beyond most bytes, so one long line does not hold it for ever;
    // the bytes in use are dropped.
    void trim(std::size_t most);

private:
    void release();

    char* bytes_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t room_ = 0;  // address space reserved to grow in place, or 0: from malloc
};
