// zanpay as integrators run it: a subprocess against a temporary machine root.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RunZanpay.h"
#include "TempMachineRoot.h"
#include "fx/Files.h"
#include "zan/Protocol.h"

namespace {

using zantest::Outcome;
using zantest::zanpay;

// Each test installs into its own fresh root before it runs, so the system directory holds the
// libraries every later call loads.
class ZanpayScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        Outcome install = zanpay(root, {"install", "--root", root.path()});
        ASSERT_EQ(install.status, 0) << install.err;
    }
    // Extra arguments follow --root. The script itself arrives on standard input.
    Outcome script(const std::string& input, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args{"script", "--root", root.path()};
        args.insert(args.end(), extra.begin(), extra.end());
        return zanpay(root, args, input);
    }
    zantest::TempMachineRoot root;
};

TEST_F(ZanpayScript, InstallPutsTheLibrariesAndTheRuntimeIntoTheSystemDirectory)
{
    EXPECT_TRUE(fx::FileExists((root.system32() + "/" + zan::kMainLibrary).c_str()));
    EXPECT_TRUE(fx::FileExists((root.system32() + "/" + zan::kRuntimeLibrary).c_str()));
}

// Each script line is a command, an optional text1 and an optional text2, separated by tabs.
// Comment, blank and whitespace-only lines get no reply. The command 2 sent before command 0
// prints its message box ahead of its own ERROR reply. Reading buyername back after setting it
// without a value replies empty.
TEST_F(ZanpayScript, OneReplyPerCallAndBoxesBeforeIt)
{
    Outcome run = script("# a payment\n"
                     "2\tmid\tshop\n"
                     "\n"
                     "0\thttp://127.0.0.1/plugin/\n"
                     "   \n"
                     "2\tbuyername\n"
                     "3\tbuyername\n"
                     "3\tgoodname\textra ignored\n"
                     "1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "msgbox: Not Initialized.\nreply: ERROR\n"
                       "reply: SUCCESS\nreply: SUCCESS\nreply: \nreply: ERROR\nreply: SUCCESS\n");
}

// 4294967296 is 2^32, so it becomes 0. 4294967298 becomes 2. -4294967293 plus 2^32 is 3. +1 is
// read as 1.
TEST_F(ZanpayScript, CommandIsTakenModulo2To32)
{
    Outcome run = script("4294967296\thttp://127.0.0.1/plugin/\n"  // 0
                     "4294967298\trecvname\tlee\n"            // 2
                     "-4294967293\trecvname\n"                // 3
                     "+1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "reply: SUCCESS\nreply: SUCCESS\nreply: lee\nreply: SUCCESS\n");
}

// Each text goes in with command 2 and comes back with command 3, re-escaped on output. \r stays
// escaped, hex escapes come back upper-case, a lone backslash comes back doubled, and \x00 cuts
// the text.
TEST_F(ZanpayScript, EscapedTextsRoundTrip)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a\\tb", "a\\tb"},
        {"line\\nbreak\\r", "line\\nbreak\\r"},
        {"back\\\\slash", "back\\\\slash"},
        {"C:\\dir", "C:\\\\dir"},          // a lone backslash is itself
        {"\\x01\\x1b\\x7F", "\\x01\\x1B\\x7F"},
        {"cut\\x00here", "cut"},            // a text ends at its first NUL
    };
    for (const auto& [in, out] : cases) {
        Outcome run = script(std::string("0\thttp://h/p/\n2\trecvaddr\t") + in + "\n3\trecvaddr\n");
        EXPECT_EQ(run.out, std::string("reply: SUCCESS\nreply: SUCCESS\nreply: ") + out + "\n") << in;
    }
}

TEST_F(ZanpayScript, TextsAreConvertedToCodePage949UnlessRaw)
{
    // This library logs what it is handed, so the log shows the code-page-949 bytes. Reading the
    // value back with command 3 prints UTF-8 again.
    root.install("testlibs/ZANcrypt32/ZANcrypt32.dll");
    // "김철수" in UTF-8, stored, handed to the cipher library and read back.
    const std::string utf8 = "\xea\xb9\x80\xec\xb2\xa0\xec\x88\x98", cp949 = "\xb1\xe8\xc3\xb6\xbc\xf6";
    Outcome run = script("0\thttp://h/p/\n2\tbuyername\t" + utf8 + "\n8\n3\tbuyername\n");
    EXPECT_EQ(run.out, "reply: SUCCESS\nreply: SUCCESS\nreply: SUCCESS\nreply: " + utf8 + "\n");
    auto log = fx::ReadFile((root.path() + "/testlibs.log").c_str()).value_or("");
    EXPECT_NE(log.find("buyer.buyerName\t" + cp949 + "\n"), std::string::npos);

    // With --raw the code-page-949 bytes are accepted, stored and printed back unchanged.
    Outcome raw = script("0\thttp://h/p/\n2\tbuyername\t" + cp949 + "\n3\tbuyername\n", {"--raw"});
    EXPECT_EQ(raw.out, "reply: SUCCESS\nreply: SUCCESS\nreply: " + cp949 + "\n");
}

