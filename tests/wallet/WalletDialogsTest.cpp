// The checks of the wallet dialogs, run inside real wallet operations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedPerson.h"
#include "TempMachineRoot.h"
#include "WalletFixture.h"
#include "WalletLibrary.h"
#include "crypt/cipher/KeyText.h"
#include "toolkit/ZANcrypto.h"
#include "crypt/res/WalletDialogs.h"
#include "fx/Files.h"
#include "fx/Profile.h"
#include "fx/ui/ComboBox.h"
#include "fx/ui/Window.h"

using namespace zantest;
using namespace zan::crypt::wallet::res;
using P = ScriptedPerson;

namespace {

// The expected box texts, compared whole with what the boxes showed: a bad length or mismatch, a
// broken rule, a password that is no key text, and a wrong password.
const char* kLengthMessage = "Wallet Password를 정확히 입력하시기 바랍니다.\n\nPassword는 4 ~ 20자리입니다.";
const char* kRuleMessage = "Wallet Password를 정확히 입력하시기 바랍니다.\n\n(Wallet Password는 영숫자 조합해서 4~20 자리 입니다.)";
const char* kKeyTextMessage =
    "Wallet Password를 정확히 입력하시기 바랍니다.\n\n(Wallet Password에는 영문자, 숫자, \"+\", \"/\"만 사용하실 수 있습니다.)";
const char* kWrongPassword = "Wallet Password가 틀립니다.다시 입력하시기 바랍니다.";

class WalletDialogs : public WalletLibraryTest {
protected:
    // Fills both fields of the password-set dialog and presses OK.
    static P::Act SetPassword(const char* password, const char* confirmation)
    {
        return P::type({{IDC_PASSWORD, password}, {IDC_CONFIRMATION, confirmation}}, IDC_OK);
    }
    // Saves the buyer under `alias` in one run. The password-set step is scripted only while the
    // session has no wallet key text, that is, on the first save into a new wallet. The trailing
    // answerBox takes the box shown after the save.
    void Save(const char* alias)
    {
        P person;
        if (session->walletKeyText.IsEmpty())
            person.onDialog(IDD_PASSWORD_SET, SetPassword("kq7z", "kq7z"));
        person.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, alias}}, IDC_OK)).answerBox();
        // A result of 1 marks a finished operation; ASSERT stops the test here if the save or the
        // script went wrong.
        ASSERT_EQ(Run(walletop::SaveToWallet), 1);
        ASSERT_TRUE(person.problems().empty());
    }
    // The alias list as the choice dialog shows it, and what is selected.
    std::pair<std::vector<std::string>, std::string> ChoiceShown(int click = IDC_CANCEL)
    {
        std::vector<std::string> items;
        std::string selected = "<none>";
        P person;
        // Reads the combo box before clicking, so the items and the selection are those the dialog
        // showed when it opened.
        person.onDialog(IDD_ALIAS_CHOICE, [&](Dialog& d) {
            fx::ComboBox list(d.GetDlgItem(IDC_ALIAS_LIST));
            for (int i = 0; i < list.GetCount(); ++i)
                items.push_back(list.GetLBText(i).str());
            if (list.GetCurSel() >= 0)
                selected = list.GetLBText(list.GetCurSel()).str();
            d.ClickDlgItem(click);
        });
        // The load's result is kept for tests that click OK, such as the one where nothing is
        // selected.
        lastResult = Run(walletop::LoadFromWallet);
        EXPECT_TRUE(person.problems().empty());
        return {items, selected};
    }

    // -1 until ChoiceShown has run.
    int lastResult = -1;
};

}  // namespace

