#include "text_decoder.h"
#include "messages.h"
#include "pass_messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr unsigned char utf8_mark[3] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t raw_block = std::size_t{64} << 10;

// Whether the start could still grow into a mark.
bool could_be_mark(const unsigned char* held, std::size_t size)
{
    if (size == 0)
        return true;
    if (held[0] == 0xEF)
        return std::memcmp(held, utf8_mark, size) == 0 && size < 3;
    return (held[0] == 0xFF || held[0] == 0xFE) && size < 2;
}

// The first bytes of a table without a mark, read as pairs of bytes: UTF-16 when many
// pairs are an ASCII character beside a NUL, all on one side, and among them a TAB, line
// end, comma or semicolon (a table's separators, which every UTF-16 table has in its
// first lines whatever its first characters are). An 8-bit text has no NUL but where a
// line's text was cut.
bool looks_like_utf16(const char* bytes, std::size_t size)
{
    std::size_t pairs = size / 2, low = 0, high = 0;  // ASCII in the first byte, in the second
    bool low_separator = false, high_separator = false;
    auto ascii = [](unsigned char c) { return c != 0 && c < 0x80; };
    auto separator = [](unsigned char c) {
        return c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';';
    };
    for (std::size_t i = 0; i < pairs; ++i) {
        auto b0 = static_cast<unsigned char>(bytes[2 * i]), b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
        if (ascii(b0) && b1 == 0) {
            ++low;
            low_separator = low_separator || separator(b0);
        } else if (b0 == 0 && ascii(b1)) {
            ++high;
            high_separator = high_separator || separator(b1);
        }
    }
    auto many = [&](std::size_t n) { return n >= 3 && n * 32 >= pairs; };
    return (many(low) && low > high && low_separator) || (many(high) && high > low && high_separator);
}

}  // namespace

std::ptrdiff_t text_decoder::read_start()
{
    // Reads the first bytes only while they could still be a mark, so a pipe that sends
    // one short line and stays open is not waited on.
    while (could_be_mark(held_, held_size_) && held_size_ < sizeof held_) {
        char* to = reinterpret_cast<char*>(held_) + held_size_;
        std::size_t want = held_size_ == 0 ? 1 : (held_[0] == 0xEF ? 3 : 2) - held_size_;
        std::ptrdiff_t got = inner_.read(inner_.context, to, want);
        if (got < 0)
            return got;
        if (got == 0)
            break;
        held_size_ += static_cast<std::size_t>(got);
    }
    encoding_ = encoding::utf8;
    if (held_size_ == 3 && std::memcmp(held_, utf8_mark, 3) == 0) {
        held_size_ = 0;
    } else if (held_size_ >= 2 && held_[0] == 0xFF && held_[1] == 0xFE) {
        encoding_ = encoding::utf16le;
        raw_.assign(reinterpret_cast<char*>(held_) + 2, held_size_ - 2);
        held_size_ = 0;
    } else if (held_size_ >= 2 && held_[0] == 0xFE && held_[1] == 0xFF) {
        encoding_ = encoding::utf16be;
        raw_.assign(reinterpret_cast<char*>(held_) + 2, held_size_ - 2);
        held_size_ = 0;
    }
    return 0;
}