// Each malformed line is reported with its number and the run continues. "5\r\n" still counts as
// command 5 and 7 still runs, so both reply, but the exit status is 2.
TEST_F(ZanpayScript, MalformedLinesAreReportedAndTheRunGoesOn)
{
    Outcome run = script("abc\n"
                     "\tno command\n"
                     "12a\n"
                     "0\tx\ty\tz\n"
                     "-\n"
                     "5\r\n"
                     "7\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "error: line 1: the command is not a decimal integer: abc\n"
                       "error: line 2: the command is not a decimal integer: \n"
                       "error: line 3: the command is not a decimal integer: 12a\n"
                       "error: line 4: more than three fields (a TAB inside a text is written \\t)\n"
                       "error: line 5: the command is not a decimal integer: -\n"
                       "reply: SUCCESS\nreply: SUCCESS\n");
}

// The 1 MiB value has a three-byte UTF-8 sequence at offset 1000. The whole value must come back
// unchanged, with the sequence converted both ways in the middle of a long text.
TEST_F(ZanpayScript, MegabyteValue)
{
    std::string value(1 << 20, 'x');
    value[1000] = '\xea';  // some UTF-8 in the middle: "가"
    value[1001] = '\xb0';
    value[1002] = '\x80';
    Outcome run = script("0\thttp://h/p/\n2\trecvaddr\t" + value + "\n3\trecvaddr\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "reply: SUCCESS\nreply: SUCCESS\nreply: " + value + "\n");
}

// A file argument replaces standard input. A path that does not exist gives exit status 1.
TEST_F(ZanpayScript, ReadsAFileArgument)
{
    std::string file = root.path() + "/calls.txt";
    ASSERT_TRUE(fx::WriteFileAtomically(file.c_str(), "5\n"));
    Outcome run = script("", {file});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "reply: SUCCESS\n");
    EXPECT_EQ(script("", {root.path() + "/absent.txt"}).status, 1);
}

// An input that opens but cannot be read (a directory) is refused like a
// missing one, before anything runs, instead of being taken as empty.
TEST_F(ZanpayScript, UnreadableInputIsRefusedLikeAMissingOne)
{
    const std::string folder = root.path() + "/folder", missing = root.path() + "/absent.txt";
    ASSERT_TRUE(fx::CreateDirectory(folder.c_str()));
    // The version table is removed first, so its absence afterwards shows that no library start-up
    // ran.
    const std::string table = root.system32() + "/" + zan::kVersionTable;
    // The check passes whether the delete succeeded or the table was never there.
    ASSERT_TRUE(fx::DeleteFile(table.c_str()) || !fx::FileExists(table.c_str()));
    const std::string base = "--root=" + root.path();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string named;  // what the error names
    } cases[] = {
        {{"script", base, folder}, 1, folder},
        {{"script", base, missing}, 1, missing},
        {{"cipher", base, folder}, 1, folder},
        {{"cipher", base, missing}, 1, missing},
        {{"script", base, "--auto", folder}, 2, folder},   // a bad option, as for a missing script
        {{"script", base, "--auto", missing}, 2, missing},
    };
    for (const auto& c : cases) {
        Outcome run = zanpay(root, c.args, "5\n");
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(run.out, "") << testing::PrintToString(c.args);
        EXPECT_NE(run.err.find("cannot read " + c.named), std::string::npos) << run.err;
        // Nothing ran for a FILE that could not be read: no library was
        // loaded, so no start-up wrote the version table.
        if (c.status == 1) {
            EXPECT_FALSE(fx::FileExists(table.c_str())) << testing::PrintToString(c.args);
        }
    }

    // A directory on standard input is a read error too, not an empty script.
    Outcome fromFolder = zanpay(root, {"script", base}, "", folder);
    EXPECT_EQ(fromFolder.status, 1);
    EXPECT_EQ(fromFolder.out, "");
    EXPECT_NE(fromFolder.err.find("cannot read standard input"), std::string::npos) << fromFolder.err;
}

