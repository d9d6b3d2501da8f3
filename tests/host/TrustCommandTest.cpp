// zanpay trust and install --trust: the trust list as the buyer's tools and
// an operator's installer edit it, bad input included.

#include <gtest/gtest.h>

#include <filesystem>

#include "RunZanpay.h"
#include "TempMachineRoot.h"
#include "fx/Files.h"

namespace {

using zantest::Outcome;
using zantest::zanpay;
namespace fs = std::filesystem;

class TrustCommand : public ::testing::Test {
protected:
    Outcome trust(std::vector<std::string> args)
    {
        // Putting the subcommand and root first keeps the argv as "trust --root R <action> <url>",
        // so each test passes only the action and its URL.
        args.insert(args.begin(), {"trust", "--root", root.path()});
        return zanpay(root, args);
    }
    std::string list() const { return fx::ReadFile(root.trustList().c_str()).value_or("<none>"); }

    zantest::TempMachineRoot root;
};

TEST_F(TrustCommand, AddListRemoveKeepOnePrefixInItsNormalForm)
{
    Outcome add = trust({"add", "HTTPS://Pay.Example/plugin"});
    EXPECT_EQ(add.status, 0) << add.err;
    EXPECT_EQ(add.out, "trusted https://pay.example:443/plugin/\n");
    EXPECT_EQ(list(), "[TRUSTED]\n1=https://pay.example:443/plugin/\n");

    // The same prefix in its stored form is recognised as present, so no second entry is written
    // and the status stays 0.
    Outcome again = trust({"add", "https://pay.example:443/plugin/"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "already trusted https://pay.example:443/plugin/\n");
    // Plain http is accepted here because each host is this machine: localhost, [::1] and an
    // address in 127.x; [::1] gets port 80 spelled out.
    EXPECT_EQ(trust({"add", "http://localhost:8080/p"}).status, 0);
    EXPECT_EQ(trust({"add", "http://[::1]/"}).status, 0);
    EXPECT_EQ(trust({"add", "http://127.1.2.3:81/demo/"}).status, 0);
    // Entries keep the order they were added, keyed 1, 2, 3, 4.
    EXPECT_EQ(list(),
              "[TRUSTED]\n1=https://pay.example:443/plugin/\n2=http://localhost:8080/p/\n3=http://[::1]:80/\n"
              "4=http://127.1.2.3:81/demo/\n");

    // list prints only the prefixes, one per line, without the section header or keys.
    Outcome shown = trust({"list"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out,
              "https://pay.example:443/plugin/\nhttp://localhost:8080/p/\nhttp://[::1]:80/\nhttp://127.1.2.3:81/demo/\n");
    EXPECT_EQ(shown.err, "");

    // remove brings its argument to the stored form first, so the form without the port still
    // finds the entry.
    Outcome removed = trust({"remove", "https://pay.example/plugin/"});
    EXPECT_EQ(removed.status, 0);
    EXPECT_EQ(removed.out, "removed https://pay.example:443/plugin/\n");
    // Removing a prefix that is not listed is reported on stdout, not treated as an error.
    Outcome absent = trust({"remove", "https://pay.example/plugin/"});
    EXPECT_EQ(absent.status, 0);
    EXPECT_EQ(absent.out, "not listed https://pay.example:443/plugin/\n");
    EXPECT_EQ(trust({"list"}).out, "http://localhost:8080/p/\nhttp://[::1]:80/\nhttp://127.1.2.3:81/demo/\n");
}

TEST_F(TrustCommand, FreshRootListsNothing)
{
    Outcome shown = trust({"list"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, "");
    // list only reads, so a fresh root still has no trust list afterwards.
    EXPECT_FALSE(fs::exists(root.trustList()));
}

TEST_F(TrustCommand, ListShowsOnlyThePrefixesInEffect)
{
    // A file edited by hand: any key names, an entry in another section, and two entries that
    // would be refused by add.
    fx::WriteFileAtomically(root.trustList().c_str(),
                            "[TRUSTED]\nshop=https://Shop.Example/pay\nold=http://pay.example/plugin/\n"
                            "typo=pay.example/plugin/\n[OTHER]\nx=https://other.example/\n");
    Outcome shown = trust({"list"});
    EXPECT_EQ(shown.status, 0);
    // Only the valid [TRUSTED] entry is shown; entries in other sections are not listed.
    EXPECT_EQ(shown.out, "https://shop.example:443/pay/\n");
    // Unusable entries are named with key and reason on stderr while list still exits 0.
    EXPECT_NE(shown.err.find("ignored old=http://pay.example/plugin/: plain http off this machine"),
              std::string::npos)
        << shown.err;
    EXPECT_NE(shown.err.find("ignored typo=pay.example/plugin/: not a URL prefix"), std::string::npos) << shown.err;
}

// Each refusal exits 2 with its reason on stderr and writes nothing, so no trust list appears and
// install copies no file.
TEST_F(TrustCommand, BadInputIsRefusedWithItsReasonAndChangesNothing)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::string r = root.path();
    const Case cases[] = {
        {{"trust", "--root", r, "add", "pay.example/plugin/"}, "not a URL prefix 'pay.example/plugin/'"},
        {{"trust", "--root", r, "add", "ftp://pay.example/"}, "not an http:// or https:// URL"},
        {{"trust", "--root", r, "add", "https://user:pw@pay.example/"}, "no user or password"},
        {{"trust", "--root", r, "add", "https://pay.example/a/../b/"}, "no \".\" or \"..\" segments"},
        {{"trust", "--root", r, "add", "https://pay.example/a/%2E%2E/b/"}, "no \".\" or \"..\" segments"},
        {{"trust", "--root", r, "add", "https://pay.example/plugin/?x=1"}, "no query (?) or fragment (#)"},
        {{"trust", "--root", r, "add", "https://pay.example/plugin/#top"}, "no query (?) or fragment (#)"},
        {{"trust", "--root", r, "add", "http://pay.example/plugin/"},
         "refused 'http://pay.example/plugin/': plain http is trusted only on this machine"},
        {{"trust", "--root", r, "add", "http://10.0.0.1/plugin/"}, "plain http is trusted only on this machine"},
        {{"trust", "--root", r, "remove", "not a url"}, "not a URL prefix 'not a url'"},
        {{"trust", "--root", r, "add"}, "zanpay trust add: needs one URL"},
        {{"trust", "--root", r, "list", "https://pay.example/"}, "zanpay trust list: takes no URL"},
        {{"trust", "--root", r, "allow", "https://pay.example/"}, "unknown action 'allow'"},
        {{"trust", "--root", r}, "missing argument"},
        {{"install", "--root", r, "--trust", "pay.example"}, "zanpay install: not a URL prefix 'pay.example'"},
        {{"install", "--root", r, "--trust="}, "zanpay install: not a URL prefix ''"},
        {{"install", "--root", r, "--trust", "http://pay.example/"}, "plain http is trusted only on this machine"},
    };
    // zanpay is called directly because each case carries its own command, trust or install.
    for (const Case& c : cases) {
        Outcome run = zanpay(root, c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.error;
        EXPECT_FALSE(fs::exists(root.trustList())) << c.error;
        EXPECT_TRUE(fs::is_empty(root.system32())) << c.error << ": nothing installed";
    }
}

TEST_F(TrustCommand, ListThatCannotBeWrittenOrReadIsAnError)
{
    // A directory where the file belongs makes both writing and reading the list fail.
    fs::create_directories(root.trustList());  // stands where the file must go
    Outcome add = trust({"add", "https://pay.example/plugin/"});
    // Status 1 marks a file failure, apart from the 2 given for bad input.
    EXPECT_EQ(add.status, 1);
    EXPECT_EQ(add.err, "zanpay trust: cannot write the trust list " + root.trustList() + "\n");
    Outcome shown = trust({"list"});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err, "zanpay trust: cannot read the trust list " + root.trustList() + "\n");
    Outcome install = zanpay(root, {"install", "--root", root.path(), "--trust", "https://pay.example/"});
    EXPECT_EQ(install.status, 1);
    EXPECT_NE(install.err.find("zanpay install: cannot write the trust list"), std::string::npos) << install.err;
    // The failed commands leave the directory in its place.
    EXPECT_TRUE(fs::is_directory(root.trustList()));
}

TEST_F(TrustCommand, InstallTrustsThePaymentService)
{
    Outcome install = zanpay(root, {"install", "--root", root.path(), "--trust", "https://pay.example/plugin/"});
    EXPECT_EQ(install.status, 0) << install.err;
    EXPECT_TRUE(fs::exists(root.system32() + "/ZANmain.dll"));
    // install prints more than this line, so the check only looks for it within the output.
    EXPECT_NE(install.out.find("trusted https://pay.example:443/plugin/\n"), std::string::npos) << install.out;
    EXPECT_EQ(list(), "[TRUSTED]\n1=https://pay.example:443/plugin/\n");
}

}  // namespace