TEST_F(WalletDialogs, PasswordSetRefusesWithItsMessagesAndKeepsTheFields)
{
    struct Case {
        const char* password;
        const char* confirmation;
        std::string message;
    } refused[] = {
        {"k7z", "k7z", kLengthMessage},
        {"Kq7z", "kq7z", kLengthMessage},
        {"a1p3j5v5v2o3u7y0l1x2k", "a1p3j5v5v2o3u7y0l1x2k", kLengthMessage},
        {"kqxz", "kqxz", kRuleMessage},
        {"a12345", "a12345", kRuleMessage},
        {"aaaaa1", "aaaaa1", kRuleMessage},
        // Allowed by the rule, yet the key would not be the whole password:
        // "-" ends the key text (here before any key byte), "!" gives none.
        {"kq7z!", "kq7z!", kKeyTextMessage},
        {"ab-c12", "ab-c12", kKeyTextMessage},
        {"-9z8y7", "-9z8y7", kKeyTextMessage},
        {"kq7z 9w", "kq7z 9w", kKeyTextMessage},
    };
    // One person holds the whole script. Each refused entry is one dialog step followed by one box
    // answer, and a last dialog step reads the fields before entering an accepted password.
    P person;
    std::vector<std::string> keptPassword;
    for (const Case& c : refused) {
        person.onDialog(IDD_PASSWORD_SET, SetPassword(c.password, c.confirmation)).answerBox();
    }
    // Runs on the dialog shown after the last refusal, so it sees what that refusal left in the
    // fields.
    person.onDialog(IDD_PASSWORD_SET, [&](Dialog& d) {
        keptPassword.push_back(d.GetDlgItemText(IDC_PASSWORD).str());
        keptPassword.push_back(d.GetDlgItemText(IDC_CONFIRMATION).str());
        SetPassword("a1p3j5v5v2o3u7y0l1x2", "a1p3j5v5v2o3u7y0l1x2")(d);
    });
    // Cancelling the alias dialog makes the save return 0, yet the wallet already exists by then,
    // as the last checks show.
    person.onDialog(IDD_ALIAS_INPUT, P::click(IDC_CANCEL));
    EXPECT_EQ(Run(walletop::SaveToWallet), 0);
    EXPECT_TRUE(person.problems().empty());
    std::vector<std::string> expected;
    for (const Case& c : refused)
        expected.push_back(c.message);
    EXPECT_EQ(person.boxTexts(), expected);
    // Boxes 0, 3 and 6 are the first length, rule and key-text refusals; of these, only the length
    // box has no stop icon.
    EXPECT_EQ(person.boxes()[0].style, fx::MB_OK);
    EXPECT_EQ(person.boxes()[3].style, fx::MB_OK | fx::MB_ICONSTOP);
    EXPECT_EQ(person.boxes()[6].style, fx::MB_OK | fx::MB_ICONSTOP);
    // A refused entry stays in the fields.
    EXPECT_EQ(keptPassword, (std::vector<std::string>{"kq7z 9w", "kq7z 9w"}));
    // The wallet was made with the accepted password before the alias was asked.
    EXPECT_EQ(session->walletPassword, CString("a1p3j5v5v2o3u7y0l1x2"));
    // The check file lies in the wallet folder, named after the owner with ".rnd".
    EXPECT_TRUE(fx::FileExists((WalletDirectory() + "/" + fx::WalletOwnerName().c_str() + ".rnd").c_str()));
}

// A wallet locked before new passwords were checked against the key text:
// its check file still decides, so it opens as it did, and a change of its
// password takes only a password that keys in full.
TEST_F(WalletDialogs, AWalletUnderAWeakPasswordOpensAndChangesOnlyToASoundOne)
{
    std::string owner = fx::WalletOwnerName().str();
    ASSERT_TRUE(fx::CreateDirectories(WalletDirectory().c_str()));
    ASSERT_EQ(zc_setup(), 1);  // SEED for this test's own encryption
    CString walletKey, line;
    zan::crypt::cipher::NewKeyText(walletKey);
    // Writes the check file by hand: a fixed prefix plus a fresh wallet key text, encrypted under
    // a password the key-text test would now refuse. The entry dialog has to take it by this file
    // alone.
    ASSERT_EQ(zan::crypt::cipher::EncryptWithKeyText("ab-c12", CString("ZANvel_40") + walletKey, line), 1);
    ASSERT_FALSE(line.IsEmpty());
    ASSERT_TRUE(fx::WriteFileAtomically((WalletDirectory() + "/" + owner + ".rnd").c_str(), line.view()));

    P person;
    // The old password is entered with Change. The set dialog then refuses "ab-c12" and "-9z8y7"
    // with the key-text message before it takes "m4ple9", and the save goes on to the alias
    // dialog.
    person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "ab-c12"}}, IDC_CHANGE))
        .onDialog(IDD_PASSWORD_SET, SetPassword("ab-c12", "ab-c12"))
        .answerBox()
        .onDialog(IDD_PASSWORD_SET, SetPassword("-9z8y7", "-9z8y7"))
        .answerBox()
        .onDialog(IDD_PASSWORD_SET, SetPassword("m4ple9", "m4ple9"))
        .onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "Home"}}, IDC_OK))
        .answerBox();
    // A marker value, so that after the later load it shows the record saved here came back.
    buyer.buyerName = "kept";
    ASSERT_EQ(Run(walletop::SaveToWallet), 1);
    EXPECT_TRUE(person.problems().empty());
    EXPECT_EQ(person.boxTexts()[0], kKeyTextMessage);
    EXPECT_EQ(person.boxTexts()[1], kKeyTextMessage);
    // The change keeps the same wallet key text in the session, so details stored under it remain
    // readable.
    EXPECT_EQ(session->walletKeyText, walletKey) << "the wallet key text stays";

    // Now only the new password opens it; "-" (the all-zero key) no longer does.
    NewPayment();
    P again;
    // Each wrong entry gets one box answer; the third entry opens the wallet, and the alias choice
    // follows.
    again.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "-"}}, IDC_OK))
        .answerBox()
        .onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "ab-c12"}}, IDC_OK))
        .answerBox()
        .onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "m4ple9"}}, IDC_OK))
        .onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "Home", IDC_OK));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
    EXPECT_TRUE(again.problems().empty());
    EXPECT_EQ(again.boxTexts(), (std::vector<std::string>{kWrongPassword, kWrongPassword}));
    EXPECT_EQ(buyer.buyerName, CString("kept"));
}

