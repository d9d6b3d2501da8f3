// `zanpay pay` as a merchant's integrator runs it: a real zanpay process.
// The calls it makes are checked byte for byte against a ZANmain stand-in
// that records them; whole payments run through the real libraries, the
// payment window with the test card module and a loopback payment server,
// whose results the test decrypts as the payment server would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PaymentRig.h"
#include "TempMachineRoot.h"
#include "ZanpayProcess.h"
#include "host/Escape.h"

namespace zantest {
namespace {

// "가" in either encoding.
const std::string kGaUtf8 = "\xEA\xB0\x80";
// The tests compare these byte for byte. Requests are written in UTF-8, while the logged calls and
// the double's answers use the code-page-949 form, so a conversion shows up as one constant taking
// the other's place.
const std::string kGaCp949 = "\xB0\xA1";

// rfind with position 0 matches only at the start of each line, so an empty prefix returns every
// line. The lines keep their order.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

// Creates or truncates the file and writes it in binary, so CR bytes and encodings reach zanpay
// unchanged. The temporary stream closes at the end of the statement, before the returned path is
// used. A failed open is not reported.
std::string WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// Splits on LF only, so a CR stays at the end of its line. A file that does not exist gives an
// empty vector, which callers compare like any other result.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The single payment's result keys, in the order zanpay prints them.
const std::vector<std::string> kSingleKeys = {
    "sessionkey", "paymethod", "encrypted", "uid", "sid", "realbankcode", "quotainterest", "cardcode",
    "cardquota", "buyername", "buyertel", "buyeremail", "recvname", "recvtel", "recvpost", "recvaddr",
    "reserved1", "reserved2", "reserved3", "reserved4", "reserved5"};

// ---- the calls, against the recording stand-in --------------------------------

class PayCalls : public ::testing::Test {
protected:
    // The request file is always the last argument, after any extra options. It is rewritten for
    // every call. The Qt offscreen platform lets the run go on without a display.
    ZanpayResult pay(const std::string& request, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"pay", "--root", root.path(), "--lib", kDouble, "--server", kUrl};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(WriteFile(root.path() + "/request.txt", request));
        return RunZanpay(root.path(), args, {{"QT_QPA_PLATFORM", "offscreen"}});
    }
    // The double's MInterface reads this file to choose its replies, so it must be written before
    // pay() for the answers to apply.
    void answer(const std::string& ini) const { WriteFile(root.path() + "/testlibs.ini", ini); }
    // One line per MInterface call, in call order. Tab, newline and backslash in the two texts are
    // escaped by the double.
    std::vector<std::string> calls() const { return ReadLines(root.path() + "/testlibs.log"); }

