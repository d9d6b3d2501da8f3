// Other processes on the same wallet: two saving at once, and one killed in
// the middle of a save or of a password change. The helper processes are
// started together through a pipe and report each finished operation.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScriptedPerson.h"
#include "TempMachineRoot.h"
#include "WalletLibrary.h"
#include "crypt/cipher/KeyText.h"
#include "crypt/res/WalletDialogs.h"
#include "fx/Files.h"
#include "fx/Profile.h"

using namespace zantest;
using namespace zan::crypt::wallet::res;
using P = ScriptedPerson;

namespace {

// One running wallet_helper with its standard input and output as pipes.
class Helper {
public:
    // Forks a child whose standard input reads the in pipe and whose standard output writes the
    // out pipe, then runs wallet_helper from the build output directory with args after the
    // program name. The parent keeps in's write end as m_go and reads out through m_lines. Closing
    // the unused ends matters: m_lines reaches end of file only once every copy of the child's
    // write end is closed.
    explicit Helper(std::vector<std::string> args)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        m_pid = ::fork();
        // In the child, a failed execv ends with _exit(127), so the parent's destructors and gtest
        // teardown never run there.
        if (m_pid == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[0]); ::close(in[1]); ::close(out[0]); ::close(out[1]);
            std::string program = zantest::TempMachineRoot::buildOutputDir() + "/wallet_helper";
            std::vector<char*> argv{program.data()};
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_go = in[1];
        m_lines = ::fdopen(out[0], "r");
    }
    // Kills and reaps a child still running, so an assertion that leaves a test early does not
    // leave a helper writing to the wallet.
    ~Helper()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        if (m_lines)
            std::fclose(m_lines);
        if (m_go >= 0)
            ::close(m_go);
    }
    bool Started() const { return m_pid > 0 && m_lines; }
    // One byte on the child's standard input is its signal to start, so calling Go on several
    // helpers in a row starts them close together.
    void Go() { (void)!::write(m_go, "g", 1); }
    // The next reported line; empty at the end.
    std::string Line()
    {
        char buffer[512];
        // Reads one line of at most 511 characters. End of file or an error gives the empty
        // string, which callers treat as the end of reports.
        if (!std::fgets(buffer, sizeof buffer, m_lines))
            return {};
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        return line;
    }
    void Kill() { ::kill(m_pid, SIGKILL); }
    int Wait()
    {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        // The exit code after a normal exit; -1 after death by a signal, as after Kill.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    FILE* m_lines = nullptr;
};

class WalletProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh machine root with both libraries installed and a wallet holding
        // the alias seed under password kq7z, saved through scripted dialog answers.
        root.install(zan::kToolkitLibrary);
        root.install(zan::kCryptLibrary);
        session = std::make_unique<PaySession>();
        BuyerInfo buyer{};
        buyer.buyerName = "name of seed";
        buyer.recvAddr = "address of\nseed";
        P person;
        person.onDialog(IDD_PASSWORD_SET, P::type({{IDC_PASSWORD, "kq7z"}, {IDC_CONFIRMATION, "kq7z"}}, IDC_OK))
            .onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, "seed"}}, IDC_OK))
            .answerBox();
        ASSERT_EQ(RunWallet(*session, buyer, walletop::SaveToWallet), 1);
    }

    std::string UserInfo() const { return WalletDirectory() + "/userinfo.edf"; }

    // The aliases listed, in list order; every entry up to "count" must be there.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> aliases;
        // A missing count reads as 0, which gives an empty list.
        int count = std::atoi(fx::ReadProfileString("LIST", "count", "0", UserInfo().c_str()).c_str());
        for (int i = 1; i <= count; ++i) {
            std::string alias = fx::ReadProfileString("LIST", std::to_string(i).c_str(), "", UserInfo().c_str()).str();
            EXPECT_FALSE(alias.empty()) << "entry " << i << " of " << count;
            aliases.push_back(alias);
        }
        return aliases;
    }

    // Loads every alias in the unlocked session and checks its details.
    void ExpectEveryAliasLoads(const std::vector<std::string>& aliases)
    {
        for (const auto& alias : aliases) {
            BuyerInfo buyer{};
            P person;
            person.onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, alias, IDC_OK));
            EXPECT_EQ(RunWallet(*session, buyer, walletop::LoadFromWallet), 1) << alias;
            // Expects every alias to be saved with the same name and address pattern as seed in
            // SetUp, so alias a3 must load as "name of a3".
            EXPECT_EQ(buyer.buyerName, CString(("name of " + alias).c_str()));
            EXPECT_EQ(buyer.recvAddr, CString(("address of\n" + alias).c_str()));
        }
    }

    zantest::TempMachineRoot root;
    std::unique_ptr<PaySession> session;
};

}  // namespace

