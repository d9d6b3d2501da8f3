/*
 * Defines the resource tables that TestModule and OtherModule give the window layer: dialog
 * templates built from control tables, a bitmap generated on first use and a fixed GIF. Each
 * accessor builds its ModuleResources once, as a function-local static, so every call returns the
 * same object, and the pointers it holds into the control tables, the bitmap vector and the GIF
 * bytes stay valid for the whole run. The extern texts are defined here so they are compiled in
 * the same code page as the template texts.
 */
#include "Fixtures.h"

#include <array>
#include <vector>

namespace zantest {

using fx::ControlKind;
using namespace fx;

// Written as the same words as the matching texts in the control tables below, so in this file's
// code page they are the same bytes.
const char* const kKoreanText = "대표 이름(Alias) :";
const char* const kGulim = "굴림";
const char* const kGoodsLabel = "상품명:";
const char* const kTypedAlias = "내정보1";
const char* const kDiscount = "할인";

namespace {

// Bitmaps as the resource files carry them: whole BMP files. A 34 by 15,
// 24-bit picture, all of one colour.
std::vector<unsigned char> makeBitmap(int width, int height)
{
    // Each BMP row is padded to a multiple of four bytes: for width 34, 102 bytes become 104, so
    // the file is 54 header bytes plus 104 times 15, 1614 bytes in all.
    const int row = (width * 3 + 3) / 4 * 4;
    const int size = 54 + row * height;
    std::vector<unsigned char> file(size, 0);
    // Stores a value least significant byte first, the byte order of BMP fields.
    auto put32 = [&](int at, int v) {
        for (int b = 0; b < 4; ++b)
            file[at + b] = static_cast<unsigned char>((v >> (8 * b)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    // The pixel data starts right after the 14-byte file header and the 40-byte info header; a
    // positive height stores rows bottom-up, and the compression field is left zero, meaning none.
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    file[26] = 1;
    file[28] = 24;
    for (int i = 54; i < size; i += 3) {
        file[i] = 0x40;      // blue
        file[i + 1] = 0x80;  // green
        file[i + 2] = 0xC0;  // red
    }
    return file;
}

// A two-frame GIF (1 by 1 pixel), enough for an animation control.
const unsigned char kGif[] = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2E, 0x30, 0x03, 0x01, 0x00,
    0x00, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x4C, 0x01, 0x00, 0x3B,
};

const std::vector<unsigned char>& image306()
{
    // Built once and kept for the program's life, so the data pointer and size that TestModule
    // stores stay valid.
    static const std::vector<unsigned char> bits = makeBitmap(34, 15);
    return bits;
}

// Control 1007, hidden, is the area pages are created inside, and its 161 by 170 size is
// kPageTemplate's. 1027 is an auto check box, 1028 a plain one that does not toggle by itself,
// 1014 is disabled, and 1037's text names resource 306.
const ControlTemplate kEveryKindControls[] = {
    {1039, ControlKind::StaticText, 77, 3, 135, 15, "제목", SS_CENTER},
    {1037, ControlKind::ImageStatic, 194, 18, 19, 10, "306", SS_NOTIFY},
    {1027, ControlKind::CheckBox, 3, 34, 52, 17, "", BS_AUTOCHECKBOX | BS_PUSHLIKE},
    {1028, ControlKind::CheckBox, 3, 50, 52, 17, "", BS_CHECKBOX | BS_PUSHLIKE},
    {1007, ControlKind::GroupBox, 58, 32, 161, 170, "", WS_HIDDEN},
    {1000, ControlKind::PushButton, 164, 206, 26, 13, "OK", 0},
    {1014, ControlKind::PushButton, 191, 206, 26, 13, "Cancel", WS_DISABLED},
    {1021, ControlKind::Edit, 67, 50, 66, 12, "", ES_AUTOHSCROLL},
    {1029, ControlKind::Edit, 78, 83, 85, 13, "", ES_PASSWORD},
    {1025, ControlKind::ComboBox, 71, 48, 58, 60, "", CBS_DROPDOWN | WS_VSCROLL},
    {1030, ControlKind::ProgressBar, 5, 20, 100, 8, "", 0},
    {1008, ControlKind::Animation, 5, 5, 20, 10, "", 0},
    {1024, ControlKind::BrowserView, 1, 222, 220, 12, "", 0},
    {1019, ControlKind::StaticText, 5, 100, 40, 8, "상품명:", 0},
};
const DialogTemplate kEveryKindTemplate{kEveryKind, 0, 0, 222, 235, "", "굴림", 9, WS_POPUP, kEveryKindControls};

const ControlTemplate kCaptionedControls[] = {
    {1021, ControlKind::Edit, 67, 50, 66, 12, "", ES_AUTOHSCROLL},
    {-1, ControlKind::StaticText, 8, 52, 59, 8, "대표 이름(Alias) :", 0},
    {IDOK, ControlKind::PushButton, 17, 72, 45, 14, "확인", BS_DEFPUSHBUTTON},
    {IDCANCEL, ControlKind::PushButton, 80, 72, 45, 14, "취소", 0},
};
const DialogTemplate kCaptionedTemplate{kCaptioned, 0, 0, 143, 93, "지갑", "굴림", 9,
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kCaptionedControls};

const ControlTemplate kPageControls[] = {
    {10, ControlKind::PushButton, 5, 5, 40, 14, "Go", 0},
    {11, ControlKind::Edit, 5, 25, 60, 12, "", 0},
};
const DialogTemplate kPageTemplate{kPage, 0, 0, 161, 170, "", "굴림", 9, WS_CHILD, kPageControls};

const ControlTemplate kOtherControls[] = {
    {1, ControlKind::PushButton, 0, 0, 20, 10, "x", 0},
};
// Uses template id 900 again, with another size and a single button, so a test can tell which
// module a dialog's template came from.
const DialogTemplate kOtherTemplate{kEveryKind, 0, 0, 100, 40, "", "굴림", 9, WS_POPUP, kOtherControls};

}  // namespace

const ModuleResources& TestModule()
{
    static const std::array<ResourceBlob, 2> blobs{{
        {kImageId, ResourceKind::Bitmap, image306().data(), image306().size()},
        {kAnimationId, ResourceKind::Animation, kGif, sizeof kGif},
    }};
    static const std::array<const DialogTemplate*, 3> dialogs{&kEveryKindTemplate, &kCaptionedTemplate, &kPageTemplate};
    static const ModuleResources module{"fxtest.dll", blobs, dialogs};
    return module;
}

const ModuleResources& OtherModule()
{
    static const std::array<const DialogTemplate*, 1> dialogs{&kOtherTemplate};
    static const ModuleResources module{"other.dll", {}, dialogs};
    return module;
}

}  // namespace zantest