TEST_F(WalletDialogs, AliasInputRefusesWhatTheFileCannotHold)
{
    struct Case {
        std::string alias;
        bool accepted;
    } cases[] = {
        {"", false}, {"a]b", false}, {" 집", false}, {"집 ", false}, {"\"내 정보1\"", false},
        {"a^^b", false}, {std::string(260, 'x'), false}, {"내 정보1", true},
    };
    // The password is set once, then each case has one alias-dialog step with one box answer. Only
    // the last case is accepted, and its box is the saved message.
    P person;
    person.onDialog(IDD_PASSWORD_SET, SetPassword("kq7z", "kq7z"));
    int refusals = 0;
    for (const Case& c : cases) {
        person.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, c.alias}}, IDC_OK)).answerBox();
        refusals += !c.accepted;
    }
    EXPECT_EQ(Run(walletop::SaveToWallet), 1);
    EXPECT_TRUE(person.problems().empty());
    auto boxes = person.boxTexts();
    // One box per refusal, plus the saved message at the end.
    ASSERT_EQ(boxes.size(), size_t(refusals + 1));
    // The empty alias has its own message; the other refusals are checked only to mention the
    // alias field.
    EXPECT_EQ(boxes[0], "\"대표이름(Alias)\"을 입력하시기 바랍니다.");
    for (int i = 1; i < refusals; ++i)
        EXPECT_NE(boxes[size_t(i)].find("대표이름(Alias)"), std::string::npos) << boxes[size_t(i)];
    EXPECT_EQ(List("count"), "1");
    EXPECT_EQ(List("1"), "내 정보1");
    // Nothing refused reached the file.
    EXPECT_EQ(fx::ProfileSectionNames(UserInfo().c_str()).size(), 2u);
}

TEST_F(WalletDialogs, TakenAliasNoAsksAgainYesOverwritesInPlace)
{
    Save("one");
    Save("two");
    Save("three");
    // Changed after the three saves, so that loading "two" later shows whether the overwrite wrote
    // this name.
    buyer.buyerName = "new name";
    {
        P person;
        // No to the overwrite question brings the alias dialog back. "TWO" matches "two"
        // regardless of case, so the question comes again; Yes overwrites, and the last answer
        // takes the saved message.
        person.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "two"}}, IDC_OK))
            .answerBox(fx::IDNO)
            .onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "TWO"}}, IDC_OK))  // the same details, by case
            .answerBox(fx::IDYES)
            .answerBox();
        EXPECT_EQ(Run(walletop::SaveToWallet), 1);
        EXPECT_TRUE(person.problems().empty());
        EXPECT_EQ(person.boxes()[0].style, fx::MB_YESNO | fx::MB_ICONQUESTION);
    }
    // The overwrite keeps three entries with "two" in its place, while current records the
    // spelling that was typed.
    EXPECT_EQ(List("count"), "3");
    EXPECT_EQ(List("1"), "one");
    EXPECT_EQ(List("2"), "two");
    EXPECT_EQ(List("3"), "three");
    EXPECT_EQ(List("current"), "TWO");

    buyer = BuyerInfo{};
    P person;
    // Choosing "two" loads the overwritten details.
    person.onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "two", IDC_OK));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
    EXPECT_EQ(buyer.buyerName, CString("new name"));
}

