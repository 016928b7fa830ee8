/*
 * Rewrites each line of a table as TAB-separated text ending in CR LF, by looking every byte up in
 * a 256-entry map. conversion_map_for derives the map from the separator set; convert_line then
 * picks plain byte mapping or one that respects Shift-JIS pairs. The pass hands each line to a
 * conversion object, which writes straight into space reserved in the output. Those objects hold
 * only a pointer to the map in convert_file, so it has to live until the pass returns.
 */
#include "convert_file.h"

#include <cstring>

#include "file_policy.h"
#include "parallel_pass.h"
#include "text_compare.h"

namespace {

std::size_t map_each(const char* in, const char* end, const conversion_map& map, char* out)
{
    char* to = out;
    for (; in < end; ++in) {
        auto c = static_cast<unsigned char>(*in);
        *to = static_cast<char>(map.to[c]);
        // The byte is stored first and kept only if the position advances: for "a b" the space
        // lands at index 1 and 'b' overwrites it, giving length 2. A dropped last byte is still
        // written, so out needs room for the whole input.
        to += map.kept[c];
    }
    return static_cast<std::size_t>(to - out);
}

std::size_t map_bytes(std::string_view text, const conversion_map& map, char* out)
{
    const char* in = text.data();
    const char* end = in + text.size();
    char* to = out;
    // Sixteen bytes of which none changes are copied as they are.
    if (map.scan_for_changing) {
        for (; end - in >= 16; in += 16) {
            if (set_mask16(map.changing, in) == 0) {
                std::memcpy(to, in, 16);
                to += 16;
            } else {
                to += map_each(in, in + 16, map, to);
            }
        }
    }
    // Maps what the loop left: under 16 bytes, or the whole text when the scan is off.
    return static_cast<std::size_t>(to - out) + map_each(in, end, map, to);
}

// Shift-JIS reading: a two-byte character is copied whole; lone bytes are mapped.
std::size_t map_shift_jis(std::string_view text, const conversion_map& map, char* out)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A lead byte at the end of the text, or before a byte that cannot be a trail, is mapped
        // as a lone byte.
        if (is_shift_jis_lead(c) && i + 1 < text.size() &&
            is_shift_jis_trail(static_cast<unsigned char>(text[i + 1]))) {
            out[length++] = text[i];
            out[length++] = text[++i];
            continue;
        }
        out[length] = static_cast<char>(map.to[c]);
        length += map.kept[c];
    }
    return length;
}

}  // namespace

bool is_separator(unsigned char c, std::string_view separator_set)
{
    for (char s : separator_set)
        if (static_cast<unsigned char>(s) == c)
            return true;
    return false;
}

conversion_map conversion_map_for(std::string_view separator_set)
{
    conversion_map map;
    map.set_meets_shift_jis = false;
    map.changing.count = 0;
    map.scan_for_changing = true;
    for (int i = 0; i < 256; ++i) {
        auto c = static_cast<unsigned char>(i);
        map.to[i] = c;
        map.kept[i] = 1;
        // Tested before the space, so a space in the set becomes a TAB instead of being dropped.
        if (is_separator(c, separator_set)) {
            map.to[i] = '\t';
            if (is_shift_jis_lead(c) || is_shift_jis_trail(c))
                map.set_meets_shift_jis = true;
        } else if (c == ' ') {
            map.kept[i] = 0;
        } else if (c == ',') {
            map.to[i] = '\t';
        }
        // A TAB in the set maps to itself and so does not count as changing.
        if (map.to[i] != c || !map.kept[i]) {
            // A full list would miss this byte, and blocks holding it would be copied unconverted,
            // so the scan is turned off.
            if (map.changing.count == static_cast<int>(sizeof map.changing.bytes))
                map.scan_for_changing = false;
            else
                map.changing.bytes[map.changing.count++] = c;
        }
    }
    return map;
}

std::size_t convert_line(std::string_view line, const conversion_map& map, char* out)
{
    // Space (0x20) and comma (0x2C) lie below every Shift-JIS trail byte (0x40 and up), so only a
    // byte of the set can break a pair.
    if (map.set_meets_shift_jis && reading_of(line) == text_reading::shift_jis)
        return map_shift_jis(line, map, out);
    return map_bytes(line, map, out);
}

namespace {

// Each line converted; the map is built once per run and shared by every chunk.
class conversion {
public:
    explicit conversion(const conversion_map& map) : map_(&map) {}

    void line(std::string_view line, std::uint64_t, text_writer& out)
    {
        // Conversion never lengthens a line, so two extra bytes are enough for CR LF.
        char* converted = out.reserve(line.size() + 2);
        std::size_t length = convert_line(line, *map_, converted);
        converted[length] = '\r';
        converted[length + 1] = '\n';
        out.commit(length + 2);
    }
    void merge(conversion&&, std::uint64_t) {}
    void after(text_writer&) {}

private:
    const conversion_map* map_;
};

}  // namespace

int convert_file(pass_input& in, text_writer& out, const convert_inputs& inputs,
                 warning_list& warnings, error_record& err)
{
    const conversion_map map = conversion_map_for(inputs.separator_set);
    return run_command_pass<conversion>(
        in, out, [&] { return conversion(map); }, warnings, err);
}

int convert_file_in_files(const convert_inputs& inputs, warning_list& warnings,
                          error_record& err)
{
    return run_in_files(convert_file, inputs, true, false, warnings, err);
}
