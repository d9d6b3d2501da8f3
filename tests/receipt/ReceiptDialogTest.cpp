// The receipt dialog run modally as the cipher step runs it, answered
// through the automation seam.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "PersonInput.h"
#include "UiObserver.h"
#include "crypt/receipt/Receipt.h"
#include "crypt/receipt/ReceiptControls.h"
#include "crypt/receipt/ReceiptSamples.h"
#include "crypt/receipt/ReceiptTexts.h"
#include "crypt/res/ReceiptDialog.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"
#include "skin/SkinButton.h"
#include "zan/Records.h"
#include "zanres/CryptImages.h"

namespace zan::crypt::receipt {
namespace {

// A host area to lay the receipt over: a plain control of a small window.
constexpr int kHostDialog = 900;
// The receipt is placed over this control's window rect in PlacedOverTheHostArea.
constexpr int kHostArea = 901;
// One static text control at dialog units 10,20, sized 150 by 120, so the host area has a real
// size to cover.
constexpr fx::ControlTemplate kHostControls[] = {
    {kHostArea, fx::ControlKind::StaticText, 10, 20, 150, 120, "", fx::WS_CHILD},
};
constexpr fx::DialogTemplate kHostTemplate = {
    kHostDialog, 40, 30, 200, 180, "host", "굴림", 9, fx::WS_POPUP | fx::WS_CAPTION, kHostControls,
};
// Both the receipt and the host template are listed, so a Dialog can be created from either id
// while kModule is registered.
const fx::DialogTemplate* const kDialogs[] = {&res::kReceiptDialog, &kHostTemplate};
// The library's own pictures, drawn for the tests as for the library.
const fx::ModuleResources kModule{"receipt-tests", zanres::CryptImages(), kDialogs};

// Each test gets an application, a fresh session and kModule registered by the guard. Run records
// what the receipt dialog showed at the moment it opened.
class ReceiptDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A Qt application must exist before any widget is made.
        fx::EnsureApplication();
        ResetSession();
    }

    // Replaces the whole session so fields set by one case never show up in the next. The
    // requested price 1234567 with currency WON is what the amount row shows as "1,234,567원", and
    // price starts equal to it.
    void ResetSession()
    {
        session = std::make_unique<PaySession>();
        session->goodName = "사과";
        session->currency = "WON";
        session->requestedPrice = "1234567";
        session->price = session->requestedPrice;
    }

    // Runs the receipt, noting what the open dialog shows; `answer` ends it.
    int Run(std::function<void(Dialog&)> answer, Window* placeOver = nullptr, const char* plainData = "")
    {
        // The callback captures by reference, which holds because it runs inside ShowReceipt
        // below, while this call's locals are alive. Texts, rects and the window rect are taken
        // before answer runs, so closing the dialog cannot change them.
        observer.onDialog(ids::kDialog, [&](Dialog& dialog) {
            seen = Visible(dialog);
            rects.clear();
            for (const auto& [id, text] : seen)
                rects[id] = dialog.GetDlgItem(id)->GetRectInParent();
            windowRect = dialog.GetWindowRect();
            answer(dialog);
            // Stays false if the answer returned without stopping the dialog, or if an assertion
            // inside it returned early.
            endedByAnswer = !dialog.IsRunning();
        });
        // The receipt's result is what tests compare: 1 for OK and 0 for Cancel or Escape.
        return ShowReceipt(placeOver, *session, plainData);
    }

    // Shown labels and values with their texts.
    static std::map<int, std::string> Visible(Dialog& dialog)
    {
        std::map<int, std::string> shown;
        // Ids 1000 to 1024 cover every value and label id the tests expect. Absent or hidden
        // controls are skipped, so the map holds exactly the visible set, and shown controls with
        // empty text appear with "".
        for (int id = 1000; id <= 1024; ++id) {
            Window* control = dialog.GetDlgItem(id);
            if (control && control->IsShown())
                shown[id] = control->GetWindowText().str();
        }
        return shown;
    }

