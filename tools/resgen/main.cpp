// resgen: draws the images one library embeds, from its list file, and writes
// them as C++ arrays of fx::ResourceBlob found by id, plus the pictures
// themselves for looking at.
//
//   resgen LIST NAME OUTDIR
//
// writes OUTDIR/zanres/<NAME>Images.h, OUTDIR/zanres/<NAME>Images.cpp and
// OUTDIR/images/<kind>-<id>.<bmp|png|gif> (bitmaps also as PNG). Same list, same bytes: the
// pictures are drawn, never copied from elsewhere.
//
// A list line: KIND ID RECIPE WIDTH HEIGHT [ARGUMENTS...]; "#" starts a comment.
//   bitmap  (stored as an 8-bit packed bitmap, magenta as its key colour)
//     payment-window | receipt | progress | gallery | separator | help-link
//     method-in LABEL | method-out LABEL
//     action-in TONE MATTE LABEL | action-out TONE MATTE LABEL
//        TONE: primary | neutral | amber; MATTE: surface | card
//   icon      app               (PNG)
//   cursor    hand              (PNG with a "HotSpot" text "x,y")
//   animation spinner FRAMES    (looping GIF)

#include <cstdio>
#include <cstring>
#include <optional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include "Gif.h"
#include "Quantize.h"
#include "Recipes.h"
#include "skin/DibImage.h"

namespace {

struct Blob {
    int id;
    std::string kind;  // fx::ResourceKind enumerator
    QByteArray bytes;
};

struct Line {
    int number = 0;
    std::string kind, recipe;
    int id = 0, width = 0, height = 0;
    std::vector<std::string> args;
};

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "resgen: %s\n", why.c_str());
    std::exit(1);
}

QByteArray png(const QImage& image, const char* hotSpot = nullptr)
{
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    if (hotSpot)
        copy.setText(QStringLiteral("HotSpot"), QString::fromLatin1(hotSpot));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(copy))
        die("cannot encode a PNG");
    return bytes;
}

QString label(const Line& line, size_t from)
{
    std::string text;
    for (size_t i = from; i < line.args.size(); ++i)
        text += (i > from ? " " : "") + line.args[i];
    if (text.empty())
        die("line " + std::to_string(line.number) + ": the recipe needs a label");
    return QString::fromStdString(text);
}

QByteArray bitmap(const zan::resgen::Picture& picture, bool keyed)
{
    std::optional<QColor> key;
    if (keyed)
        key = zan::resgen::look::kKey;
    QImage indexed = zan::resgen::ToIndexed(picture.image, key, picture.matte);
    std::vector<uint8_t> packed = zan::skin::DibImage::FromImage(indexed).Packed();
    if (packed.empty())
        die("cannot store a bitmap");
    return QByteArray(reinterpret_cast<const char*>(packed.data()), qsizetype(packed.size()));
}

Blob make(const Line& l)
{
    using namespace zan::resgen;
    const std::string where = "line " + std::to_string(l.number) + ": ";
    if (l.kind == "bitmap") {
        Picture pic;
        bool keyed = false;
        if (l.recipe == "payment-window") pic = PaymentBackground(l.width, l.height);
        else if (l.recipe == "receipt") pic = ReceiptBackground(l.width, l.height);
        else if (l.recipe == "progress") pic = ProgressBackground(l.width, l.height);
        else if (l.recipe == "gallery") pic = GalleryBackground(l.width, l.height);
        else if (l.recipe == "separator") pic = Separator(l.width, l.height);
        else if (l.recipe == "help-link") pic = HelpLink(l.width, l.height);
        else if (l.recipe == "method-in" || l.recipe == "method-out") {
            pic = MethodButton(l.width, l.height, label(l, 0), l.recipe == "method-in");
            keyed = true;
        } else if (l.recipe == "action-in" || l.recipe == "action-out") {
            if (l.args.size() < 3)
                die(where + "action buttons need TONE MATTE LABEL");
            const std::string& t = l.args[0];
            ButtonTone tone = t == "primary" ? ButtonTone::Primary : t == "amber" ? ButtonTone::Amber
                            : t == "neutral" ? ButtonTone::Neutral : (die(where + "unknown tone " + t), ButtonTone::Neutral);
            const std::string& m = l.args[1];
            QColor matte = m == "surface" ? look::kSurface : m == "card" ? look::kCard
                         : (die(where + "unknown matte " + m), look::kCard);
            pic = ActionButton(l.width, l.height, label(l, 2), l.recipe == "action-in", tone, matte);
            keyed = true;
        } else {
            die(where + "unknown bitmap recipe " + l.recipe);
        }
        return {l.id, "Bitmap", bitmap(pic, keyed)};
    }
    if (l.kind == "icon" && l.recipe == "app")
        return {l.id, "Icon", png(AppIcon(l.width).image)};
    if (l.kind == "cursor" && l.recipe == "hand") {
        int x = 0, y = 0;
        QImage image = HandCursor(l.width, &x, &y).image;
        std::string hot = std::to_string(x) + "," + std::to_string(y);
        return {l.id, "Cursor", png(image, hot.c_str())};
    }
    if (l.kind == "animation" && l.recipe == "spinner") {
        int count = l.args.empty() ? 12 : std::stoi(l.args[0]);
        QList<QImage> frames = SpinnerFrames(l.width, count);
        // One colour table for all frames: quantise them as one strip.
        QImage strip(l.width, l.height * count, QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        for (int i = 0; i < count; ++i)
            for (int y = 0; y < l.height; ++y)
                std::memcpy(strip.scanLine(i * l.height + y), frames[i].constScanLine(y), size_t(l.width) * 4);
        QImage indexed = ToIndexed(strip, look::kKey, look::kCard);
        QList<QImage> parts;
        for (int i = 0; i < count; ++i)
            parts.push_back(indexed.copy(0, i * l.height, l.width, l.height));
        return {l.id, "Animation", EncodeLoopingGif(parts, 8, 0)};
    }
    die(where + "unknown " + l.kind + " recipe " + l.recipe);
}

std::vector<Line> readList(const char* path)
{
    std::ifstream in(path);
    if (!in)
        die(std::string("cannot read ") + path);
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (auto hash = text.find('#'); hash != std::string::npos)
            text.erase(hash);
        std::istringstream words(text);
        Line line;
        line.number = number;
        if (!(words >> line.kind))
            continue;
        if (!(words >> line.id >> line.recipe >> line.width >> line.height) || line.width <= 0 || line.height <= 0)
            die("line " + std::to_string(number) + ": expected KIND ID RECIPE WIDTH HEIGHT");
        for (std::string arg; words >> arg;)
            line.args.push_back(arg);
        lines.push_back(line);
    }
    return lines;
}

void writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return;
    existing.close();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        die("cannot write " + path.toStdString());
}

QByteArray source(const std::string& name, const std::vector<Blob>& blobs)
{
    std::ostringstream s;
    s << "// Generated by resgen from the library's images.list; do not edit.\n"
      << "#include \"zanres/" << name << "Images.h\"\n\nnamespace {\n\n";
    for (const Blob& b : blobs) {
        s << "const unsigned char k" << b.kind << b.id << "[] = {";
        for (qsizetype i = 0; i < b.bytes.size(); ++i)
            s << (i % 40 ? "," : (i ? ",\n" : "\n")) << int(uint8_t(b.bytes[i]));
        s << "\n};\n\n";
    }
    s << "}  // namespace\n\nnamespace zanres {\n\nconst fx::ResourceBlob k" << name << "Images[" << blobs.size() << "] = {\n";
    for (const Blob& b : blobs)
        s << "    {" << b.id << ", fx::ResourceKind::" << b.kind << ", k" << b.kind << b.id << ", sizeof k" << b.kind
          << b.id << "},\n";
    s << "};\n\nstd::span<const fx::ResourceBlob> " << name << "Images()\n{\n    return k" << name
      << "Images;\n}\n\n}  // namespace zanres\n";
    return QByteArray::fromStdString(s.str());
}

QByteArray header(const std::string& name, size_t count)
{
    std::ostringstream s;
    s << "// Generated by resgen; do not edit.\n#pragma once\n\n#include <span>\n\n#include \"fx/Resources.h\"\n\n"
      << "namespace zanres {\n\n// The images of this library, for its fx::ModuleResources table. The array\n"
      << "// can stand in a table that is itself constant-initialised.\n"
      << "extern const fx::ResourceBlob k" << name << "Images[" << count << "];\n"
      << "std::span<const fx::ResourceBlob> " << name << "Images();\n\n}  // namespace zanres\n";
    return QByteArray::fromStdString(s.str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        die("usage: resgen LIST NAME OUTDIR");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString family;
    if (!zan::resgen::CheckFont(&family))
        die("the NanumGothic font is missing (fonts-nanum); found " + family.toStdString());

    const std::string name = argv[2];
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (!QDir().mkpath(out + "/zanres") || !QDir().mkpath(out + "/images"))
        die("cannot make the output folders");

    std::vector<Blob> blobs;
    std::map<std::pair<std::string, int>, int> seen;
    for (const Line& line : readList(argv[1])) {
        Blob blob = make(line);
        if (seen[{blob.kind, blob.id}]++)
            die("line " + std::to_string(line.number) + ": " + blob.kind + " " + std::to_string(blob.id) + " twice");
        const char* ext = blob.kind == "Bitmap" ? "bmp" : blob.kind == "Animation" ? "gif" : "png";
        QByteArray file = blob.bytes;
        if (blob.kind == "Bitmap") {
            zan::skin::DibImage dib;
            dib.LoadPacked({reinterpret_cast<const uint8_t*>(blob.bytes.constData()), size_t(blob.bytes.size())});
            std::vector<uint8_t> bytes = dib.FileBytes();
            file = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
            // A PNG beside it, for image viewers that do not read bitmaps.
            writeIfChanged(QStringLiteral("%1/images/%2-%3.png").arg(out, QString::fromStdString(line.kind)).arg(line.id),
                           png(dib.Image()));
        }
        writeIfChanged(QStringLiteral("%1/images/%2-%3.%4").arg(out, QString::fromStdString(line.kind)).arg(line.id).arg(ext),
                       file);
        blobs.push_back(std::move(blob));
    }
    writeIfChanged(out + "/zanres/" + QString::fromStdString(name) + "Images.cpp", source(name, blobs));
    writeIfChanged(out + "/zanres/" + QString::fromStdString(name) + "Images.h", header(name, blobs.size()));
    return 0;
}
