#include "skin/DibImage.h"

#include <bit>
#include <cstring>
#include <fstream>

#include <QPainter>

#include "fx/Files.h"
#include "fx/Resources.h"

namespace skin {

namespace {

constexpr char kNotDib[] = "Error:Unexpected file type, not a DIB\n";
constexpr char kNotInfoHeader[] = "Error:OS2 PM BMP Format not supported\n";
constexpr char kBadInfo[] = "could not allocate BITMAPINFO struct\n";
constexpr char kNoStorage[] = "could not allocate data storage\n";
constexpr char kShortRows[] = "call to GetDIBits did not return full number of requested scan lines\n";

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// Far beyond any picture of this system, small enough that a forged header
// cannot make us allocate without limit.
constexpr int64_t kMaxSide = 32767;
constexpr uint64_t kMaxRowBytes = 256u << 20;

uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put16(std::vector<uint8_t>& out, uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint64_t Stride(int64_t width, int bitCount) { return ((uint64_t(width) * uint64_t(bitCount) + 31) / 32) * 4; }

// One colour channel of a packed pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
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
        if (bits >= 8)
            return int(v >> (bits - 8)) & 0xff;
        return int(v * 255 / ((1u << bits) - 1));
    }
};

}  // namespace

bool DibImage::Fail(const char* text)
{
    Clear();
    m_failure = text;
    return false;
}

void DibImage::Clear()
{
    *this = DibImage();
}

int64_t DibImage::ColorCount() const
{
    if (m_colorsUsed)
        return m_colorsUsed;
    return int64_t(1) << m_bitCount;
}

bool DibImage::LoadResource(int id)
{
    const fx::ResourceBlob* blob = fx::FindResource(id, fx::ResourceKind::Bitmap);
    if (!blob || !blob->data) {
        Clear();
        m_failure = "no bitmap resource " + std::to_string(id) + "\n";
        return false;
    }
    return LoadPacked({blob->data, blob->size});
}

bool DibImage::LoadPacked(std::span<const uint8_t> bytes)
{
    return Parse(bytes, 0, false, 0);
}

bool DibImage::LoadFile(const char* path)
{
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return Fail(kNotDib);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        return Fail(kNotDib);
    // A file larger than any image we would accept is refused before it is read.
    if (uint64_t(size) > kMaxRowBytes + 64 * 1024)
        return Fail(kNoStorage);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Fail(kShortRows);
    return LoadFileBytes(bytes);
}

bool DibImage::LoadFileBytes(std::span<const uint8_t> bytes)
{
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return Fail(kNotDib);
    // The stated file size (bytes 2..5) is not trusted: the rows are taken
    // from what the file really holds.
    return Parse(bytes, kFileHeaderSize, true, Read32(bytes.data() + 10));
}

