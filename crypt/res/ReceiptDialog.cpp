/*
 * Lays out the receipt dialog as one constant table: a popup with no caption, labels in a left
 * column at x 8, values in a column at x 66, three note lines, a separator image and two
 * owner-drawn buttons at the foot. Every value static carries empty text here, so what it shows
 * has to be set through its id from ReceiptControls.h after the dialog is created. The template
 * holds positions and styles only.
 */
#include "crypt/res/ReceiptDialog.h"

#include "crypt/receipt/ReceiptControls.h"

namespace zan::crypt::receipt::res {

namespace {
using fx::ControlKind;
using fx::ControlTemplate;
using namespace fx;
using namespace zan::crypt::receipt::ids;

// No caption: the background image is the whole face of the receipt.
constexpr unsigned kDialogStyle = WS_POPUP;
// Controls with this style are visible from creation: the first three rows, the separator image
// and, through kImageButton, both buttons.
constexpr unsigned kChild = WS_CHILD | WS_VISIBLE;
// Rows other than goods, amount and method start hidden; the layout of the
// method shows the ones it needs and moves them up under the first three.
constexpr unsigned kRow = WS_CHILD | WS_HIDDEN;
// BS_OWNERDRAW leaves the buttons' faces to the dialog's drawing code, which is why their text is
// empty; WS_TABSTOP keeps them reachable from the keyboard.
constexpr unsigned kImageButton = kChild | WS_TABSTOP | BS_OWNERDRAW;

// Labels on the left, values after them; one row every 12 units.
constexpr int kLabelX = 8, kLabelW = 56;
// The value column starts 2 units after the labels end (8 + 56 = 64) and ends at 154, inside the
// dialog's width of 158.
constexpr int kValueX = 66, kValueW = 88;
// A height of 9 in a pitch of 12 leaves 3 units between rows, so the rows run at y 12, 24, up to
// 120.
constexpr int kRowH = 9;

// Each row is a label followed by its value at the same y. The notes step by 10 rather than 12 and
// span the full width, and the separator and buttons sit below them.
constexpr ControlTemplate kControls[] = {
    {kGoodsLabel, ControlKind::StaticText, kLabelX, 12, kLabelW, kRowH, "상품명:", kChild},
    {kGoods, ControlKind::StaticText, kValueX, 12, kValueW, kRowH, "", kChild},
    {kAmountLabel, ControlKind::StaticText, kLabelX, 24, kLabelW, kRowH, "지불요청금액:", kChild},
    {kAmount, ControlKind::StaticText, kValueX, 24, kValueW, kRowH, "", kChild},
    {kMethodLabel, ControlKind::StaticText, kLabelX, 36, kLabelW, kRowH, "지불방법:", kChild},
    {kMethod, ControlKind::StaticText, kValueX, 36, kValueW, kRowH, "", kChild},
    {kCompositeLabel, ControlKind::StaticText, kLabelX, 48, kLabelW, kRowH, "복합 지불:", kRow},
    {kComposite, ControlKind::StaticText, kValueX, 48, kValueW, kRowH, "", kRow},
    {kCardKindLabel, ControlKind::StaticText, kLabelX, 60, kLabelW, kRowH, "신용카드 종류:", kRow},
    {kCardKind, ControlKind::StaticText, kValueX, 60, kValueW, kRowH, "", kRow},
    {kCardNumberLabel, ControlKind::StaticText, kLabelX, 72, kLabelW, kRowH, "신용카드 번호:", kRow},
    {kCardNumber, ControlKind::StaticText, kValueX, 72, kValueW, kRowH, "", kRow},
    {kExpiryLabel, ControlKind::StaticText, kLabelX, 84, kLabelW, kRowH, "유효기간:", kRow},
    {kExpiry, ControlKind::StaticText, kValueX, 84, kValueW, kRowH, "", kRow},
    {kInstalmentLabel, ControlKind::StaticText, kLabelX, 96, kLabelW, kRowH, "할부구분:", kRow},
    {kInstalment, ControlKind::StaticText, kValueX, 96, kValueW, kRowH, "", kRow},
    {kOcbAccumulateLabel, ControlKind::StaticText, kLabelX, 108, kLabelW, kRowH, "OCB 포인트적립:", kRow},
    {kOcbAccumulate, ControlKind::StaticText, kValueX, 108, kValueW, kRowH, "", kRow},
    {kOcbNumberLabel, ControlKind::StaticText, kLabelX, 120, kLabelW, kRowH, "OCB 카드번호:", kRow},
    {kOcbNumber, ControlKind::StaticText, kValueX, 120, kValueW, kRowH, "", kRow},
    {kNote1, ControlKind::StaticText, kLabelX, 128, 146, kRowH, "※ 성공적인 지불 영수증이 출력되지 않으면 ", kRow},
    {kNote2, ControlKind::StaticText, kLabelX + 8, 138, 138, kRowH, "은행 계좌를 확인하시고 벨모르", kRow},
    {kNote3, ControlKind::StaticText, kLabelX + 8, 148, 138, kRowH, "(02-000-0000)로 문의 바랍니다.", kRow},
    {kSeparatorImage, ControlKind::ImageStatic, 6, 160, 146, 4, "142", kChild},
    {kOk, ControlKind::PushButton, 56, 168, 21, 11, "", kImageButton},
    {kCancel, ControlKind::PushButton, 81, 168, 21, 11, "", kImageButton},
};
}  // namespace

// The dialog is 158 by 185 units at the origin, has an empty caption and uses the 9-point 굴림 face,
// with kControls as its controls.
const fx::DialogTemplate kReceiptDialog = {
    kDialog, 0, 0, 158, 185, "", "굴림", 9, kDialogStyle, kControls,
};

}  // namespace zan::crypt::receipt::res