// The receipt of `zanpay cipher` is the modal dialog 130, not a message box:
// an --auto line confirms it, anything else cancels it and the result is 0.
TEST_F(ZanpayScript, CipherReceiptIsDialog130AnsweredByTheAutoScript)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);  // nobody at a screen, even under a display
    const std::string session = root.path() + "/vcard.txt", confirm = root.path() + "/confirm.auto",
                      silent = root.path() + "/silent.auto";
    // The virtual card needs no certificate: its message goes straight to the receipt.
    ASSERT_TRUE(fx::WriteFileAtomically(session.c_str(), "payMethod=VCard\nprice=1000\n"));
    ASSERT_TRUE(fx::WriteFileAtomically(confirm.c_str(), "dialog 130 click 1\n"));
    ASSERT_TRUE(fx::WriteFileAtomically(silent.c_str(), "# no line for the receipt\n"));
    const std::string base = "--root=" + root.path();
    struct Case {
        std::vector<std::string> extra;
        const char* result;
        const char* stderrSays;
    } cases[] = {
        {{"--auto", confirm}, "result: 1", ""},
        {{"--auto", silent}, "result: 0", "script used up: dialog 130 cancelled"},
        {{}, "result: 0", "dialog 130 cancelled"},
    };
    // Every case exits 0. Standard output must start with dialog: 130 followed by the result line,
    // and contain no msgbox line. Standard error must contain the case's text, and the empty text
    // of the first case matches anything.
    for (const auto& c : cases) {
        std::vector<std::string> args{"cipher", base};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back(session);
        Outcome run = zanpay(root, args);
        SCOPED_TRACE(testing::PrintToString(args));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.rfind(std::string("dialog: 130\n") + c.result + "\n", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("msgbox:"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.stderrSays), std::string::npos) << run.err;
    }
    // cipher's own help must show the script line that confirms the receipt.
    Outcome help = zanpay(root, {"cipher", "--help"});
    EXPECT_NE(help.out.find("dialog 130 click 1"), std::string::npos);
}

// Every subcommand that takes --auto describes the whole script language.
TEST_F(ZanpayScript, EveryAutoSubcommandsHelpDescribesTheScript)
{
    // Each subcommand's help must contain every listed piece of the --auto script description.
    for (const char* name : {"cgi", "cipher", "gallery", "getfile", "script"}) {
        Outcome help = zanpay(root, {name, "--help"});
        SCOPED_TRACE(name);
        EXPECT_EQ(help.status, 0);
        for (const char* part : {"[--auto FILE]", "msgbox [OK|CANCEL|YES|NO]", "dialog <id> [set <ctl>=<text>]",
                                 "dump <id>", "'control: <id> <ctl> <flags> <text>'", "'dialog: <id>'", "10 s"})
            EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
}

// In a root with nothing installed, the system directory has no main library, so the run exits 1
// and the error names the expected path. --lib loads the build's library instead. The <root>/stdin
// file that zanpay() wrote is not a library, so that run exits 1 too.
TEST(ZanpayLibrary, MissingLibraryIsExitStatusOneAndLibOverrides)
{
    zantest::TempMachineRoot root;
    Outcome missing = zanpay(root, {"script", "--root", root.path()}, "5\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find(root.system32() + "/" + zan::kMainLibrary), std::string::npos) << missing.err;

    Outcome overridden = zanpay(root, {"script", "--root", root.path(), "--lib",
                                   zantest::TempMachineRoot::buildOutputDir() + "/" + zan::kMainLibrary}, "5\n");
    EXPECT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_EQ(overridden.out, "reply: SUCCESS\n");

    Outcome notLibrary = zanpay(root, {"script", "--lib", root.path() + "/stdin"}, "5\n");
    EXPECT_EQ(notLibrary.status, 1);
}

// The top-level help must list each subcommand indented by two spaces and followed by a space. An
// unknown subcommand or option exits 2.
TEST(ZanpayHelp, EverySubcommandExplainsItselfWithAnExample)
{
    zantest::TempMachineRoot root;
    Outcome help = zanpay(root, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* sub : {"script", "install"}) {
        EXPECT_NE(help.out.find(std::string("  ") + sub + " "), std::string::npos) << sub;
        Outcome own = zanpay(root, {sub, "--help"});
        EXPECT_EQ(own.status, 0);
        EXPECT_NE(own.out.find("example:"), std::string::npos) << sub;
    }
    EXPECT_EQ(zanpay(root, {"nosuch"}).status, 2);
    EXPECT_EQ(zanpay(root, {"script", "--bogus"}).status, 2);
}

}  // namespace
