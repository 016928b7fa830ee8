#pragma once

// The start of a table's bytes, read as the text it is: a UTF-8 byte-order mark is left
// out (it marks the encoding; it is no text of the first cell), and a table that starts
// with a UTF-16 mark (FF FE, FE FF) is read as UTF-16 and handed on as UTF-8. Any other
// input is handed on as it is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_stream.h"

class text_decoder {
public:
    explicit text_decoder(byte_source inner) : inner_(inner) {}
    text_decoder(const text_decoder&) = delete;
    text_decoder& operator=(const text_decoder&) = delete;

    byte_source source() { return {read, this}; }

    // Once a read has failed: why, when it was the input's shape (UTF-16 without its
    // mark), or empty for a read error of the input's own.
    const std::string& refusal() const { return refusal_; }
    // Characters that could not be read as UTF-16 (a lone surrogate, an odd last byte),
    // handed on as U+FFFD: how many, and the line of the first.
    std::uint64_t replaced() const { return replaced_; }
    std::uint64_t first_replaced_line() const { return first_replaced_line_; }

private:
    enum class encoding { unknown, utf8, utf16le, utf16be };

    static std::ptrdiff_t read(void* context, char* buffer, std::size_t capacity);
    std::ptrdiff_t read_start();
    std::ptrdiff_t sniff();
    std::ptrdiff_t read_utf16(char* buffer, std::size_t capacity);
    void put(std::uint32_t code_point);
    void replace();

    byte_source inner_;
    encoding encoding_ = encoding::unknown;
    bool sniffing_ = true;
    // The first bytes, read to tell UTF-16 without its mark, then handed on.
    static constexpr std::size_t sniff_size = 1024;
    std::string sniffed_;
    std::size_t sniffed_given_ = 0;
    unsigned char held_[3] = {};  // the start, read to tell whether it is a mark
    std::size_t held_size_ = 0;
    std::size_t held_given_ = 0;
    std::string refusal_;
    // UTF-16: the bytes read and not yet decoded, the UTF-8 not yet handed on.
    std::string raw_;
    std::string decoded_;
    std::size_t decoded_given_ = 0;
    std::uint32_t high_surrogate_ = 0;
    bool inner_ended_ = false;
    std::uint64_t lines_ = 0;  // line ends handed on
    std::uint64_t replaced_ = 0;
    std::uint64_t first_replaced_line_ = 0;
};
