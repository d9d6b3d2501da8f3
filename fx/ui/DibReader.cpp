/*
 * Reads device-independent bitmaps from raw bytes. Both public entry points lead into parse, which
 * checks the 40-byte information header, bit depth, compression, colour-table size and dimensions
 * against the bytes actually present. It then copies the table and rows into a fresh Dib, and
 * decode turns those rows into a QImage. The result is moved into the caller's Dib only after
 * decode succeeds, so a failure at any step leaves it as it was. decode handles three cases:
 * indexed depths (1, 4, 8) through the colour table, 24 bits as blue-green-red triples, and 16 or
 * 32 bits through three channel masks.
 */
#include "fx/ui/DibReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace fx {

namespace {

using namespace dib;

// Far beyond any picture of this system, small enough that a forged header
// cannot make us allocate without limit.
constexpr int64_t kMaxSide = 32767;
// Caps stride times rows. Both sides can pass kMaxSide and still be refused: 32767 pixels at 32
// bits is a stride of 131068 bytes, and times 32767 rows that is about 4.3 GB.
constexpr uint64_t kMaxRowBytes = 256u << 20;

// Little-endian reads assembled byte by byte, so they do not depend on the host's byte order or on
// alignment.
uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// One colour channel of a packed pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // shift is the position of the lowest set bit, and bits is the width of the mask from there.
    // Mask 0x03e0 gives shift 5 and bits 5. A zero mask leaves bits at 0, and Value then answers
    // 0.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m >> shift);
        }
    }
    int Value(uint32_t pixel) const
    {
        if (!bits)
            return 0;
        uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top eight bits: a 10-bit channel drops its two lowest bits.
        if (bits >= 8)
            return int(v >> (bits - 8)) & 0xff;
        // Narrow channels are stretched to the full 0..255 range: a 5-bit value of 31 gives 255,
        // and 16 gives 16*255/31 = 131.
        return int(v * 255 / ((1u << bits) - 1));
    }
};

// Expects rows to hold stride times abs(height) bytes, which parse has already checked.
QImage decode(const Dib& d, size_t stride)
{
    const int w = d.width;
    const int h = d.height < 0 ? -d.height : d.height;
    const bool topDown = d.height < 0;
    const uint8_t* rows = d.rows.data();
    // Rows are stored bottom-up unless the height is negative. With h = 3, image row 0 reads
    // stored row 2.
    auto rowOf = [&](int y) { return rows + stride * size_t(topDown ? y : h - 1 - y); };

    if (d.bitCount <= 8) {
        // Pixels may name entries past a short table: those read as black,
        // never as memory after the table.
        QList<QRgb> table = d.palette;
        // Pads the table to 2^bitCount entries, e.g. 256 for 8 bits, so that any pixel value
        // indexes a real entry.
        while (table.size() < (1 << d.bitCount))
            table.push_back(qRgb(0, 0, 0));
        QImage image(w, h, d.bitCount == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        image.setColorTable(table);
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = rowOf(y);
            uchar* dst = image.scanLine(y);
            if (d.bitCount == 1) {
                // Format_Mono has the same leftmost-pixel-in-high-bit order, so rows are copied
                // whole. Taking the smaller of the two row lengths keeps the copy inside both
                // buffers.
                std::memcpy(dst, src, std::min<size_t>(stride, size_t(image.bytesPerLine())));
            } else if (d.bitCount == 4) {
                for (int x = 0; x < w; ++x)
                    dst[x] = (x & 1) ? (src[x / 2] & 0x0f) : (src[x / 2] >> 4);
            } else {
                // Copies only w bytes, so the row padding never reaches the image.
                std::memcpy(dst, src, size_t(w));
            }
        }
        return image;
    }

    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    if (d.bitCount == 24) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = rowOf(y);
            QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        }
        return image;
    }

    uint32_t masks[3];
    // For bit fields, parse made the table exactly 12 bytes: the red, green and blue masks in that
    // order.
    if (d.compression == kBiBitfields) {
        for (int i = 0; i < 3; ++i)
            masks[i] = read32(d.table.data() + 4 * i);
    } else if (d.bitCount == 16) {
        // Without bit fields, 16 bits means 5-5-5 with the top bit unused, and 32 bits means 8-8-8
        // with the top byte ignored.
        masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
    } else {
        masks[0] = 0xff0000, masks[1] = 0x00ff00, masks[2] = 0x0000ff;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rowOf(y);
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            uint32_t pixel = d.bitCount == 16 ? read16(src + 2 * x) : read32(src + 4 * x);
            dst[x] = qRgb(red.Value(pixel), green.Value(pixel), blue.Value(pixel));
        }
    }
    return image;
}

