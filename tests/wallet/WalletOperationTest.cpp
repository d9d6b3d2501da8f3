// The wallet through LoadDLL2, as ZANmain's commands 8 and 9 reach it: real
// files in a temporary machine root, the real dialogs answered through the
// automation seam.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ScriptedPerson.h"
#include "TempMachineRoot.h"
#include "WalletFixture.h"
#include "WalletLibrary.h"
#include "crypt/res/WalletDialogs.h"
#include "fx/Files.h"
#include "fx/Profile.h"

using namespace zantest;
using namespace zan::crypt::wallet::res;
using P = ScriptedPerson;

namespace {

// Expected box texts, compared whole. The saved message names the alias "집", so it matches only
// saves under that alias.
const char* kSavedMessage = "고객정보 저장이 완료되었습니다.\n\n입력하신 대표이름(Alias) \"집\"로 \"내정보가져오기\"에서 사용하실 수 있습니다.";
const char* kWrongPassword = "Wallet Password가 틀립니다.다시 입력하시기 바랍니다.";
const char* kAliasTaken = "고객께서 입력하신 대표이름(Alias)으로 저장되어 있는 정보가 있습니다.\n\n겹쳐 쓰시겠습니까?";
const char* kNothingSaved = "저장되어있는 고객의 정보가 없습니다.\n\n먼저 내정보 저장하기를 하시기 바랍니다.";

// Adds to the fixture a filled buyer record, a check of that record after a load, a first save
// that makes the wallet, and the path of the check file.
class Wallet : public WalletLibraryTest {
public:
    void FillBuyer()
    {
        buyer.buyerName = "홍길동";
        buyer.buyerTel = "02-123-4567";
        buyer.buyerEmail = "hong@example.com";
        buyer.recvName = "";  // stored as the encryption of an empty text
        buyer.recvTel = "010-9876-5432";
        buyer.recvPost = "04524";
        // The address carries line feeds, a trailing one included, to check that they survive the
        // file's one-line values.
        buyer.recvAddr = "서울특별시 중구\n세종대로 110\n";
    }
    void ExpectFilledBuyer(const BuyerInfo& b, const char* alias)
    {
        EXPECT_EQ(b.alias, CString(alias));
        EXPECT_EQ(b.buyerName, CString("홍길동"));
        EXPECT_EQ(b.buyerTel, CString("02-123-4567"));
        EXPECT_EQ(b.buyerEmail, CString("hong@example.com"));
        EXPECT_EQ(b.recvName, CString(""));
        EXPECT_EQ(b.recvTel, CString("010-9876-5432"));
        EXPECT_EQ(b.recvPost, CString("04524"));
        EXPECT_EQ(b.recvAddr, CString("서울특별시 중구\n세종대로 110\n"));
    }


    // A fresh wallet with password "kq7z" and the details saved under "집".
    void CreateWalletWithHome()
    {
        FillBuyer();
        // With no wallet yet, the save asks for a new password first and then for the alias; the
        // last answer takes the saved message.
        P person;
        person.onDialog(IDD_PASSWORD_SET, P::type({{IDC_PASSWORD, "kq7z"}, {IDC_CONFIRMATION, "kq7z"}}, IDC_OK))
            .onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "집"}}, IDC_OK))
            .answerBox();
        ASSERT_EQ(Run(walletop::SaveToWallet), 1);
        // The streamed problems()[0] is evaluated only when the assertion fails, that is, when
        // there is at least one problem.
        ASSERT_TRUE(person.problems().empty()) << person.problems()[0];
    }

    // The check file lies in the wallet folder and is named after the owner with ".rnd".
    std::string CheckFile() const { return WalletDirectory() + "/" + fx::WalletOwnerName().c_str() + ".rnd"; }

};

// Turns each recorded problem into a failure of its own, so all of them show instead of one failed
// check on an empty list.
void ExpectClean(const P& person)
{
    for (const auto& problem : person.problems())
        ADD_FAILURE() << problem;
}

}  // namespace

