/*
 * Turns UTF-8 into Shift-JIS one character at a time, appending to the caller's string. The shared
 * table runs from byte pairs to code points, so its inverse is built once, on first use, and
 * searched for each character that is neither ASCII nor half-width katakana.
 */
#include "message_encoding.h"

#include <cstdint>
#include <unordered_map>

#include "shift_jis_table.h"

namespace {

// Code point to its two bytes, from the one table both directions read.
const std::unordered_map<std::uint32_t, std::uint16_t>& code_points()
{
    static const std::unordered_map<std::uint32_t, std::uint16_t> map = [] {
        std::unordered_map<std::uint32_t, std::uint16_t> m;
        for (int row = 0; row < shift_jis_leads; ++row)
            for (int trail = 0; trail < shift_jis_trails; ++trail) {
                std::uint32_t code = shift_jis_table[row][trail];
                // Lead bytes skip 0xA0 to 0xDF: row 0x1E gives 0x9F and row 0x1F gives 0xE0.
                int lead = row < 0x1F ? 0x81 + row : 0xE0 + row - 0x1F;
                // Zero marks a cell without a character. emplace keeps the first pair, so a code
                // point listed twice gets its earliest row.
                if (code != 0)
                    m.emplace(code, static_cast<std::uint16_t>(lead << 8 | (trail + 0x40)));
            }
        return m;
    }();
    return map;
}

}  // namespace

bool shift_jis_of(std::string_view utf8, std::string& out)
{
    bool whole = true;
    for (std::size_t at = 0; at < utf8.size();) {
        auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // E3 81 82 has length 3 and mask 0x0F: 3, then 0xC1, then 0x3042. A stray continuation
        // byte gets code 0, which the map never holds, so it becomes "?".
        std::uint32_t code = length == 1 ? 0 : byte & (0x3F >> (length - 1));
        for (int k = 1; k < length && at + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
        at += length;
        // 0xFF61 gives 0xA1 and 0xFF9F gives 0xDF.
        if (code >= 0xFF61 && code <= 0xFF9F) {  // half-width katakana: one byte
            out += static_cast<char>(code - 0xFF61 + 0xA1);
            continue;
        }
        auto found = code_points().find(code);
        if (found == code_points().end()) {
            out += '?';
            whole = false;
            continue;
        }
        out += static_cast<char>(found->second >> 8);
        out += static_cast<char>(found->second & 0xFF);
    }
    return whole;
}