// The information header at `infoOffset`; for a file the rows start at
// `fileRowsOffset`, for a packed bitmap right after the colour table.
const char* parse(std::span<const uint8_t> data, size_t infoOffset, bool fromFile, size_t fileRowsOffset, Dib& out)
{
    const size_t size = data.size();
    if (size < infoOffset + 4)
        return kShortRows;
    const uint8_t* info = data.data() + infoOffset;
    // Only the 40-byte header is accepted; any other header size is refused here, including the
    // larger versions.
    if (read32(info) != kInfoHeaderSize)
        return kNotInfoHeader;
    if (size < infoOffset + kInfoHeaderSize)
        return kShortRows;

    const int32_t width = int32_t(read32(info + 4));
    const int32_t height = int32_t(read32(info + 8));
    const int bitCount = read16(info + 14);
    const uint32_t compression = read32(info + 16);
    const uint32_t colorsUsed = read32(info + 32);

    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    const bool knownCompression =
        compression == kBiRgb || (compression == kBiBitfields && (bitCount == 16 || bitCount == 32));
    // Run-length compressions, and bit fields at depths other than 16 or 32, end here.
    if (!knownDepth || !knownCompression)
        return kBadInfo;

    size_t tableBytes = 0;
    if (bitCount <= 8) {
        uint32_t capacity = 1u << bitCount;
        if (colorsUsed > capacity)
            return kBadInfo;
        // A colour count of 0 means a full table: 8 bits then takes 256 entries, or 1024 bytes.
        tableBytes = size_t(colorsUsed ? colorsUsed : capacity) * 4;
    } else if (compression == kBiBitfields) {
        tableBytes = 12;
    } else {
        // Above 8 bits a table is only a hint for palette devices; it still
        // takes room before the rows of a packed bitmap.
        if (colorsUsed > 256)
            return kBadInfo;
        tableBytes = size_t(colorsUsed) * 4;
    }

    // Negated as 64-bit so that the most negative 32-bit height cannot overflow.
    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide)
        return kNoStorage;
    // For example, width 10 at 24 bits is 240 bits, which rounds up to 8 words, so the stride is
    // 32 bytes.
    const uint64_t stride = DibStride(width, bitCount);
    const uint64_t rowBytes = stride * uint64_t(rows);
    if (rowBytes > kMaxRowBytes)
        return kNoStorage;

    const size_t tableOffset = infoOffset + kInfoHeaderSize;
    // The subtraction cannot wrap, because size was checked above to reach at least tableOffset.
    if (size - tableOffset < tableBytes)
        return kShortRows;
    const size_t rowsOffset = fromFile ? fileRowsOffset : tableOffset + tableBytes;
    // A file's row offset comes from its own header and may point anywhere. It is checked both for
    // lying past the end and for leaving room for every row.
    if (rowsOffset > size || size - rowsOffset < rowBytes)
        return kShortRows;

    // Built locally and moved into out only at the end, so the caller's Dib is either filled
    // completely or not touched at all.
    Dib read;
    read.width = width;
    read.height = height;
    read.bitCount = bitCount;
    read.compression = compression;
    read.colorsUsed = colorsUsed;
    read.colorsImportant = read32(info + 36);
    read.xPelsPerMeter = int32_t(read32(info + 24));
    read.yPelsPerMeter = int32_t(read32(info + 28));
    read.table.assign(data.begin() + tableOffset, data.begin() + tableOffset + tableBytes);
    read.rows.assign(data.begin() + rowsOffset, data.begin() + rowsOffset + rowBytes);
    read.fromFile = fromFile;
    if (bitCount <= 8) {
        for (size_t i = 0; i + 4 <= tableBytes; i += 4) {
            const uint8_t* q = read.table.data() + i;
            // Table entries are stored blue, green, red, then one unused byte.
            read.palette.push_back(qRgb(q[2], q[1], q[0]));
        }
    }
    read.image = decode(read, size_t(stride));
    // A null image here means QImage could not allocate the pixels.
    if (read.image.isNull())
        return kNoStorage;
    out = std::move(read);
    return nullptr;
}

}  // namespace

// A packed bitmap starts with its header at offset 0, and its rows follow the colour table.
const char* ReadPackedDib(std::span<const uint8_t> bytes, Dib& out) { return parse(bytes, 0, false, 0, out); }

const char* ReadDibFile(std::span<const uint8_t> bytes, Dib& out)
{
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return kNotDib;
    // The stated file size (bytes 2..5) is not trusted: the rows are taken
    // from what the file really holds.
    return parse(bytes, kFileHeaderSize, true, read32(bytes.data() + 10), out);
}

}  // namespace fx