void text_decoder::put(std::uint32_t c)
{
    if (c < 0x80) {
        decoded_ += static_cast<char>(c);
        lines_ += c == '\n';
    } else if (c < 0x800) {
        decoded_ += static_cast<char>(0xC0 | (c >> 6));
        decoded_ += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        decoded_ += static_cast<char>(0xE0 | (c >> 12));
        decoded_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        decoded_ += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        decoded_ += static_cast<char>(0xF0 | (c >> 18));
        decoded_ += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        decoded_ += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        decoded_ += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void text_decoder::replace()
{
    if (replaced_++ == 0)
        first_replaced_line_ = lines_ + 1;
    put(0xFFFD);
}

std::ptrdiff_t text_decoder::read_utf16(char* buffer, std::size_t capacity)
{
    while (decoded_given_ == decoded_.size()) {
        decoded_.clear();
        decoded_given_ = 0;
        if (inner_ended_)
            return 0;
        std::size_t kept = raw_.size();
        raw_.resize(kept + raw_block);
        std::ptrdiff_t got = inner_.read(inner_.context, raw_.data() + kept, raw_block);
        if (got < 0) {
            raw_.resize(kept);
            return got;
        }
        raw_.resize(kept + static_cast<std::size_t>(got));
        inner_ended_ = got == 0;
        std::size_t i = 0;
        for (; i + 1 < raw_.size(); i += 2) {
            auto b0 = static_cast<unsigned char>(raw_[i]), b1 = static_cast<unsigned char>(raw_[i + 1]);
            std::uint32_t unit = encoding_ == encoding::utf16le ? b0 | (b1 << 8) : (b0 << 8) | b1;
            if (high_surrogate_ != 0) {
                std::uint32_t high = high_surrogate_;
                high_surrogate_ = 0;
                if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    put(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                    continue;
                }
                replace();  // a high surrogate with no low one after it
            }
            if (unit >= 0xD800 && unit <= 0xDBFF)
                high_surrogate_ = unit;
            else if (unit >= 0xDC00 && unit <= 0xDFFF)
                replace();
            else
                put(unit);
        }
        raw_.erase(0, i);
        if (inner_ended_) {
            if (high_surrogate_ != 0) {
                high_surrogate_ = 0;
                replace();
            }
            if (!raw_.empty()) {  // an odd last byte
                raw_.clear();
                replace();
            }
        }
    }
    std::size_t n = std::min(capacity, decoded_.size() - decoded_given_);
    std::memcpy(buffer, decoded_.data() + decoded_given_, n);
    decoded_given_ += n;
    return static_cast<std::ptrdiff_t>(n);
}

std::ptrdiff_t text_decoder::read(void* context, char* buffer, std::size_t capacity)
{
    auto* self = static_cast<text_decoder*>(context);
    if (self->encoding_ == encoding::unknown)
        if (std::ptrdiff_t status = self->read_start(); status < 0)
            return status;
    if (self->encoding_ != encoding::utf8)
        return self->read_utf16(buffer, capacity);
    if (self->sniffing_)
        if (std::ptrdiff_t status = self->sniff(); status < 0)
            return status;
    if (!self->refusal_.empty()) {
        errno = EILSEQ;
        return -1;
    }
    if (self->sniffed_given_ < self->sniffed_.size()) {
        std::size_t n = std::min(capacity, self->sniffed_.size() - self->sniffed_given_);
        std::memcpy(buffer, self->sniffed_.data() + self->sniffed_given_, n);
        self->sniffed_given_ += n;
        if (self->sniffed_given_ == self->sniffed_.size())
            std::string().swap(self->sniffed_), self->sniffed_given_ = 0;
        return static_cast<std::ptrdiff_t>(n);
    }
    return self->inner_.read(self->inner_.context, buffer, capacity);
}

std::ptrdiff_t text_decoder::sniff()
{
    // The first bytes are held until they tell whether the table is UTF-16 without its
    // mark, so no line of such a table is handed on: up to the first line end of a text
    // without NUL bytes (a pipe that sends one short line is not waited on), else up to
    // sniff_size bytes.
    sniffed_.assign(reinterpret_cast<const char*>(held_) + held_given_, held_size_ - held_given_);
    held_given_ = held_size_;
    while (sniffed_.size() < sniff_size &&
           (sniffed_.find('\n') == std::string::npos || sniffed_.find('\0') != std::string::npos)) {
        std::size_t size = sniffed_.size();
        sniffed_.resize(sniff_size);
        std::ptrdiff_t got = inner_.read(inner_.context, sniffed_.data() + size, sniff_size - size);
        sniffed_.resize(size + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got < 0)
            return got;
        if (got == 0)
            break;
    }
    sniffing_ = false;
    if (looks_like_utf16(sniffed_.data(), sniffed_.size())) {
        refusal_ = say(pass_msg::utf16_without_mark);
        std::string().swap(sniffed_);
        errno = EILSEQ;
        return -1;
    }
    return 0;
}