bool DibImage::Parse(std::span<const uint8_t> data, size_t infoOffset, bool fromFile, size_t fileRowsOffset)
{
    const size_t size = data.size();
    if (size < infoOffset + 4)
        return Fail(kShortRows);
    const uint8_t* info = data.data() + infoOffset;
    if (Read32(info) != kInfoHeaderSize)
        return Fail(kNotInfoHeader);
    if (size < infoOffset + kInfoHeaderSize)
        return Fail(kShortRows);

    const int32_t width = int32_t(Read32(info + 4));
    const int32_t height = int32_t(Read32(info + 8));
    const int bitCount = Read16(info + 14);
    const uint32_t compression = Read32(info + 16);
    const uint32_t colorsUsed = Read32(info + 32);

    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    const bool knownCompression =
        compression == kBiRgb || (compression == kBiBitfields && (bitCount == 16 || bitCount == 32));
    if (!knownDepth || !knownCompression)
        return Fail(kBadInfo);

    size_t tableBytes = 0;
    if (bitCount <= 8) {
        uint32_t capacity = 1u << bitCount;
        if (colorsUsed > capacity)
            return Fail(kBadInfo);
        tableBytes = size_t(colorsUsed ? colorsUsed : capacity) * 4;
    } else if (compression == kBiBitfields) {
        tableBytes = 12;
    } else {
        // Above 8 bits a table is only a hint for palette devices; it still
        // takes room before the rows of a packed bitmap.
        if (colorsUsed > 256)
            return Fail(kBadInfo);
        tableBytes = size_t(colorsUsed) * 4;
    }

    const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide)
        return Fail(kNoStorage);
    const uint64_t stride = Stride(width, bitCount);
    const uint64_t rowBytes = stride * uint64_t(rows);
    if (rowBytes > kMaxRowBytes)
        return Fail(kNoStorage);

    const size_t tableOffset = infoOffset + kInfoHeaderSize;
    if (size - tableOffset < tableBytes)
        return Fail(kShortRows);
    const size_t rowsOffset = fromFile ? fileRowsOffset : tableOffset + tableBytes;
    if (rowsOffset > size || size - rowsOffset < rowBytes)
        return Fail(kShortRows);

    DibImage loaded;
    loaded.m_width = width;
    loaded.m_height = height;
    loaded.m_bitCount = bitCount;
    loaded.m_compression = compression;
    loaded.m_colorsUsed = colorsUsed;
    loaded.m_colorsImportant = Read32(info + 36);
    loaded.m_xPelsPerMeter = int32_t(Read32(info + 24));
    loaded.m_yPelsPerMeter = int32_t(Read32(info + 28));
    loaded.m_table.assign(data.begin() + tableOffset, data.begin() + tableOffset + tableBytes);
    loaded.m_rows.assign(data.begin() + rowsOffset, data.begin() + rowsOffset + rowBytes);
    loaded.m_fromFile = fromFile;
    if (bitCount <= 8) {
        for (size_t i = 0; i + 4 <= tableBytes; i += 4) {
            const uint8_t* q = loaded.m_table.data() + i;
            loaded.m_palette.push_back(qRgb(q[2], q[1], q[0]));
        }
    }
    loaded.m_image = loaded.Decode(loaded.m_rows.data(), size_t(stride), compression);
    if (loaded.m_image.isNull())
        return Fail(kNoStorage);
    *this = std::move(loaded);
    return true;
}

QImage DibImage::Decode(const uint8_t* rows, size_t stride, uint32_t compression) const
{
    const int w = m_width;
    const int h = Height();
    const bool topDown = m_height < 0;
    auto rowOf = [&](int y) { return rows + stride * size_t(topDown ? y : h - 1 - y); };

    if (m_bitCount <= 8) {
        // Pixels may name entries past a short table: those read as black,
        // never as memory after the table.
        QList<QRgb> table = m_palette;
        while (table.size() < (1 << m_bitCount))
            table.push_back(qRgb(0, 0, 0));
        QImage image(w, h, m_bitCount == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        image.setColorTable(table);
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = rowOf(y);
            uchar* dst = image.scanLine(y);
            if (m_bitCount == 1) {
                std::memcpy(dst, src, std::min<size_t>(stride, size_t(image.bytesPerLine())));
            } else if (m_bitCount == 4) {
                for (int x = 0; x < w; ++x)
                    dst[x] = (x & 1) ? (src[x / 2] & 0x0f) : (src[x / 2] >> 4);
            } else {
                std::memcpy(dst, src, size_t(w));
            }
        }
        return image;
    }

    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    if (m_bitCount == 24) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = rowOf(y);
            QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        }
        return image;
    }

    uint32_t masks[3];
    if (compression == kBiBitfields) {
        for (int i = 0; i < 3; ++i)
            masks[i] = Read32(m_table.data() + 4 * i);
    } else if (m_bitCount == 16) {
        masks[0] = 0x7c00, masks[1] = 0x03e0, masks[2] = 0x001f;
    } else {
        masks[0] = 0xff0000, masks[1] = 0x00ff00, masks[2] = 0x0000ff;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rowOf(y);
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            uint32_t pixel = m_bitCount == 16 ? Read16(src + 2 * x) : Read32(src + 4 * x);
            dst[x] = qRgb(red.Value(pixel), green.Value(pixel), blue.Value(pixel));
        }
    }
    return image;
}

