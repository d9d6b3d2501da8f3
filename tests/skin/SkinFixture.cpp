/*
 * Builds an in-memory resource module for the skin tests and hands it to a ModuleGuard held until
 * the fixture is destroyed. The module holds test bitmaps (a 4 by 3 image of distinct colours, a
 * teal square, red and blue images inside a magenta frame, and a truncated one), a PNG cursor, and
 * one dialog template of eight controls. OpenDialog creates a RecordingDialog from that template
 * and moves its controls to the fixed pixel spots the tests probe. Grab returns any window's
 * picture as RGB32. RecordingDialog logs each command together with the sending button's check
 * state at that moment.
 */
#include "SkinFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QWidget>

#include "fx/Codepage.h"
#include "fx/ui/Application.h"
#include "skin/DibImage.h"
#include "skin/SkinButton.h"
#include "SkinUtf8Texts.h"

namespace zantest {

QRgb Pixel(int x, int y) { return qRgb(20 + 60 * x, 30 + 90 * y, 200 - 10 * x - 20 * y); }

bool RecordingDialog::OnCommand(int id, int code, Window* control)
{
    // -1 is logged for a command whose control is not a SkinButton, because only a SkinButton has
    // a check state to read.
    int check = -1;
    if (auto* button = dynamic_cast<zan::skin::SkinButton*>(control))
        check = button->GetCheck();
    commands.push_back({id, code, check});
    return true;
}

namespace {

QImage Solid(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Makes a 10 by 6 magenta image whose one-pixel frame stays magenta and whose 8 by 4 inside, x
// 1..8 and y 1..4, takes the given colour.
QImage Framed(QRgb inside)
{
    QImage image = Solid(10, 6, kMagenta);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 9; ++x)
            image.setPixel(x, y, inside);
    return image.convertToFormat(QImage::Format_Indexed8);  // 8-bit, as the system's buttons are
}

std::vector<uint8_t> PackedOf(const QImage& image) { return zan::skin::DibImage::FromImage(image).Packed(); }

}  // namespace

SkinFixture::SkinFixture()
{
    fx::EnsureApplication();
    QImage quadrants(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            quadrants.setPixel(x, y, Pixel(x, y));
    // Cutting the last five bytes leaves a packed bitmap that fails to load; the tests use it as
    // kBroken.
    std::vector<uint8_t> broken = PackedOf(Solid(4, 4, kRed));
    broken.resize(broken.size() - 5);
    // A 16 by 16 black image stored as PNG bytes under kCursor, which SetCursor turns into a
    // bitmap cursor.
    QImage cursor = Solid(16, 16, qRgb(0, 0, 0)).convertToFormat(QImage::Format_ARGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    cursor.save(&buffer, "PNG");

    struct Item {
        int id;
        fx::ResourceKind kind;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> items = {
        {kQuadrants, fx::ResourceKind::Bitmap, PackedOf(quadrants)},
        {kTeal, fx::ResourceKind::Bitmap, PackedOf(Solid(2, 2, kTealRgb))},
        {kRedIn, fx::ResourceKind::Bitmap, PackedOf(Framed(kRed))},
        {kBlueOut, fx::ResourceKind::Bitmap, PackedOf(Framed(kBlue))},
        {kBroken, fx::ResourceKind::Bitmap, broken},
        {kCursor, fx::ResourceKind::Cursor, std::vector<uint8_t>(png.begin(), png.end())},
    };
    // Reserving first means no push_back reallocates m_data, so the data pointer each blob takes
    // from m_data.back() stays where it was taken.
    m_data.reserve(items.size());
    for (Item& item : items) {
        m_data.push_back(std::move(item.bytes));
        m_blobs.push_back({item.id, item.kind, m_data.back().data(), m_data.back().size()});
    }

    m_controls = {
        {kPush, fx::ControlKind::PushButton, 1, 1, 10, 8, "", 0},
        {kDefaultPush, fx::ControlKind::PushButton, 1, 10, 10, 8, "", fx::BS_DEFPUSHBUTTON},
        {kCheckStyle, fx::ControlKind::PushButton, 1, 20, 10, 8, "", fx::BS_CHECKBOX},
        {kAutoCheck, fx::ControlKind::CheckBox, 1, 30, 10, 8, "", fx::BS_AUTOCHECKBOX},
        {kPlainCheck, fx::ControlKind::CheckBox, 1, 40, 10, 8, "", 0},
        {kLabel, fx::ControlKind::StaticText, 20, 1, 20, 8, "", 0},
        {kEdit, fx::ControlKind::Edit, 20, 10, 20, 8, "", 0},
        {kImageLabel, fx::ControlKind::ImageStatic, 20, 20, 10, 8, "10", 0},
    };
    // Static so the font bytes outlive every fixture whose template keeps only their c_str
    // pointer.
    static const std::string font = fx::Utf8ToCp949(zantest::texts::kGulim);
    m_template = fx::DialogTemplate{kDialog, 0, 0, 60, 60, "", font.c_str(), 9, fx::WS_POPUP | fx::WS_VISIBLE, m_controls};
    m_templates[0] = &m_template;
    m_module = fx::ModuleResources{"skintest.dll", m_blobs, m_templates};
    // Emplaced last, once the blobs, controls and template the module refers to are all in place.
    m_guard.emplace(m_module);
}

SkinFixture::~SkinFixture() = default;

std::unique_ptr<RecordingDialog> SkinFixture::OpenDialog(int width, int height)
{
    auto dialog = std::make_unique<RecordingDialog>();
    if (!dialog->Create())
        return nullptr;
    dialog->MoveWindow(0, 0, width, height, false);
    // The five button-like controls stack at x 10 and y 10, 24, 38, 52 and 66, each 20 by 12.
    // kPush, at (10, 10), is the one the drawing tests probe.
    const int ids[] = {kPush, kDefaultPush, kCheckStyle, kAutoCheck, kPlainCheck};
    for (int i = 0; i < 5; ++i)
        if (Window* control = dialog->GetDlgItem(ids[i]))
            control->MoveWindow(10, 10 + 14 * i, 20, 12, false);
    // The label, the edit and the image static sit in a column at x 40; the dialog tests probe
    // inside these rectangles.
    dialog->GetDlgItem(kLabel)->MoveWindow(40, 10, 30, 12, false);
    dialog->GetDlgItem(kEdit)->MoveWindow(40, 30, 30, 12, false);
    dialog->GetDlgItem(kImageLabel)->MoveWindow(40, 50, 10, 6, false);
    return dialog;
}

// Converted to RGB32 so that pixel() values compare directly with qRgb colours.
QImage SkinFixture::Grab(Window& window) { return window.Grab().convertToFormat(QImage::Format_RGB32); }

}  // namespace zantest