TEST_F(Wallet, FirstSaveOnANewMachineThenSecondSaveAndLoadAskNoPassword)
{
    CreateWalletWithHome();
    EXPECT_TRUE(fx::FileExists(CheckFile().c_str()));
    EXPECT_EQ(List("count"), "1");
    EXPECT_EQ(List("1"), "집");
    EXPECT_EQ(List("current"), "집");
    // The session remembers the owner and the details file and holds the wallet key text, which is
    // why the next save in this payment asks for no password.
    EXPECT_EQ(session->walletOwner, fx::WalletOwnerName());
    EXPECT_EQ(session->userInfoPath, CString(UserInfo()));
    EXPECT_FALSE(session->walletKeyText.IsEmpty());
    // The address's line feeds are kept as "^^" on one line.
    std::string stored = fx::ReadProfileString("집", "recvaddr", "", UserInfo().c_str()).str();
    EXPECT_NE(stored.find("^^"), std::string::npos);
    EXPECT_EQ(stored.find('\n'), std::string::npos);

    {
        P person;  // same payment: the wallet is open
        // Only the alias dialog is scripted, so any password dialog would come out of turn and be
        // recorded as a problem.
        person.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "회사"}}, IDC_OK)).answerBox();
        EXPECT_EQ(Run(walletop::SaveToWallet), 1);
        ExpectClean(person);
    }
    EXPECT_EQ(List("count"), "2");
    EXPECT_EQ(List("2"), "회사");

    // Clearing the buyer shows that the load fills every field.
    buyer = BuyerInfo{};
    P person;
    person.onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "집", IDC_OK));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
    ExpectClean(person);
    ExpectFilledBuyer(buyer, "집");
    // Loading sets current to the chosen alias.
    EXPECT_EQ(List("current"), "집");
}

TEST_F(Wallet, SavedMessageNamesTheAlias)
{
    CreateWalletWithHome();
    NewPayment();
    FillBuyer();
    P person;
    // In a new payment the password entry comes first. Saving under "집" again asks to overwrite;
    // Yes goes on, and the last box is the saved message.
    person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK))
        .onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "집"}}, IDC_OK))
        .answerBox(fx::IDYES)
        .answerBox();
    EXPECT_EQ(Run(walletop::SaveToWallet), 1);
    ExpectClean(person);
    ASSERT_EQ(person.boxTexts().size(), 2u);
    EXPECT_EQ(person.boxTexts()[0], kAliasTaken);
    EXPECT_EQ(person.boxTexts()[1], kSavedMessage);
    EXPECT_EQ(person.boxes()[1].style, fx::MB_OK | fx::MB_ICONINFORMATION);
}

TEST_F(Wallet, WrongPasswordThenTheRightOne)
{
    CreateWalletWithHome();
    NewPayment();
    P person;
    // Each wrong password costs one box answer; the third entry opens the wallet, and the alias
    // choice loads the details.
    person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7x"}}, IDC_OK))
        .answerBox()
        .onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "wrong99"}}, IDC_OK))
        .answerBox()
        .onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK))
        .onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "집", IDC_OK));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
    ExpectClean(person);
    EXPECT_EQ(person.boxTexts(), (std::vector<std::string>{kWrongPassword, kWrongPassword}));
    EXPECT_EQ(person.boxes()[0].style, fx::MB_OK | fx::MB_ICONSTOP);
    // The session keeps the password that opened the wallet.
    EXPECT_EQ(session->walletPassword, CString("kq7z"));
    ExpectFilledBuyer(buyer, "집");
}

