#pragma once
// A device-independent bitmap: the 40-byte information header, its colour
// table and the pixel rows (each padded to a multiple of 4 bytes), kept as
// they were read so that SaveFile writes them back unchanged, plus the same
// pixels as a QImage for drawing.
//
// Bitmaps are untrusted input: they are read by the runtime's one bitmap
// reader (fx/ui/DibReader.h), which checks every size before reading, and a
// failure is one of its fixed texts (LastFailure) with the image left empty.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QList>
#include <QRect>

#include "fx/ui/DibReader.h"

class QPainter;

namespace zan::skin {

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

    bool IsLoaded() const { return !m_dib.image.isNull(); }
    int Width() const { return m_dib.width; }
    int Height() const { return m_dib.height < 0 ? -m_dib.height : m_dib.height; }
    int BitCount() const { return m_dib.bitCount; }
    // The header's used-colour count, or 2 to the power of the bit count when
    // that is 0 (2^32 for 32-bit images, hence 64 bits wide).
    int64_t ColorCount() const;
    // The colour table as a palette, for 8 bits per pixel or fewer; empty above.
    const QList<QRgb>& Palette() const { return m_dib.palette; }
    bool FromFile() const { return m_dib.fromFile; }
    const QImage& Image() const { return m_dib.image; }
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
    // Takes the reader's answer: the bitmap, or the failure and nothing.
    bool Take(const char* failure, fx::Dib&& read);

    fx::Dib m_dib;
    std::string m_failure;
};

}  // namespace zan::skin