TEST_F(WalletProcesses, TwoSavingAtOnceLoseNoAlias)
{
    // Both helpers save kEach aliases under the same password, expected as a1..a12 and b1..b12.
    // Together with seed, the list must hold exactly 25 distinct entries.
    constexpr int kEach = 12;
    Helper a({"save", "kq7z", "a", std::to_string(kEach)});
    Helper b({"save", "kq7z", "b", std::to_string(kEach)});
    ASSERT_TRUE(a.Started() && b.Started());
    a.Go();
    b.Go();
    std::vector<std::string> reported;
    // Collects every reported line from a, then from b. Each loop stops at end of file, once that
    // helper has closed its output.
    for (Helper* h : {&a, &b})
        for (std::string line = h->Line(); !line.empty(); line = h->Line())
            reported.push_back(line);
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(b.Wait(), 0);
    EXPECT_EQ(reported.size(), size_t(2 * kEach));

    std::vector<std::string> listed = Listed();
    std::multiset<std::string> counted(listed.begin(), listed.end());
    std::set<std::string> expected{"seed"};
    for (int i = 1; i <= kEach; ++i) {
        expected.insert("a" + std::to_string(i));
        expected.insert("b" + std::to_string(i));
    }
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    // The set comparison alone would hide a duplicate. The multiset keeps duplicates, so a size
    // above 25 shows an alias listed twice.
    EXPECT_EQ(counted.size(), expected.size()) << "an alias is listed twice";
    ExpectEveryAliasLoads(listed);
}

TEST_F(WalletProcesses, KilledInTheMiddleOfSavesLeavesAWorkingWallet)
{
    std::set<std::string> finished{"seed"};
    // Each saver could run 1000 saves. It is killed after round reported saves, inside the next
    // one, so the rounds report 1+2+3+5+8 = 19 aliases.
    for (int round : {1, 2, 3, 5, 8}) {
        Helper saver({"save", "kq7z", "r" + std::to_string(round) + "-", "1000"});
        ASSERT_TRUE(saver.Started());
        saver.Go();
        for (int i = 0; i < round; ++i) {
            std::string line = saver.Line();
            ASSERT_FALSE(line.empty());
            // rfind at position 0 matches only at the start, so this rejects any line beginning
            // with "failed".
            ASSERT_EQ(line.rfind("failed", 0), std::string::npos) << line;
            finished.insert(line);
        }
        saver.Kill();  // somewhere inside the next save
        saver.Wait();
    }
    std::vector<std::string> listed = Listed();
    std::set<std::string> listedSet(listed.begin(), listed.end());
    EXPECT_EQ(listedSet.size(), listed.size()) << "an alias is listed twice";
    for (const auto& alias : finished)
        EXPECT_TRUE(listedSet.count(alias)) << alias << " was saved but is gone";
    // At most the save under way when killed may have made it in, whole.
    EXPECT_LE(listed.size(), finished.size() + 5);
    ExpectEveryAliasLoads(listed);
}

TEST_F(WalletProcesses, KilledInTheMiddleOfPasswordChangesLeavesAWalletThatOpens)
{
    // The check file holds one encrypted line. Decrypting it with the current password gives text
    // that starts with the 9-character marker tested below.
    const std::string check = WalletDirectory() + "/" + fx::WalletOwnerName().c_str() + ".rnd";
    for (int round : {1, 2, 3, 4}) {
        // Each round starts from kq7z. The helper is killed after round reported operations,
        // inside a later one.
        Helper renewer({"renew", "kq7z", "m4ple9", "1000"});
        ASSERT_TRUE(renewer.Started());
        renewer.Go();
        for (int i = 0; i < round; ++i) {
            std::string line = renewer.Line();
            ASSERT_FALSE(line.empty());
            ASSERT_EQ(line.rfind("failed", 0), std::string::npos) << line;
        }
        renewer.Kill();
        renewer.Wait();

        // The check file holds one whole line that one of the two passwords opens.
        auto line = fx::ReadFile(check.c_str());
        ASSERT_TRUE(line);
        std::string opened;
        // If both passwords produce the marker, the later one, m4ple9, is kept.
        for (const char* password : {"kq7z", "m4ple9"}) {
            CString plain;
            zan::crypt::cipher::DecryptWithKeyText(password, line->c_str(), plain);
            if (plain.Left(9) == "ZANvel_40")
                opened = password;
        }
        ASSERT_FALSE(opened.empty()) << "neither password opens the wallet after round " << round;
        // Bring it back to "kq7z" for the next round, through the dialogs.
        if (opened != "kq7z") {
            // Brings the wallet back to kq7z through a fresh session: enter the opened password,
            // choose change, set kq7z twice, then load seed to show its data survived.
            auto s = std::make_unique<PaySession>();
            BuyerInfo buyer{};
            P person;
            person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, opened}}, IDC_CHANGE))
                .onDialog(IDD_PASSWORD_SET, P::type({{IDC_PASSWORD, "kq7z"}, {IDC_CONFIRMATION, "kq7z"}}, IDC_OK))
                .onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "seed", IDC_OK));
            ASSERT_EQ(RunWallet(*s, buyer, walletop::LoadFromWallet), 1);
            EXPECT_EQ(buyer.buyerName, CString("name of seed"));
        }
    }
}
