/*
 * Reads bitmaps from a resource, a file or memory through the runtime's bitmap reader, and writes
 * them back out as packed or file bytes. Every load goes through Take, which first resets the
 * object, so a failed load leaves an empty image with the reader's failure text, and a successful
 * one clears any earlier failure. Packed rebuilds the information header from the stored fields
 * and appends the stored colour table and rows unchanged. FileBytes puts a file header in front of
 * that, SaveFile writes the result, and FromImage turns a QImage into packed bytes that go back
 * through LoadPacked.
 */
#include "skin/DibImage.h"

#include <cstring>
#include <fstream>

#include <QPainter>

#include "fx/Files.h"
#include "fx/Resources.h"

namespace zan::skin {

namespace {

using namespace fx::dib;

// The largest file LoadFile reads: the largest rows the reader accepts and
// room for the headers and a full colour table.
constexpr uint64_t kMaxFileBytes = (256u << 20) + 64 * 1024;

void Put16(std::vector<uint8_t>& out, uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// Resetting before looking at the answer is what makes LastFailure empty after a success and the
// image empty after a failure.
bool DibImage::Take(const char* failure, fx::Dib&& read)
{
    *this = DibImage();
    if (failure) {
        m_failure = failure;
        return false;
    }
    m_dib = std::move(read);
    return true;
}

int64_t DibImage::ColorCount() const
{
    // A zero count means a full table, so 8 bits gives 1 << 8 = 256 and 24 bits gives 16777216.
    if (m_dib.colorsUsed)
        return m_dib.colorsUsed;
    return int64_t(1) << m_dib.bitCount;
}

bool DibImage::LoadResource(int id)
{
    const fx::ResourceBlob* blob = fx::FindResource(id, fx::ResourceKind::Bitmap);
    // This failure text is built here, not taken from the reader's fixed texts, and ends with a
    // newline.
    if (!blob || !blob->data) {
        *this = DibImage();
        m_failure = "no bitmap resource " + std::to_string(id) + "\n";
        return false;
    }
    return LoadPacked({blob->data, blob->size});
}

bool DibImage::LoadPacked(std::span<const uint8_t> bytes)
{
    fx::Dib read;
    const char* failure = fx::ReadPackedDib(bytes, read);
    return Take(failure, std::move(read));
}

bool DibImage::LoadFile(const char* path)
{
    // A null path opens the empty name, which fails and is reported as not a bitmap.
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return Take(kNotDib, {});
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0)
        return Take(kNotDib, {});
    // A file larger than any image we would accept is refused before it is read.
    if (uint64_t(size) > kMaxFileBytes)
        return Take(kNoStorage, {});
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and hands an empty span to the reader, which decides the
    // failure. A read that stops early is reported as short rows.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Take(kShortRows, {});
    return LoadFileBytes(bytes);
}

bool DibImage::LoadFileBytes(std::span<const uint8_t> bytes)
{
    fx::Dib read;
    const char* failure = fx::ReadDibFile(bytes, read);
    return Take(failure, std::move(read));
}

std::vector<uint8_t> DibImage::Packed() const
{
    std::vector<uint8_t> out;
    if (!IsLoaded())
        return out;
    // Width and height are cast to 32 bits unsigned, so a negative (top-down) height keeps its bit
    // pattern.
    out.reserve(kInfoHeaderSize + m_dib.table.size() + m_dib.rows.size());
    Put32(out, kInfoHeaderSize);
    Put32(out, uint32_t(m_dib.width));
    Put32(out, uint32_t(m_dib.height));
    Put16(out, 1);
    Put16(out, uint16_t(m_dib.bitCount));
    Put32(out, m_dib.compression);
    Put32(out, 0);  // image size: 0 is allowed for uncompressed rows
    Put32(out, uint32_t(m_dib.xPelsPerMeter));
    Put32(out, uint32_t(m_dib.yPelsPerMeter));
    Put32(out, m_dib.colorsUsed);
    Put32(out, m_dib.colorsImportant);
    out.insert(out.end(), m_dib.table.begin(), m_dib.table.end());
    out.insert(out.end(), m_dib.rows.begin(), m_dib.rows.end());
    return out;
}

std::vector<uint8_t> DibImage::FileBytes() const
{
    std::vector<uint8_t> packed = Packed();
    if (packed.empty())
        return packed;
    std::vector<uint8_t> out;
    out.reserve(kFileHeaderSize + packed.size());
    // The offset written two fields later points past both headers and the colour table, straight
    // at the rows.
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(kFileHeaderSize + packed.size()));
    Put32(out, 0);
    Put32(out, uint32_t(kFileHeaderSize + kInfoHeaderSize + m_dib.table.size()));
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
    // save and restore keep the smoothing hint switched off for this draw only, not for the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(x, y, width, height), m_dib.image);
    painter.restore();
}

void DibImage::DrawUnstretched(QPainter& painter, const QRect& destination, const QRect& source) const
{
    if (!IsLoaded())
        return;
    // The source is first clipped to the image and then cut to the destination's size. For
    // example, source 100x50 into a 40x60 destination copies 40x50 from the source's top-left
    // corner.
    QRect src = source.intersected(m_dib.image.rect());
    src.setWidth(std::min(src.width(), destination.width()));
    src.setHeight(std::min(src.height(), destination.height()));
    if (src.isEmpty())
        return;
    painter.drawImage(destination.topLeft(), m_dib.image, src);
}

DibImage DibImage::FromImage(const QImage& source)
{
    DibImage out;
    if (source.isNull())
        return out;
    const int w = source.width();
    const int h = source.height();
    // Only an 8-bit indexed image with 1 to 256 colours keeps its table. Every other format is
    // converted to 32-bit RGB and written as 24 bits.
    const bool indexed = source.format() == QImage::Format_Indexed8 && source.colorCount() > 0 && source.colorCount() <= 256;
    const int bitCount = indexed ? 8 : 24;
    const size_t stride = size_t(fx::DibStride(w, bitCount));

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
    // A full 256-colour table is written as 0, which the header reads as 2 to the power of 8.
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
    // Rows are written from the last scanline up to match the positive height. Each row is
    // zero-filled to the stride, so a 5-pixel 24-bit row holds 15 bytes of blue-green-red plus
    // padding.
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
    // The bytes go back through the reader, so a failure here leaves out empty with the reader's
    // failure text.
    out.LoadPacked(packed);
    return out;
}

}  // namespace zan::skin