TEST_F(Wallet, PasswordChangeKeepsStoredValuesReadable)
{
    CreateWalletWithHome();
    // Read before the change, to show the change leaves the details file untouched.
    std::string before = *fx::ReadFile(UserInfo().c_str());
    NewPayment();
    {
        std::string first, second;
        P person;
        // Change with the present password opens the set dialog, whose prompt is split over two
        // fields. The load then goes on to the alias choice.
        person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_CHANGE))
            .onDialog(IDD_PASSWORD_SET,
                      [&](Dialog& d) {
                          first = d.GetDlgItemText(IDC_PROMPT_FIRST).str();
                          second = d.GetDlgItemText(IDC_PROMPT_SECOND).str();
                          P::type({{IDC_PASSWORD, "m4ple9"}, {IDC_CONFIRMATION, "m4ple9"}}, IDC_OK)(d);
                      })
            .onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "집", IDC_OK));
        EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
        ExpectClean(person);
        // The prompt splits after 22 bytes, right after the four blanks.
        EXPECT_EQ(first, "님의 새로 사용하실    ");
        EXPECT_EQ(second, "Wallet Password를 입력하시기 바랍니다.");
        ExpectFilledBuyer(buyer, "집");
    }
    // Nothing stored was re-encrypted; the old password no longer opens it.
    EXPECT_EQ(*fx::ReadFile(UserInfo().c_str()), before);
    NewPayment();
    P person;
    // The old password now gets the wrong-password box, and the new one opens the wallet.
    person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK))
        .answerBox()
        .onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "m4ple9"}}, IDC_OK))
        .onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "집", IDC_OK));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
    ExpectClean(person);
    ExpectFilledBuyer(buyer, "집");
}

TEST_F(Wallet, ChangeNeedsThePresentPasswordFirst)
{
    CreateWalletWithHome();
    NewPayment();
    P person;
    // Change with an empty field shows one box and brings the entry dialog back. Cancelling then
    // ends the load with 0, and no key text is left in the session.
    person.onDialog(IDD_PASSWORD_ENTRY, P::click(IDC_CHANGE))
        .answerBox()
        .onDialog(IDD_PASSWORD_ENTRY, P::click(IDC_CANCEL));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 0);
    ExpectClean(person);
    EXPECT_EQ(person.boxTexts(), (std::vector<std::string>{"기존에 사용하시던 Wallet Password를 입력하시기바랍니다."}));
    EXPECT_TRUE(session->walletKeyText.IsEmpty());
}

TEST_F(Wallet, DeletedPasswordCheckFileMakesANewWallet)
{
    CreateWalletWithHome();
    // Without the check file, the next save treats the wallet as new and asks for a password to be
    // set.
    ASSERT_TRUE(fx::DeleteFile(CheckFile().c_str()));
    NewPayment();
    FillBuyer();
    {
        P person;
        person.onDialog(IDD_PASSWORD_SET, P::type({{IDC_PASSWORD, "n3wpw"}, {IDC_CONFIRMATION, "n3wpw"}}, IDC_OK))
            .onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "새집"}}, IDC_OK))
            .answerBox();
        EXPECT_EQ(Run(walletop::SaveToWallet), 1);
        ExpectClean(person);
    }
    // The details file was kept, so the new alias is added next to the old one.
    EXPECT_EQ(List("count"), "2");
    // The old alias was encrypted under the lost wallet key text: it fails,
    // and says so by the result instead of handing back empty details.
    buyer = BuyerInfo{};
    {
        P person;
        person.onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "집", IDC_OK));
        EXPECT_EQ(Run(walletop::LoadFromWallet), 0);
        ExpectClean(person);
    }
    buyer = BuyerInfo{};
    P person;
    person.onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "새집", IDC_OK));
    EXPECT_EQ(Run(walletop::LoadFromWallet), 1);
    ExpectClean(person);
    ExpectFilledBuyer(buyer, "새집");
}