std::vector<uint8_t> DibImage::Packed() const
{
    std::vector<uint8_t> out;
    if (!IsLoaded())
        return out;
    out.reserve(kInfoHeaderSize + m_table.size() + m_rows.size());
    Put32(out, kInfoHeaderSize);
    Put32(out, uint32_t(m_width));
    Put32(out, uint32_t(m_height));
    Put16(out, 1);
    Put16(out, uint16_t(m_bitCount));
    Put32(out, m_compression);
    Put32(out, 0);  // image size: 0 is allowed for uncompressed rows
    Put32(out, uint32_t(m_xPelsPerMeter));
    Put32(out, uint32_t(m_yPelsPerMeter));
    Put32(out, m_colorsUsed);
    Put32(out, m_colorsImportant);
    out.insert(out.end(), m_table.begin(), m_table.end());
    out.insert(out.end(), m_rows.begin(), m_rows.end());
    return out;
}

std::vector<uint8_t> DibImage::FileBytes() const
{
    std::vector<uint8_t> packed = Packed();
    if (packed.empty())
        return packed;
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + packed.size());
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(kFileHeaderSize + packed.size()));
    Put32(out, 0);
    Put32(out, uint32_t(kFileHeaderSize + kInfoHeaderSize + m_table.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

bool DibImage::SaveFile(const char* path) const
{
    if (!path || !IsLoaded())
        return false;
    std::vector<uint8_t> bytes = FileBytes();
    return fx::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void DibImage::Draw(QPainter& painter, int x, int y, int width, int height) const
{
    if (!IsLoaded())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(x, y, width, height), m_image);
    painter.restore();
}

void DibImage::DrawUnstretched(QPainter& painter, const QRect& destination, const QRect& source) const
{
    if (!IsLoaded())
        return;
    QRect src = source.intersected(m_image.rect());
    src.setWidth(std::min(src.width(), destination.width()));
    src.setHeight(std::min(src.height(), destination.height()));
    if (src.isEmpty())
        return;
    painter.drawImage(destination.topLeft(), m_image, src);
}

DibImage DibImage::FromImage(const QImage& source)
{
    DibImage out;
    if (source.isNull())
        return out;
    const int w = source.width();
    const int h = source.height();
    const bool indexed = source.format() == QImage::Format_Indexed8 && source.colorCount() > 0 && source.colorCount() <= 256;
    const int bitCount = indexed ? 8 : 24;
    const size_t stride = size_t(Stride(w, bitCount));

    std::vector<uint8_t> packed;
    Put32(packed, kInfoHeaderSize);
    Put32(packed, uint32_t(w));
    Put32(packed, uint32_t(h));  // bottom-up, as bitmaps are usually stored
    Put16(packed, 1);
    Put16(packed, uint16_t(bitCount));
    Put32(packed, kBiRgb);
    Put32(packed, 0);
    Put32(packed, 2835);  // 72 dots per inch
    Put32(packed, 2835);
    const uint32_t colors = indexed ? uint32_t(source.colorCount()) : 0;
    Put32(packed, colors == 256 ? 0 : colors);
    Put32(packed, 0);
    if (indexed) {
        for (QRgb c : source.colorTable()) {
            packed.push_back(uint8_t(qBlue(c)));
            packed.push_back(uint8_t(qGreen(c)));
            packed.push_back(uint8_t(qRed(c)));
            packed.push_back(0);
        }
    }
    const QImage rgb = indexed ? source : source.convertToFormat(QImage::Format_RGB32);
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        if (indexed) {
            std::memcpy(row.data(), rgb.constScanLine(y), size_t(w));
        } else {
            const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                row[3 * x] = uint8_t(qBlue(src[x]));
                row[3 * x + 1] = uint8_t(qGreen(src[x]));
                row[3 * x + 2] = uint8_t(qRed(src[x]));
            }
        }
        packed.insert(packed.end(), row.begin(), row.end());
    }
    out.LoadPacked(packed);
    return out;
}

}  // namespace skin