TEST_F(WalletDialogs, AliasListShowsStoredAliasesAndSelectsCurrent)
{
    // The first save makes the wallet and puts its key text in the session, so the loads below
    // need no password step.
    Save("Home");
    struct Case {
        const char* list;
        std::vector<std::string> items;
        std::string selected;
    } cases[] = {
        {"[LIST]\ncount=3\n1=Home\n3=Work\ncurrent=work\n", {"Home", "Work"}, "Work"},
        {"[LIST]\ncount=2\n1=Home\n2=Work\ncurrent=Gone\n", {"Home", "Work"}, "<none>"},
        {"[LIST]\ncount=2\n1=Home\n2=Work\n", {"Home", "Work"}, "<none>"},
        {"[LIST]\ncount=2\n1=Home\n2=Multi^^line\ncurrent=Multi^^line\n", {"Home", "Multi\nline"}, "Multi\nline"},
    };
    for (const Case& c : cases) {
        // The list section is replaced by hand to show how the choice dialog reads it. Missing
        // numbered keys are skipped, current matches regardless of case, a current that is not in
        // the list selects nothing, and "^^" turns back into a line feed.
        ASSERT_TRUE(fx::WriteFileAtomically(UserInfo().c_str(), c.list));
        auto [items, selected] = ChoiceShown();
        EXPECT_EQ(items, c.items) << c.list;
        EXPECT_EQ(selected, c.selected) << c.list;
    }
}

TEST_F(WalletDialogs, ChoiceWithNothingSelectedEndsAsCancelled)
{
    Save("Home");
    // A list with no current entry leaves the choice unselected.
    ASSERT_TRUE(fx::WriteFileAtomically(UserInfo().c_str(), "[LIST]\ncount=1\n1=Home\n"));
    buyer = BuyerInfo{};
    // OK with nothing selected returns 0 and leaves the buyer's alias empty.
    auto [items, selected] = ChoiceShown(IDC_OK);
    EXPECT_EQ(items, std::vector<std::string>{"Home"});
    EXPECT_EQ(selected, "<none>");
    EXPECT_EQ(lastResult, 0);
    EXPECT_TRUE(buyer.alias.IsEmpty());
}

TEST_F(WalletDialogs, ValueTooLongToReadBackIsRefusedBeforeAnythingIsWritten)
{
    Save("Home");
    // Read beforehand to show that the refused save leaves the file byte for byte the same.
    std::string before = *fx::ReadFile(UserInfo().c_str());
    buyer.recvAddr = std::string(176, 'x').c_str();  // its stored line would pass 259 bytes
    P person;
    person.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "Long"}}, IDC_OK)).answerBox();
    // The refusal returns 0, with exactly one box that names the receiver's address.
    EXPECT_EQ(Run(walletop::SaveToWallet), 0);
    ASSERT_EQ(person.boxTexts().size(), 1u);
    EXPECT_NE(person.boxTexts()[0].find("수취인 주소"), std::string::npos);
    EXPECT_EQ(*fx::ReadFile(UserInfo().c_str()), before);

    buyer.recvAddr = std::string(175, 'x').c_str();  // the longest that reads back
    P again;
    again.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "Long"}}, IDC_OK)).answerBox();
    EXPECT_EQ(Run(walletop::SaveToWallet), 1);
    // Clearing the buyer shows the 175-byte address really comes back from the file.
    buyer = BuyerInfo{};
    P load;
    load.onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "Long", IDC_OK));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
    EXPECT_EQ(buyer.recvAddr, CString(std::string(175, 'x').c_str()));
}

TEST_F(WalletDialogs, DialogsShowTheOwnerAndTheirTemplateTexts)
{
    std::string owner, caption;
    P person;
    // Reads the owner field and the caption, then cancels, so the save ends with 0.
    person.onDialog(IDD_PASSWORD_SET, [&](Dialog& d) {
        owner = d.GetDlgItemText(IDC_OWNER).str();
        caption = d.GetWindowText().str();
        d.ClickDlgItem(IDC_CANCEL);
    });
    EXPECT_EQ(Run(walletop::SaveToWallet), 0);
    EXPECT_EQ(owner, fx::WalletOwnerName().str());
    EXPECT_EQ(caption, "ZANvel전자지갑 - Wallet Password");
}