// Each row: what the person does, the result, and the messages shown.
TEST_F(Wallet, FailureTable)
{
    // `before` runs after any wallet is made and before the script, to change files; `boxes` is
    // the complete list of expected box texts, in order.
    struct Row {
        const char* what;
        bool walletFirst;             // a wallet with "집" exists before
        int operation;
        std::function<void(P&)> script;
        std::function<void(Wallet&)> before;
        std::vector<std::string> boxes;
    };
    // Every row must end with result 0.
    const Row rows[] = {
        {"new wallet: password dialog cancelled", false, walletop::SaveToWallet,
         [](P& p) { p.onDialog(IDD_PASSWORD_SET, P::click(IDC_CANCEL)); }, {}, {}},
        {"alias dialog cancelled", true, walletop::SaveToWallet,
         [](P& p) {
             p.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK))
                 .onDialog(IDD_ALIAS_INPUT, P::click(IDC_CANCEL));
         },
         {}, {}},
        {"password entry cancelled", true, walletop::LoadFromWallet,
         [](P& p) { p.onDialog(IDD_PASSWORD_ENTRY, P::click(IDC_CANCEL)); }, {}, {}},
        {"empty password: nothing to decrypt with", true, walletop::LoadFromWallet,
         [](P& p) { p.onDialog(IDD_PASSWORD_ENTRY, P::click(IDC_OK)); }, {}, {}},
        {"alias choice cancelled", true, walletop::LoadFromWallet,
         [](P& p) {
             p.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK))
                 .onDialog(IDD_ALIAS_CHOICE, P::click(IDC_CANCEL));
         },
         {}, {}},
        {"wrong password, then cancelled", true, walletop::LoadFromWallet,
         [](P& p) {
             p.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "bad1"}}, IDC_OK))
                 .answerBox()
                 .onDialog(IDD_PASSWORD_ENTRY, P::click(IDC_CANCEL));
         },
         {}, {kWrongPassword}},
        {"no userinfo.edf when loading", true, walletop::LoadFromWallet,
         [](P& p) {
             p.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK)).answerBox();
         },
         [](Wallet& w) { fx::DeleteFile(w.UserInfo().c_str()); }, {kNothingSaved}},
        {"a stored value that does not decrypt", true, walletop::LoadFromWallet,
         [](P& p) {
             p.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK))
                 .onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "집", IDC_OK));
         },
         [](Wallet& w) {
             // The stored value is replaced with one that does not decrypt under the wallet key
             // text; the load then fails without showing any box.
             fx::WritePrivateProfileString("집", "buyertel", "AAAAAAAAAAAAAAAAAAAAAA==^^", w.UserInfo().c_str());
         },
         {}},
        {"password check file that does not decrypt", true, walletop::LoadFromWallet,
         [](P& p) {
             p.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, "kq7z"}}, IDC_OK))
                 .answerBox()
                 .onDialog(IDD_PASSWORD_ENTRY, P::click(IDC_CANCEL));
         },
         [](Wallet& w) { fx::WriteFileAtomically(w.CheckFile().c_str(), "bm70EONla6NdfTU9\n"); }, {kWrongPassword}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            // Each row builds its own machine root and payment inside a block, so files from one
            // row are not seen by the next.
            zantest::TempMachineRoot fresh;
            fresh.install(zan::kToolkitLibrary);
            fresh.install(zan::kCryptLibrary);
            NewPayment();
            // Rows that need a wallet make one, then start a new payment so that the script meets
            // the password entry dialog.
            if (row.walletFirst) {
                CreateWalletWithHome();
                NewPayment();
            }
            if (row.before)
                row.before(*this);
            P person;
            row.script(person);
            EXPECT_EQ(Run(row.operation), 0);
            ExpectClean(person);
            EXPECT_EQ(person.boxTexts(), row.boxes);
            // A new wallet whose setup failed or was cancelled must leave no check file behind.
            if (!row.walletFirst) {
                EXPECT_FALSE(fx::FileExists(CheckFile().c_str()));
            }
        }
    }
}

namespace {
// The process's file-creation mask for one test, put back afterwards.
class ScopedUmask {
public:
    // umask returns the previous mask, which the destructor sets back.
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    // Only the permission bits are kept. 01000 lies outside them, so a missing file never equals
    // any wanted mode.
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 01000;  // 01000: missing
}
}  // namespace

