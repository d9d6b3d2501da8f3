// Commands 8 and 9 end to end: zanpay drives ZANmain.dll, which loads
// ZANcrypt32.dll from the system directory of a fresh machine root; the
// wallet dialogs and boxes are answered by a --auto script.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TempMachineRoot.h"
#include "zan/Protocol.h"

namespace {

// Scripts, answers and output are UTF-8 (narrow literals here are CP949).
std::string U(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Each test gets its own machine root, kept across every Zanpay call in that test, so a wallet
// saved by one run is still there for the next.
class WalletCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The four libraries are copied into the root before any run, so zanpay can load them from
        // that root.
        for (const char* file : {zan::kMainLibrary, zan::kCryptLibrary, zan::kToolkitLibrary, zan::kRuntimeLibrary})
            root.install(file);
    }

    // Writes or overwrites the file under the root and returns its full path for the command line.
    std::string Write(const char* name, const std::string& text) const
    {
        std::string path = root.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs `zanpay script --auto` on the two files; answers stdout's lines.
    std::vector<std::string> Zanpay(const std::string& script, const std::string& answers, int* status = nullptr) const
    {
        // Every path is wrapped in single quotes for the shell, so no path may contain a quote.
        // stderr is thrown away, so only stdout lines are compared.
        std::string command = zantest::TempMachineRoot::buildOutputDir() + "/zanpay script --root '" + root.path() +
                              "' --auto '" + Write("auto.txt", answers) + "' '" + Write("script.txt", script) +
                              "' 2>/dev/null";
        std::vector<std::string> lines;
        FILE* out = ::popen(command.c_str(), "r");
        // If popen fails, the list comes back empty and `*status` keeps the caller's value, which
        // is -1 in the tests below.
        if (!out)
            return lines;
        char buffer[4096];
        // A line longer than 4095 bytes arrives in several fgets calls and so becomes several
        // entries.
        while (std::fgets(buffer, sizeof buffer, out)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines.push_back(line);
        }
        int rc = ::pclose(out);
        if (status)
            *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        return lines;
    }

    zantest::TempMachineRoot root;
};

// Seven command-2 lines set the buyer and receiver fields. The `\\n` in the address is a literal
// backslash and n, and it is read back unchanged.
const std::string kBuyer = U(u8"2\tbuyername\t홍길동\n"
                             "2\tbuyertel\t02-123-4567\n"
                             "2\tbuyeremail\thong@example.com\n"
                             "2\trecvname\t김철수\n"
                             "2\trecvtel\t010-9876-5432\n"
                             "2\trecvpost\t04524\n"
                             "2\trecvaddr\t서울특별시 중구\\n세종대로 110\n");

// Command 3 for the same seven fields, in kBuyer's order, so the replies line up with
// kReadBackReplies.
const std::string kReadBack =
    "3\tbuyername\n3\tbuyertel\n3\tbuyeremail\n3\trecvname\n3\trecvtel\n3\trecvpost\n3\trecvaddr\n";

const std::vector<std::string> kReadBackReplies = {
    U(u8"reply: 홍길동"), "reply: 02-123-4567", "reply: hong@example.com", U(u8"reply: 김철수"),
    "reply: 010-9876-5432", "reply: 04524", U(u8"reply: 서울특별시 중구\\n세종대로 110"),
};

// Saving under the alias 집 shows this box, and zanpay prints it as a "msgbox:" line.
const std::string kSavedBox = U(
    u8"msgbox: 고객정보 저장이 완료되었습니다.\\n\\n입력하신 대표이름(Alias) \"집\"로 \"내정보가져오기\"에서 사용하실 수 있습니다.");

// Dialog 103 takes the wallet password twice, dialog 102 takes the alias, and then the
// confirmation box is acknowledged.
const std::string kSaveAnswers = U(u8"dialog 103 set 1028=kq7z set 1029=kq7z click 1003\n"
                                   "dialog 102 set 1021=집 click 1003\n"
                                   "msgbox OK\n");

}  // namespace

TEST_F(WalletCommands, SaveThenLoadInANewPayment)
{
    // Opens, fills and saves (8), then ends (1). It then opens a new payment, where buyername
    // reads back empty, loads the wallet (9), reads all seven fields and ends.
    std::string script = std::string("0\thttp://127.0.0.1:9/plugin/\n") + kBuyer +
                         "8\n"
                         "1\n"
                         "0\thttp://127.0.0.1:9/plugin/\n"
                         "3\tbuyername\n"
                         "9\n" +
                         kReadBack + "1\n";
    // Loading asks for the password in dialog 104 and then for the alias in dialog 105.
    std::string answers = kSaveAnswers + U(u8"dialog 104 set 1028=kq7z click 1003\n"
                                           "dialog 105 select 1025=집 click 1003\n");
    int status = -1;
    std::vector<std::string> out = Zanpay(script, answers, &status);
    EXPECT_EQ(status, 0);

    // Eight SUCCESS replies: one for command 0 and one for each of the seven command-2 lines.
    std::vector<std::string> expected(8, "reply: SUCCESS");  // command 0 and the seven details
    expected.insert(expected.end(), {"dialog: 103", "dialog: 102", kSavedBox, "reply: SUCCESS"});
    expected.insert(expected.end(), {"reply: SUCCESS", "reply: SUCCESS", "reply: "});  // 1, 0, empty buyer
    expected.insert(expected.end(), {"dialog: 104", "dialog: 105", "reply: SUCCESS"});
    expected.insert(expected.end(), kReadBackReplies.begin(), kReadBackReplies.end());
    expected.push_back("reply: SUCCESS");
    EXPECT_EQ(out, expected);
}

TEST_F(WalletCommands, ALaterRunLoadsWhatAnEarlierOneSaved)
{
    // The saving run's output is ignored. Only what it leaves in the shared root matters to the
    // next run.
    Zanpay(std::string("0\thttp://127.0.0.1:9/plugin/\n") + kBuyer + "8\n1\n", kSaveAnswers);

    // A wrong password first: the wallet says so and asks again.
    std::vector<std::string> out = Zanpay(std::string("0\thttp://127.0.0.1:9/plugin/\n9\n") + kReadBack,
                                          U(u8"dialog 104 set 1028=kq7x click 1003\n"
                                            "msgbox OK\n"
                                            "dialog 104 set 1028=kq7z click 1003\n"
                                            "dialog 105 select 1025=집 click 1003\n"));
    // Command 0 succeeds, the wrong password brings a box and dialog 104 again, and then the right
    // one leads to dialog 105 and command 9's SUCCESS.
    std::vector<std::string> expected = {"reply: SUCCESS", "dialog: 104",
                                         U(u8"msgbox: Wallet Password가 틀립니다.다시 입력하시기 바랍니다."),
                                         "dialog: 104",    "dialog: 105", "reply: SUCCESS"};
    expected.insert(expected.end(), kReadBackReplies.begin(), kReadBackReplies.end());
    EXPECT_EQ(out, expected);
}