    // The common answer for tests that only inspect what the dialog showed.
    static void Ok(Dialog& dialog) { dialog.ClickDlgItem(ids::kOk); }

    fx::ModuleGuard guard{kModule};
    zantest::UiObserver observer;
    // Replaced again in SetUp through ResetSession.
    std::unique_ptr<PaySession> session = std::make_unique<PaySession>();
    std::map<int, std::string> seen;
    std::map<int, Rect> rects;
    // Compared with the host area's rect when the receipt is placed over it.
    Rect windowRect;
    bool endedByAnswer = false;
};

// Every answer must end the dialog. OK yields 1, while Cancel and Escape both yield 0.
TEST_F(ReceiptDialogTest, OkConfirmsCancelAndEscapeWithdraw)
{
    const struct {
        const char* name;
        std::function<void(Dialog&)> answer;
        int expected;
    } cases[] = {
        {"OK", Ok, 1},
        {"Cancel", [](Dialog& d) { d.ClickDlgItem(ids::kCancel); }, 0},
        {"Escape", [](Dialog& d) { PressEscape(d); }, 0},
    };
    for (const auto& c : cases) {
        // The session is not reset between cases, so payMethod is set again each time.
        session->payMethod = "Card";
        endedByAnswer = false;
        EXPECT_EQ(Run(c.answer), c.expected) << c.name;
        EXPECT_TRUE(endedByAnswer) << c.name << " did not end the receipt";
    }
    // Checked after all three cases, so any window left by one answer fails the test.
    EXPECT_EQ(Window::LiveCount(), 0) << "every receipt window is gone once it has answered";
}

// OK and Cancel are owner-drawn push buttons: the image under the mouse, and
// up again once clicked (a check box would stay down after its click).
TEST_F(ReceiptDialogTest, ButtonsShowHoverAndComeUpAfterAClick)
{
    // Runs once for each button being clicked, and both buttons' hover images are checked on every
    // run.
    for (int clicked : {ids::kOk, ids::kCancel}) {
        SCOPED_TRACE(clicked);
        struct Seen {
            zan::skin::SkinButton::Shown atRest, hovered, left, afterClick;
            bool checkBox;
            int check;
        };
        std::map<int, Seen> seenOf;
        session->payMethod = "Card";
        int result = Run([&](Dialog& dialog) {
            for (int id : {ids::kOk, ids::kCancel}) {
                auto* button = dynamic_cast<zan::skin::SkinButton*>(dialog.GetDlgItem(id));
                // A failed ASSERT here returns only from the lambda, leaving the dialog open and
                // endedByAnswer false.
                ASSERT_NE(button, nullptr) << id;
                Seen& seen = seenOf[id];
                seen.checkBox = button->IsCheckBox();
                seen.atRest = button->ShownImage();
                MouseEnter(*button);
                seen.hovered = button->ShownImage();
                MouseLeave(*button);
                seen.left = button->ShownImage();
            }
            auto* button = dynamic_cast<zan::skin::SkinButton*>(dialog.GetDlgItem(clicked));
            // The click ends the receipt. The leave that follows moves the pointer off, so Out
            // then shows the button came back up rather than staying pressed.
            MouseClick(*button);
            MouseLeave(*button);
            seenOf[clicked].afterClick = button->ShownImage();
            seenOf[clicked].check = button->GetCheck();
        });
        EXPECT_EQ(result, clicked == ids::kOk ? 1 : 0);
        EXPECT_TRUE(endedByAnswer);
        using Shown = zan::skin::SkinButton::Shown;
        for (int id : {ids::kOk, ids::kCancel}) {
            EXPECT_FALSE(seenOf[id].checkBox) << id;
            EXPECT_EQ(seenOf[id].atRest, Shown::Out) << id;
            EXPECT_EQ(seenOf[id].hovered, Shown::In) << id;
            EXPECT_EQ(seenOf[id].left, Shown::Out) << id;
        }
        EXPECT_EQ(seenOf[clicked].afterClick, Shown::Out) << "released after the click";
        // A check of 0 means the click did not latch the button the way a check box would.
        EXPECT_EQ(seenOf[clicked].check, 0);
    }
}

