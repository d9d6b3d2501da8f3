#pragma once
// A device-independent bitmap: the 40-byte information header, its colour
// table and the pixel rows (each padded to a multiple of 4 bytes), kept as
// they were read so that SaveFile writes them back unchanged, plus the same
// pixels as a QImage for drawing.
//
// Bitmap files are untrusted input. Every size in a header is checked against
// the bytes that are really there before anything is read, and a failure is
// one of the loader's fixed texts (LastFailure) with the image left empty:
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
#include <string>
#include <vector>

#include <QImage>
#include <QList>
#include <QRect>

class QPainter;

namespace skin {

class DibImage {
public:
    DibImage() = default;

    // The bitmap resource `id` of the library whose export is running.
    bool LoadResource(int id);
    bool LoadFile(const char* path);
    // A bitmap file already in memory (what LoadFile reads).
    bool LoadFileBytes(std::span<const uint8_t> bytes);
    // A packed bitmap (header, colour table, rows) as resources keep it.
    bool LoadPacked(std::span<const uint8_t> bytes);
    // Writes a bitmap file: file header, information header (image size 0),
    // colour table, rows. The file appears whole or not at all.
    bool SaveFile(const char* path) const;

    // Stretched over (x, y, width, height), nearest pixel: no smoothing, as
    // colour-on-colour stretching does.
    void Draw(QPainter& painter, int x, int y, int width, int height) const;
    // The source rectangle (top-down image coordinates) copied 1:1 at the
    // destination's top-left corner, clipped to the destination.
    void DrawUnstretched(QPainter& painter, const QRect& destination, const QRect& source) const;

    bool IsLoaded() const { return !m_image.isNull(); }
    int Width() const { return m_width; }
    int Height() const { return m_height < 0 ? -m_height : m_height; }
    int BitCount() const { return m_bitCount; }
    // The header's used-colour count, or 2 to the power of the bit count when
    // that is 0 (2^32 for 32-bit images, hence 64 bits wide).
    int64_t ColorCount() const;
    // The colour table as a palette, for 8 bits per pixel or fewer; empty above.
    const QList<QRgb>& Palette() const { return m_palette; }
    bool FromFile() const { return m_fromFile; }
    const QImage& Image() const { return m_image; }
    // The failure text of the last load, empty after a success.
    const std::string& LastFailure() const { return m_failure; }

    // A bitmap of the given pixels: 8 bits with its colour table for an
    // indexed image of at most 256 colours, 24 bits otherwise.
    static DibImage FromImage(const QImage& image);
    // The packed form (header, colour table, rows) that resources keep.
    std::vector<uint8_t> Packed() const;
    // The whole bitmap file SaveFile writes.
    std::vector<uint8_t> FileBytes() const;

private:
    bool Parse(std::span<const uint8_t> data, size_t infoOffset, bool fromFile, size_t fileRowsOffset);
    bool Fail(const char* text);
    void Clear();
    QImage Decode(const uint8_t* rows, size_t stride, uint32_t compression) const;

    int m_width = 0;
    int m_height = 0;        // as in the header: negative for top-down rows
    int m_bitCount = 0;
    uint32_t m_compression = 0;
    uint32_t m_colorsUsed = 0;
    uint32_t m_colorsImportant = 0;
    int32_t m_xPelsPerMeter = 0;
    int32_t m_yPelsPerMeter = 0;
    std::vector<uint8_t> m_table;  // colour table (or the three bit-field masks) as stored
    std::vector<uint8_t> m_rows;   // pixel rows as stored
    QList<QRgb> m_palette;
    QImage m_image;
    bool m_fromFile = false;
    std::string m_failure;
};

}  // namespace skin
