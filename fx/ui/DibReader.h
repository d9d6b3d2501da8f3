#pragma once
// The one reader of device-independent bitmaps: the packed form resources
// keep (40-byte information header, colour table, rows) and bitmap files
// (a 14-byte file header before it). Every window that shows a bitmap reads
// it here: the layer's image statics, icons and cursors, and the skinned
// controls (skin/DibImage.h).
//
// Bitmaps are untrusted input. Every size in a header is checked against the
// bytes that are really there before anything is read, all or nothing; a
// failure is one of these fixed texts and leaves the answer untouched:
//
//   "Error:Unexpected file type, not a DIB\n"     no "BM" file header
//   "Error:OS2 PM BMP Format not supported\n"     an information header that is not 40 bytes
//   "could not allocate BITMAPINFO struct\n"      a header we cannot describe: unknown bit count
//                                                  or compression, more colours than the table holds
//   "could not allocate data storage\n"           dimensions beyond what we are willing to allocate
//   "call to GetDIBits did not return full number of requested scan lines\n"
//                                                  the header, colour table or rows run past the data

#include <cstdint>
#include <span>
#include <vector>

#include <QImage>
#include <QList>

#include "fx/Export.h"

namespace fx {

namespace dib {
inline constexpr char kNotDib[] = "Error:Unexpected file type, not a DIB\n";
inline constexpr char kNotInfoHeader[] = "Error:OS2 PM BMP Format not supported\n";
inline constexpr char kBadInfo[] = "could not allocate BITMAPINFO struct\n";
inline constexpr char kNoStorage[] = "could not allocate data storage\n";
inline constexpr char kShortRows[] = "call to GetDIBits did not return full number of requested scan lines\n";
inline constexpr size_t kFileHeaderSize = 14;
inline constexpr size_t kInfoHeaderSize = 40;
inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiBitfields = 3;
}  // namespace dib

// A bitmap as read: the header's fields, the colour table (or the three
// bit-field masks) and the rows as stored, and the same pixels as a QImage.
struct Dib {
    int width = 0;
    int height = 0;  // as in the header: negative for top-down rows
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    std::vector<uint8_t> table;
    std::vector<uint8_t> rows;
    QList<QRgb> palette;  // the colour table, for 8 bits per pixel or fewer
    QImage image;
    bool fromFile = false;
};

// Answer nullptr and fill `out`, or one of the failure texts above.
FX_API const char* ReadPackedDib(std::span<const uint8_t> bytes, Dib& out);
FX_API const char* ReadDibFile(std::span<const uint8_t> bytes, Dib& out);

// Row bytes of a bitmap row, padded to a multiple of 4.
inline uint64_t DibStride(int64_t width, int bitCount) { return ((uint64_t(width) * uint64_t(bitCount) + 31) / 32) * 4; }

}  // namespace fx