// Each case fills a fresh session and compares the full map of visible texts, so an extra or
// missing control fails as well as a wrong text.
TEST_F(ReceiptDialogTest, ShownTextsPerLayout)
{
    using Texts = std::map<int, std::string>;
    const struct {
        const char* name;
        std::function<void(PaySession&)> fill;
        const char* plainData;
        Texts expected;
    } cases[] = {
        {"card with points paying part",
         [](PaySession& s) {
             s.payMethod = "Card";
             s.price = "5000";
             s.cardCode = "99";
             s.cardNumber = "1234567812345678";
             s.cardExpiryYear = "05";
             s.cardExpiryMonth = "12";
             s.cardQuota = "00";
             // Paying part with points adds the composite row, here "신용카드 5,000원 OCB 1,000원" from
             // price and ocbPointAmount. Card code 99 reads 기타카드, 05/12 reads "2005년 12월", and
             // quota 00 reads 일시불.
             s.ocbPayOption = "OCBpay";
             s.ocbPointAmount = "1000";
             s.ocbCardNumber = "9430123412341234";
         },
         "",
         {{1019, "상품명:"}, {1000, "사과"}, {1020, "지불요청금액:"}, {1001, "1,234,567원"},
          {1021, "지불방법:"}, {1002, "신용카드"}, {1018, "복합 지불:"}, {1017, "신용카드 5,000원 OCB 1,000원"},
          {1011, "신용카드 종류:"}, {1003, "기타카드"}, {1012, "신용카드 번호:"}, {1004, "1234-5678-XXXX-XXXX"},
          {1013, "유효기간:"}, {1005, "2005년 12월"}, {1014, "할부구분:"}, {1006, "일시불"},
          {1016, "OCB 카드번호:"}, {1008, "9430-1234-XXXX-XXXX"}}},
        {"card with points accumulated",
         [](PaySession& s) {
             s.payMethod = "Card";
             // Accumulating points shows row 1015 instead of the composite row. The card rows
             // still show, empty, because no card fields are set.
             s.ocbPayOption = "OCBplus";
         },
         "",
         {{1019, "상품명:"}, {1000, "사과"}, {1020, "지불요청금액:"}, {1001, "1,234,567원"},
          {1021, "지불방법:"}, {1002, "신용카드"}, {1011, "신용카드 종류:"}, {1003, ""},
          {1012, "신용카드 번호:"}, {1004, ""}, {1013, "유효기간:"}, {1005, ""}, {1014, "할부구분:"}, {1006, ""},
          {1015, "OCB 포인트적립:"}, {1007, "OK Cashbag"}, {1016, "OCB 카드번호:"}, {1008, ""}}},
        {"account transfer with its notes",
         [](PaySession& s) {
             s.payMethod = "Account";
             s.requestBankCode = "국민은행,04:신한은행,88";
             s.resultBankCode = "04";
             s.accountNumber = "1234567890";
         },
         "",
         {{1019, "상품명:"}, {1000, "사과"}, {1020, "지불요청금액:"}, {1001, "1,234,567원"},
          {1021, "지불방법:"}, {1002, "계좌이체"}, {1011, "은행 종류 :"}, {1003, "국민은행"},
          {1012, "계좌 번호:"}, {1004, "XXXXX-67890"}, {1009, "※ 성공적인 지불 영수증이 출력되지 않으면 "},
          {1010, "은행 계좌를 확인하시고 벨모르"}, {1024, "(02-000-0000)로 문의 바랍니다."}}},
        {"Netimoney",
         [](PaySession& s) {
             s.payMethod = "ZANcard";
             // Kind 00 shows a composite row built from plainData: price2 as money and price1 as
             // points.
             s.cyberMoneyKind = "00";
             s.prepaidCardNumber = "1111222233334444";
         },
         "price1=1500&price2=1233067",
         {{1019, "상품명:"}, {1000, "사과"}, {1020, "지불요청금액:"}, {1001, "1,234,567원"},
          {1021, "지불방법:"}, {1002, "네티머니"}, {1018, "복합 지불:"},
          {1017, "네티머니 1,233,067 원\n포인트    1,500 point"}, {1012, "네티머니 번호:"},
          {1004, "1111-2222-XXXX-XXXX"}}},
        {"mobile phone",
         [](PaySession& s) { s.payMethod = "HPP"; },
         "hnumber=01012345678&authnumber=4321",
         {{1019, "상품명:"}, {1000, "사과"}, {1020, "지불요청금액:"}, {1001, "1,234,567원"},
          {1021, "지불방법:"}, {1002, "핸드폰 지불"}, {1012, "핸드폰 번호:"}, {1004, "010-1234-5678"},
          {1013, "승인번호:"}, {1005, "4321"}}},
        {"Mondex: goods, amount and an empty method",
         [](PaySession& s) { s.payMethod = "MDX"; },
         "",
         {{1019, "상품명:"}, {1000, "사과"}, {1020, "지불요청금액:"}, {1001, "1,234,567원"},
          {1021, "지불방법:"}, {1002, ""}}},
    };
    for (const auto& c : cases) {
        // Each case starts from a clean session before its own fields are filled.
        ResetSession();
        c.fill(*session);
        ASSERT_EQ(Run(Ok, nullptr, c.plainData), 1) << c.name;
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

TEST_F(ReceiptDialogTest, RowsMoveUnderTheFirstThree)
{
    // Where the goods row stands in the template, in pixels.
    int templateTop = 0, pitch = 0;
    session->payMethod = "MDX";
    // MapDialogRect is called on d, so the template rows are converted to pixels while the receipt
    // is open. The pitch is the distance from the goods label's top to the amount label's top.
    Run([&](Dialog& d) {
        const fx::ControlTemplate* goods = nullptr;
        const fx::ControlTemplate* amount = nullptr;
        for (const auto& row : res::kReceiptDialog.controls) {
            if (row.id == ids::kGoodsLabel)
                goods = &row;
            if (row.id == ids::kAmountLabel)
                amount = &row;
        }
        templateTop = d.MapDialogRect(goods->x, goods->y, goods->cx, goods->cy).top;
        pitch = d.MapDialogRect(amount->x, amount->y, amount->cx, amount->cy).top - templateTop;
        d.ClickDlgItem(ids::kOk);
    });
    // With a zero pitch every row would share one top, and the checks below would prove nothing
    // about order.
    ASSERT_GT(pitch, 0);

    // shift is how far the goods row moves below its template top. The labels follow top to
    // bottom, and the doubleRow label's value takes two pitches.
    const struct {
        const char* method;
        const char* kind;         // cyber-money kind
        const char* pointOption;  // how points join a card payment
        int shift;
        std::vector<int> labels;  // top to bottom below goods
        int doubleRow;            // the label whose value takes two rows, or 0
    } cases[] = {
        {"Card", "", "", 25, {1020, 1021, 1011, 1012, 1013, 1014}, 0},
        {"Card", "", "OCBpay", 25, {1020, 1021, 1018, 1011, 1012, 1013, 1014, 1016}, 1018},
        {"VCard", "", "", 25, {1020, 1021, 1011, 1014}, 0},
        {"ZANcard", "00", "", 25, {1020, 1021, 1018, 1012}, 1018},
        {"ZANcard", "40", "", 25, {1020, 1021, 1012}, 0},
        {"OCBPoint", "", "", 30, {1020, 1021, 1012}, 0},
        {"Nemo", "", "", 30, {1020, 1021, 1012}, 0},
        {"HPP", "", "", 32, {1020, 1021, 1012, 1013}, 0},
    };
    for (const auto& c : cases) {
        session->payMethod = c.method;
        // Kind and point option are set to "" explicitly, since the session carries over from the
        // previous case.
        session->cyberMoneyKind = c.kind;
        session->ocbPayOption = c.pointOption;
        ASSERT_EQ(Run(Ok), 1);
        SCOPED_TRACE(std::string(c.method) + c.kind + c.pointOption);
        EXPECT_EQ(rects[ids::kGoodsLabel].top, templateTop + c.shift);
        int expectedTop = templateTop + c.shift;
        int previous = ids::kGoodsLabel;
        for (int label : c.labels) {
            // For Card with OCBpay: 1020 sits at top+25+pitch, 1021 at +2 pitches, 1018 at +3, and
            // 1011 at +5 because 1018's row is double.
            expectedTop += previous == c.doubleRow ? 2 * pitch : pitch;
            EXPECT_EQ(rects[label].top, expectedTop) << "label " << label;
            previous = label;
        }
        if (c.doubleRow) {
            // The composite value spans two rows, so it is twice as tall as the single-row card
            // number value.
            EXPECT_EQ(rects[ids::kComposite].height(), 2 * rects[ids::kCardNumber].height());
        }
    }
}

TEST_F(ReceiptDialogTest, PlacedOverTheHostArea)
{
    // The host is created outside Run, so it stays open while the receipt shows and is destroyed
    // explicitly at the end.
    Dialog host(kHostDialog);
    ASSERT_TRUE(host.Create());
    Window* area = host.GetDlgItem(kHostArea);
    ASSERT_NE(area, nullptr);
    const Rect hostRect = area->GetWindowRect();
    ASSERT_GT(hostRect.width(), 4);

    session->payMethod = "Card";
    ASSERT_EQ(Run(Ok, area), 1);
    // The receipt keeps the area's left, sits 2 px lower, is 4 px narrower and 23 px taller. A 300
    // by 240 area gives a 296 by 263 window.
    EXPECT_EQ(windowRect.left, hostRect.left);
    EXPECT_EQ(windowRect.top, hostRect.top + 2);
    EXPECT_EQ(windowRect.width(), hostRect.width() - 4);
    EXPECT_EQ(windowRect.height(), hostRect.height() + 23);
    host.DestroyWindow();
}

TEST_F(ReceiptDialogTest, GalleryDrawsEveryLayout)
{
    // The samples reach every set of rows, the card's three point modes included.
    std::set<std::pair<int, int>> layouts;
    // ocbMode counts only for kCardLayout, so other layouts collapse to mode 0. The samples must
    // give exactly these eleven pairs, no more and no fewer.
    for (const ReceiptSample& sample : ReceiptSamples()) {
        auto payment = std::make_unique<PaySession>();
        sample.fill(*payment);
        const ReceiptTexts texts = DeriveReceiptTexts(*payment, sample.plainData);
        layouts.insert({texts.layout, texts.layout == kCardLayout ? texts.ocbMode : 0});
    }
    const std::set<std::pair<int, int>> every{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {3, 0},
                                              {4, 0}, {5, 0}, {7, 0}, {10, 0}, {12, 0}};
    EXPECT_EQ(layouts, every);

    std::string pattern = (std::filesystem::temp_directory_path() / "receipt-gallery-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then names the directory it created.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir(pattern);
    // One image is expected per sample, and each is written under that sample's file name.
    EXPECT_EQ(RenderGallery(dir.c_str()), int(ReceiptSamples().size()));
    for (const ReceiptSample& sample : ReceiptSamples()) {
        std::ifstream file(dir / sample.file, std::ios::binary);
        char signature[8] = {};
        file.read(signature, sizeof signature);
        // A PNG file begins with one byte followed by "PNG", so bytes 1 to 3 are compared.
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << sample.file;
    }
    // Both a null folder and a folder that does not exist write nothing and return 0.
    EXPECT_EQ(RenderGallery(nullptr), 0);
    EXPECT_EQ(RenderGallery((dir / "missing").c_str()), 0) << "nothing written into a folder that is not there";
    EXPECT_EQ(Window::LiveCount(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zan::crypt::receipt
