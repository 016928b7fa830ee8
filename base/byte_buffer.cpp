#include "byte_buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform.h"

namespace {

// Past this, a room that grows in place is worth its reservation.
constexpr std::size_t large_room = std::size_t{64} << 20;

}  // namespace

byte_buffer::~byte_buffer()
{
    release();
}

void byte_buffer::release()
{
    if (room_ != 0)
        release_room(bytes_);
    else
        std::free(bytes_);
    bytes_ = nullptr;
    capacity_ = room_ = 0;
}

void byte_buffer::reserve(std::size_t needed)
{
    if (needed <= capacity_)
        return;
    std::size_t n = capacity_ + capacity_ / 2;
    if (n < needed)
        n = needed;
    if (room_ != 0 && needed <= room_) {
        // Within the reserved room, up to its end.
        n = n < room_ ? n : room_;
        if (!grow_room(bytes_, n))
            throw std::bad_alloc();
        capacity_ = n;
        return;
    }
    if (n > large_room) {
        std::size_t room_size;
        // As much as the address space has in one piece: a line grows in it to its end.
        if (char* room = reserve_room(needed, SIZE_MAX / 2, room_size)) {
            std::memcpy(room, bytes_, size);
            release();
            bytes_ = room;
            capacity_ = needed;
            room_ = room_size;
            return;
        }
        if (room_ != 0)
            throw std::bad_alloc();  // in reserved room already, and no larger one is free
    }
    void* more = std::realloc(bytes_, n);
    // Short of memory, the room asked for alone may still be there.
    if (!more && n > needed)
        more = std::realloc(bytes_, n = needed);
    if (!more)
        throw std::bad_alloc();
    bytes_ = static_cast<char*>(more);
    capacity_ = n;
}

void byte_buffer::trim(std::size_t most)
{
    size = 0;
    if (capacity_ > most)
        release();
}