    // Passed through --lib, so zanpay loads this build's logging MInterface rather than a library
    // from the machine root.
    static inline const std::string kDouble = TempMachineRoot::buildOutputDir() + "/testlibs/ZANmain/ZANmain.dll";
    // Only handed over with command 0. The double answers every call itself and opens no
    // connection, so nothing has to listen on this address.
    static inline const std::string kUrl = "https://127.0.0.1:8443/plugin/";
    // gtest builds a fresh fixture for each test, so the log and the ini never carry over from one
    // test to another.
    TempMachineRoot root;
};

// The request mixes a comment, a CRLF line end, a blank line, UTF-8 and an escaped tab. The log
// must show the comment and blank line dropped, the CR gone, the name converted, and a real tab
// that the double escaped back to backslash-t.
TEST_F(PayCalls, OpenRequestRunResultsEndInThatOrder)
{
    // The buyername answer goes out in the code-page-949 form and must be printed in UTF-8. The
    // encrypted answer holds a backslash, which the output prints doubled.
    answer("[GetResult]\nbuyername=" + kGaCp949 + "\nencrypted=a\\b\n");
    const ZanpayResult r = pay("# a checkout for two merchants\n"
                               "mid=shop01\r\n"
                               "goodname=" + kGaUtf8 + " mouse\n"
                               "\n"
                               "looppay=yes\n"
                               "looppaycount=2\n"
                               "recvaddr=line\\tone\n");
    ASSERT_EQ(r.status, 0) << Shown(r);
    EXPECT_EQ(r.err, "");

    // Command 0 carries the server URL with an empty second text. Next comes one command 2 per
    // parameter, in file order, and then command 4 to run the payment.
    std::vector<std::string> expected = {
        "MInterface\t0\t" + kUrl + "\t",
        "MInterface\t2\tmid\tshop01",
        "MInterface\t2\tgoodname\t" + kGaCp949 + " mouse",
        "MInterface\t2\tlooppay\tyes",
        "MInterface\t2\tlooppaycount\t2",
        "MInterface\t2\trecvaddr\tline\\tone",
        "MInterface\t4\t\t",
    };
    // looppaycount=2 makes zanpay ask for sessionkey_1, sessionkey_2 after sessionkey and
    // encrypted_1, encrypted_2 after encrypted. This is the list PayResultKeys(2) gives.
    const std::vector<std::string> keys = {
        "sessionkey", "sessionkey_1", "sessionkey_2", "paymethod", "encrypted", "encrypted_1", "encrypted_2",
        "uid", "sid", "realbankcode", "quotainterest", "cardcode", "cardquota", "buyername", "buyertel",
        "buyeremail", "recvname", "recvtel", "recvpost", "recvaddr", "reserved1", "reserved2", "reserved3",
        "reserved4", "reserved5"};
    // Each result is fetched with command 3, the key as the first text, in the order it is
    // printed.
    for (const std::string& key : keys)
        expected.push_back("MInterface\t3\t" + key + "\t");
    expected.push_back("MInterface\t1\t\t");
    EXPECT_EQ(calls(), expected) << "command 1 ends the payment, after the last result";

    // Any key not named in the ini gets the double's default answer, the key followed by '?'.
    std::vector<std::string> out = {"reply: SUCCESS"};
    for (const std::string& key : keys) {
        const std::string value = key == "buyername" ? kGaUtf8 : key == "encrypted" ? "a\\\\b" : key + "?";
        out.push_back("result: " + key + "=" + value);
    }
    EXPECT_EQ(r.out, out);
}

// With --raw the code-page-949 bytes are neither refused nor converted. They reach command 2 as
// written, and the answer is printed unchanged.
TEST_F(PayCalls, RawPassesTheBytesBothWays)
{
    answer("[GetResult]\nbuyername=" + kGaCp949 + "\n");
    const ZanpayResult r = pay("goodname=" + kGaCp949 + "\n", {"--raw"});
    ASSERT_EQ(r.status, 0) << Shown(r);
    const std::vector<std::string> log = calls();
    // log[0] is command 0, so log[1] is the first parameter. The size check keeps that index in
    // range.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "MInterface\t2\tgoodname\t" + kGaCp949);
    EXPECT_EQ(Starting(r.out, "result: buyername="), std::vector<std::string>{"result: buyername=" + kGaCp949});
}

struct ReplyCase {
    const char* name;
    // status is zanpay's expected exit status for this reply.
    std::string reply;  // command 4's
    int status;
};
// gtest finds this overload and prints a case by its name instead of dumping its fields.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class PayReply : public PayCalls, public ::testing::WithParamInterface<ReplyCase> {};

// Only the exact reply SUCCESS gives status 0; the lowercase case shows the comparison is
// case-sensitive. Whatever the reply, every result is printed and command 1 comes last.
TEST_P(PayReply, DecidesTheExitStatusAndTheResultsFollowEitherWay)
{
    const ReplyCase& c = GetParam();
    answer("[RunPayment]\nreply=" + c.reply + "\n");
    const ZanpayResult r = pay("mid=shop01\n");
    EXPECT_EQ(r.status, c.status) << Shown(r);
    // One reply line plus one line per single-payment key, since this request has no looppaycount.
    ASSERT_EQ(r.out.size(), 1 + kSingleKeys.size()) << Shown(r);
    EXPECT_EQ(r.out[0], "reply: " + c.reply);
    EXPECT_EQ(r.out.back(), "result: reserved5=reserved5?");
    EXPECT_EQ(calls().back(), "MInterface\t1\t\t");
}

// The name generator gives each instance the case's name, such as Cases/PayReply.…/Success.
INSTANTIATE_TEST_SUITE_P(Cases, PayReply,
                         ::testing::Values(ReplyCase{"Success", "SUCCESS", 0}, ReplyCase{"Error", "ERROR", 1},
                                           ReplyCase{"AnythingElse", "success", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bad usage or a bad request: a clear message, and no call at all, so no
// payment is ever opened on half a request.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // after "pay --root R --lib L"; "{request}" is the request file
    std::string request;
    // Usage and request errors expect status 2; a request file that cannot be read expects 1.
    int status;
    // Request errors go to standard output, each prefixed with error: and the line number.
    std::vector<std::string> out;
    // A {missing} in this text is replaced by the absent file's path before it is compared.
    std::string err;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PayRefusal : public PayCalls, public ::testing::WithParamInterface<RefusalCase> {};

// The argument list is built by hand so a case can leave out --server or the request file, or put
// an unknown option before the rest.
TEST_P(PayRefusal, SaysWhyAndCallsNothing)
{
    const RefusalCase& c = GetParam();
    const std::string requestPath = WriteFile(root.path() + "/request.txt", c.request);
    std::vector<std::string> args = {"pay", "--root", root.path(), "--lib", kDouble};
    for (const std::string& arg : c.args)
        args.push_back(arg == "{request}" ? requestPath : arg == "{missing}" ? root.path() + "/none.txt" : arg);
    const ZanpayResult r = RunZanpay(root.path(), args, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.status, c.status) << Shown(r);
    EXPECT_EQ(r.out, c.out);
    std::string err = c.err;
    if (auto at = err.find("{missing}"); at != std::string::npos)
        err.replace(at, 9, root.path() + "/none.txt");
    EXPECT_EQ(r.err, err);
    // The double appends to testlibs.log on every call, so the file's absence shows that not even
    // command 0 was made.
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/testlibs.log")) << "no MInterface call";
}

// MalformedLines expects an error for every bad line, not just the first. Errors are numbered from
// 1, counting the good first line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayRefusal,
    ::testing::Values(
        RefusalCase{"MalformedLines", {"--server", "http://127.0.0.1/", "{request}"}, "mid=shop01\nprice 1000\n=9\n", 2,
                    {"error: line 2: no '=' in the line (a parameter is key=value)", "error: line 3: no key before '='"},
                    ""},
        RefusalCase{"CodePage949WithoutRaw", {"--server", "http://127.0.0.1/", "{request}"},
                    "goodname=" + kGaCp949 + "\n", 2, {"error: line 1: not UTF-8 (code page 949 bytes need --raw)"},
                    ""},
        RefusalCase{"MissingRequestFile", {"--server", "http://127.0.0.1/", "{missing}"}, "", 1, {},
                    "zanpay pay: cannot read {missing}\n"},
        RefusalCase{"NoServer", {"{request}"}, "mid=a\n", 2, {},
                    "zanpay pay: --server URL is required\n(see zanpay pay --help)\n"},
        RefusalCase{"NoRequest", {"--server", "http://127.0.0.1/"}, "", 2, {},
                    "zanpay pay: missing argument\n(see zanpay pay --help)\n"},
        RefusalCase{"UnknownOption", {"--window", "--server", "http://127.0.0.1/", "{request}"}, "mid=a\n", 2, {},
                    "zanpay pay: unknown option --window\n(see zanpay pay --help)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- whole payments through the real libraries ---------------------------------

class PayThroughTheWindow : public ::testing::Test {
protected:
    // The test stops unless both install and trust succeeded. Then the test card module is
    // installed and given its fill and card data lines, so every payment in this fixture can
    // complete in the window.
    void SetUp() override
    {
        ASSERT_EQ(rig.installStatus, 0) << rig.installOutput;
        ASSERT_EQ(rig.trustStatus, 0) << rig.trustOutput;
        rig.InstallCardModule();
        rig.TellModule(std::string("fill=card\ndata=") + kCardData + "\n");
    }

    // `zanpay pay` with the request lines after the merchant's own, the
    // --auto lines (none: no --auto at all) and `env` added.
    ZanpayResult pay(const std::string& extraRequest, const std::string* autoLines,
                     std::vector<std::pair<std::string, std::string>> env = {{"QT_QPA_PLATFORM", "offscreen"}})
    {
        // The runtime directory is given owner-only permissions, as the XDG base directory rules
        // require for XDG_RUNTIME_DIR. It is added to whatever environment the caller passed.
        const std::string runtime = rig.root.path() + "/run";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        env.emplace_back("XDG_RUNTIME_DIR", runtime);
        // There is no --lib here, so zanpay loads the real libraries installed in the rig's root.
        std::vector<std::string> args = {"pay", "--root", rig.root.path(), "--server", rig.PluginUrl()};
        // A null pointer leaves --auto out entirely. That differs from an empty script, which is
        // used up at the first dialog and gives a different cancel message.
        if (autoLines) {
            args.push_back("--auto");
            args.push_back(WriteFile(rig.root.path() + "/pay.auto", *autoLines));
        }
        // The merchant's fixed request comes first and extraRequest after it, so a case adds
        // parameters without repeating these.
        args.push_back(WriteFile(rig.root.path() + "/request.txt",
                                 "# the merchant's page\nmid=shop01\nprice=1000\ngoodname=" + kGaUtf8 +
                                     "\ngopaymethod=Card\ncertsinfo=00=1\nreqsign=noconfirm\nbuyername=" + kGaUtf8 +
                                     "\n" + extraRequest));
        return RunZanpay(rig.root.path(), args, std::move(env));
    }

    // The "result: key=value" lines as key and unescaped value, in order.
    static std::vector<std::pair<std::string, std::string>> results(const ZanpayResult& r)
    {
        // The 8 characters skipped are "result: ". The key ends at the first '=', so a value may
        // itself contain '='. Each value is unescaped back to its real bytes.
        std::vector<std::pair<std::string, std::string>> found;
        for (const std::string& line : Starting(r.out, "result: ")) {
            const size_t eq = line.find('=');
            found.emplace_back(line.substr(8, eq - 8), zan::host::Unescape(line.substr(eq + 1)));
        }
        return found;
    }
    static std::vector<std::string> keysOf(const std::vector<std::pair<std::string, std::string>>& results)
    {
        std::vector<std::string> keys;
        for (const auto& [key, value] : results)
            keys.push_back(key);
        return keys;
    }
    // The first match wins. "(none)" marks an absent key so that it cannot be mistaken for an
    // empty value.
    static std::string valueOf(const std::vector<std::pair<std::string, std::string>>& results, const std::string& key)
    {
        for (const auto& [k, value] : results)
            if (k == key)
                return value;
        return "(none)";
    }
    // Counts the module log lines that start with ZANcd.dll, a tab and the kind, for example load
    // or release.
    size_t logged(const std::string& kind) const { return Starting(rig.ModuleLog(), "ZANcd.dll\t" + kind).size(); }

    PaymentRig rig;
};

// The script answers dialog 129. The output must list that dialog and then dialog 3001, both
// before the reply.
TEST_F(PayThroughTheWindow, CardPaymentPrintsSuccessAndResultsThatDecrypt)
{
    const std::string autoLines = "dialog 129 click 1000\n";
    const ZanpayResult r = pay("", &autoLines);
    ASSERT_EQ(r.status, 0) << Shown(r);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Starting(r.out, "dialog: "), (std::vector<std::string>{"dialog: 129", "dialog: 3001"}));
    // The reply comes after the window's lines, the results after the reply.
    ASSERT_EQ(r.out.size(), 2 + 1 + kSingleKeys.size()) << Shown(r);
    EXPECT_EQ(r.out[2], "reply: SUCCESS");

    const auto found = results(r);
    EXPECT_EQ(keysOf(found), kSingleKeys);
    EXPECT_EQ(valueOf(found, "paymethod"), "Card");
    EXPECT_EQ(valueOf(found, "cardcode"), "11");
    EXPECT_EQ(valueOf(found, "cardquota"), "00");
    EXPECT_EQ(valueOf(found, "buyername"), kGaUtf8) << "code page 949 inside, UTF-8 on the output";
    EXPECT_EQ(valueOf(found, "realbankcode"), "");
    // rig.Open decrypts the encrypted result with the printed session key. The decrypted data must
    // equal the card data the module was told to fill.
    auto opened = rig.Open(valueOf(found, "encrypted"), valueOf(found, "sessionkey"));
    ASSERT_TRUE(opened) << Shown(r);
    EXPECT_EQ(opened->payMethod, "Card");
    EXPECT_EQ(opened->data, kCardData);

    // The module is loaded once and released once, and the server's info path is requested exactly
    // once.
    EXPECT_EQ(logged("load"), 1u);
    EXPECT_EQ(logged("release"), 1u) << "the window released its module";
    EXPECT_EQ(rig.RequestsFor(kInfoPath), 1u);
}

TEST_F(PayThroughTheWindow, MultiplePaymentPrintsEveryItemsKeyAndMessage)
{
    const std::string autoLines = "dialog 129 click 1000\n";
    const ZanpayResult r =
        pay("looppay=yes\nlooppaycount=2\nmid_1=shopA\nprice_1=600\nmid_2=shopB\nprice_2=400\n", &autoLines);
    ASSERT_EQ(r.status, 0) << Shown(r);
    EXPECT_EQ(Starting(r.out, "reply: "), std::vector<std::string>{"reply: SUCCESS"}) << Shown(r);

    const auto found = results(r);
    std::vector<std::string> keys = kSingleKeys;
    // encrypted_N is inserted first, at index 3, right after encrypted. Inserting sessionkey_N at
    // index 1 then shifts the whole run by two, giving sessionkey, sessionkey_1, sessionkey_2,
    // paymethod, encrypted, encrypted_1, encrypted_2. In the other order, encrypted_N would land
    // before encrypted.
    keys.insert(keys.begin() + 3, {"encrypted_1", "encrypted_2"});
    keys.insert(keys.begin() + 1, {"sessionkey_1", "sessionkey_2"});
    EXPECT_EQ(keysOf(found), keys);
    std::vector<std::string> sessionKeys;
    for (const std::string item : {"1", "2"}) {
        SCOPED_TRACE("item " + item);
        auto opened = rig.Open(valueOf(found, "encrypted_" + item), valueOf(found, "sessionkey_" + item));
        ASSERT_TRUE(opened) << Shown(r);
        EXPECT_EQ(opened->data, kCardData);
        sessionKeys.push_back(opened->key);
    }
    // Two items that decrypt under equal session keys would fail here.
    EXPECT_NE(sessionKeys[0], sessionKeys[1]) << "each item under its own session key";
}

struct CancelCase {
    const char* name;
    // The flag is kept apart from autoLines because an empty script still means passing --auto.
    bool withAuto;
    std::string autoLines;
    std::string err;
};
void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class PayCancelled : public PayThroughTheWindow, public ::testing::WithParamInterface<CancelCase> {};

// A cancelled window still ends in reply ERROR and status 1. Every result key is printed with an
// empty session key, no certificate request is made, and the module is released once.
TEST_P(PayCancelled, PrintsErrorExitsOneAndReleasesEverything)
{
    const CancelCase& c = GetParam();
    const ZanpayResult r = pay("", c.withAuto ? &c.autoLines : nullptr);
    EXPECT_EQ(r.status, 1) << Shown(r);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(Starting(r.out, "reply: "), std::vector<std::string>{"reply: ERROR"}) << Shown(r);
    const auto found = results(r);
    EXPECT_EQ(keysOf(found), kSingleKeys) << "the results are printed after a cancel too";
    EXPECT_EQ(valueOf(found, "sessionkey"), "");
    EXPECT_EQ(valueOf(found, "encrypted").find("Data="), std::string::npos) << "nothing was encrypted";
    EXPECT_EQ(rig.RequestsFor(kCertPath), 0u);
    EXPECT_EQ(logged("release"), 1u);
}

// The cancel button expects nothing on standard error. An empty script and a run with no script
// each expect their own message saying why dialog 129 was cancelled.
INSTANTIATE_TEST_SUITE_P(
    Cases, PayCancelled,
    ::testing::Values(CancelCase{"ByTheCancelButton", true, "dialog 129 click 1014\n", ""},
                      CancelCase{"WhenTheScriptIsUsedUp", true, "",
                                 "zanpay --auto: script used up: dialog 129 cancelled\n"},
                      CancelCase{"WithoutDisplayOrScript", false, "",
                                 "dialog 129 cancelled: nobody can answer it here\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zantest
