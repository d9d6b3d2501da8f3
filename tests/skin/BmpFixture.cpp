/*
 * Turns a Bmp description into bitmap bytes. Info writes the 40-byte info header and then the
 * colour table or masks, and Rows gives the pixel rows. Packed joins the two, while File also puts
 * the 14-byte file header in front. Nothing is checked, so a header can disagree with its data.
 */
#include "BmpFixture.h"

#include <cstdlib>

namespace zantest {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// infoSize goes out as the first field, but the fields written always take 40 bytes; planes is 1
// and the image size 0.
std::vector<uint8_t> Info(const Bmp& b)
{
    std::vector<uint8_t> out;
    Put32(out, b.infoSize);
    Put32(out, uint32_t(b.width));
    Put32(out, uint32_t(b.height));
    Put16(out, 1);
    Put16(out, b.bitCount);
    Put32(out, b.compression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, b.colorsUsed);
    Put32(out, 0);
    for (uint32_t c : b.table) {
        // With compression 3 the table holds masks written as 32-bit words; otherwise each
        // 0x00RRGGBB entry becomes blue, green, red and a zero byte.
        if (b.compression == 3) {
            Put32(out, c);  // a mask, stored as it is
        } else {
            out.push_back(uint8_t(c));        // blue
            out.push_back(uint8_t(c >> 8));   // green
            out.push_back(uint8_t(c >> 16));  // red
            out.push_back(0);
        }
    }
    return out;
}

std::vector<uint8_t> Rows(const Bmp& b)
{
    if (!b.rows.empty())
        return b.rows;
    return PatternRows(b.width, std::abs(b.height), b.bitCount, int(b.table.size()));
}

}  // namespace

std::vector<uint8_t> PatternRows(int width, int height, int bitCount, int colors)
{
    // Rows are padded to whole 4-byte words: 3 pixels of 8 bits give (24 + 31) / 32 * 4 = 4 bytes.
    const size_t stride = ((size_t(width) * size_t(bitCount) + 31) / 32) * 4;
    std::vector<uint8_t> rows(stride * size_t(height), 0);
    if (bitCount > 8 || colors <= 0)
        return rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = (x + 2 * y) % colors;
            const size_t bit = size_t(x) * size_t(bitCount);
            uint8_t& byte = rows[size_t(y) * stride + bit / 8];
            // Pixels fill each byte from its high bits: at 1 bit, pixel 1 shifts by 8 - 1 - 1 = 6.
            byte |= uint8_t(v << (8 - bitCount - int(bit % 8)));
        }
    return rows;
}

std::vector<uint8_t> Bmp::Packed() const
{
    std::vector<uint8_t> out = Info(*this);
    std::vector<uint8_t> r = Rows(*this);
    out.insert(out.end(), r.begin(), r.end());
    return out;
}

std::vector<uint8_t> Bmp::File() const
{
    std::vector<uint8_t> info = Info(*this);
    std::vector<uint8_t> r = Rows(*this);
    // A negative rowsOffset or statedSize means the true value; anything else is written as given.
    const uint32_t offset = rowsOffset >= 0 ? uint32_t(rowsOffset) : uint32_t(14 + info.size());
    const uint32_t total = statedSize >= 0 ? uint32_t(statedSize) : uint32_t(14 + info.size() + r.size());
    std::vector<uint8_t> out{uint8_t(magic[0]), uint8_t(magic[1])};
    Put32(out, total);
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace zantest
