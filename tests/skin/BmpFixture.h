#pragma once
// Small bitmap files made field by field, so that a test can forge exactly
// the header it means.

#include <cstdint>
#include <vector>

namespace zantest {

struct Bmp {
    char magic[2] = {'B', 'M'};
    int32_t width = 3;
    int32_t height = 2;
    uint32_t infoSize = 40;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t colorsUsed = 4;
    // The colour table (BGRA order in the file) or bit-field masks, as written.
    std::vector<uint32_t> table = {0x000000, 0xff0000, 0x00ff00, 0x0000ff};  // 0x00RRGGBB
    std::vector<uint8_t> rows;  // as stored; made from width, height, bitCount when empty
    int64_t rowsOffset = -1;    // -1: right after the table
    int64_t statedSize = -1;    // -1: the real size

    // The file's bytes.
    std::vector<uint8_t> File() const;
    // The packed form resources keep (no file header).
    std::vector<uint8_t> Packed() const;
};

// Row bytes for a picture of distinct values: pixel (x, y) of the stored row
// order holds (x + 2 * y) modulo the colour count.
std::vector<uint8_t> PatternRows(int width, int height, int bitCount, int colors);

}  // namespace zantest