// No other local user may read or list the wallet: not with a process mask
// that would let them, not after the owner's own chmod, not after a save.
TEST_F(Wallet, FolderAndFilesStayTheOwnersAlone)
{
    ScopedUmask everyone(0);  // files made with the process's default would be 0666
    // The folder, the check file and the details file, in the order of ownerOnly.
    auto modes = [&] {
        return std::vector<unsigned>{ModeOf(WalletDirectory()), ModeOf(CheckFile()), ModeOf(UserInfo())};
    };
    const std::vector<unsigned> ownerOnly{0700, 0600, 0600};
    // A save in a new payment; `taken`: the alias exists and is overwritten.
    auto saveAs = [&](const char* alias, bool taken, std::function<void(P&)> unlock) {
        // Each save starts a new payment, so the wallet is closed and `unlock` has to script the
        // password entry.
        NewPayment();
        FillBuyer();
        P person;
        unlock(person);
        person.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, alias}}, IDC_OK));
        // An existing alias brings the overwrite question, answered with Yes before the saved
        // message.
        if (taken)
            person.answerBox(fx::IDYES);
        person.answerBox();
        EXPECT_EQ(Run(walletop::SaveToWallet), 1);
        ExpectClean(person);
    };
    // Makes a script step for the password entry dialog that types the password and clicks OK or
    // Change.
    auto enter = [](const char* password, int click) {
        return [=](P& p) { p.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, password}}, click)); };
    };

    CreateWalletWithHome();
    EXPECT_EQ(modes(), ownerOnly) << "first save";

    // The owner's own chmod 600 (here after a wider one) is kept by saves and
    // by a change of password.
    ASSERT_EQ(::chmod(UserInfo().c_str(), 0600), 0);
    // After the owner's chmod to 0600, a plain save must keep the modes at ownerOnly.
    saveAs("회사", false, enter("kq7z", IDC_OK));
    EXPECT_EQ(modes(), ownerOnly) << "save over a chmod 600 file";
    saveAs("본가", false, [&](P& p) {
        enter("kq7z", IDC_CHANGE)(p);
        p.onDialog(IDD_PASSWORD_SET, P::type({{IDC_PASSWORD, "m4ple9"}, {IDC_CONFIRMATION, "m4ple9"}}, IDC_OK));
    });
    EXPECT_EQ(modes(), ownerOnly) << "password changed";

    // A wallet an older version left readable by all: the folder is narrowed
    // when the wallet is opened, each file when the wallet writes it.
    ASSERT_EQ(::chmod(WalletDirectory().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(CheckFile().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(UserInfo().c_str(), 0644), 0);
    saveAs("회사", true, enter("m4ple9", IDC_OK));
    // Opening narrows the folder and the save rewrites the details file, but the check file keeps
    // 0644 because a plain save does not write it.
    EXPECT_EQ(modes(), (std::vector<unsigned>{0700, 0644, 0600})) << "the check file was not written";
    // A password change writes the check file, and that write narrows it to 0600.
    saveAs("회사", true, [&](P& p) {
        enter("m4ple9", IDC_CHANGE)(p);
        p.onDialog(IDD_PASSWORD_SET, P::type({{IDC_PASSWORD, "kq7z"}, {IDC_CONFIRMATION, "kq7z"}}, IDC_OK));
    });
    EXPECT_EQ(modes(), ownerOnly);

    // A save never widens what the owner narrowed further.
    ASSERT_EQ(::chmod(UserInfo().c_str(), 0400), 0);
    saveAs("회사", true, enter("kq7z", IDC_OK));
    // The mode stays 0400 as the owner set it, while current shows that the save still went
    // through.
    EXPECT_EQ(ModeOf(UserInfo()), 0400u);
    EXPECT_EQ(List("current"), "회사");

    // Nothing but the wallet's own files is left in the folder.
    std::vector<std::string> names;
    // Listing the folder shows that nothing is left beside the check file and the details file.
    for (const auto& entry : std::filesystem::directory_iterator(WalletDirectory()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{fx::WalletOwnerName().str() + ".rnd", "userinfo.edf"}));
}
