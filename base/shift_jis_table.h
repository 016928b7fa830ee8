#pragma once

#include <cstdint>

// Code page 932's two-byte characters as Unicode code points, the same table on every
// build. Lead bytes 0x81 to 0x9F and 0xE0 to 0xFC, trail bytes 0x40 to 0xFC.
constexpr int shift_jis_leads = 60;
constexpr int shift_jis_trails = 0xFD - 0x40;
extern const std::uint16_t shift_jis_table[shift_jis_leads][shift_jis_trails];

// The code point of the two-byte character lead, trail; 0 when there is none.
inline std::uint32_t shift_jis_code_point(unsigned char lead, unsigned char trail)
{
    int row = lead >= 0x81 && lead <= 0x9F ? lead - 0x81
              : lead >= 0xE0 && lead <= 0xFC ? lead - 0xE0 + 0x1F
                                             : -1;
    if (row < 0 || trail < 0x40 || trail > 0xFC)
        return 0;
    return shift_jis_table[row][trail - 0x40];
}
