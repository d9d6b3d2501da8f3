// The command protocol through MInterface: states, request intake, results,
// the multiple-payment items and the wallet commands' bindings.

#include <gtest/gtest.h>

#include "DoubleFiles.h"
#include "MainLibrary.h"
#include "fx/Files.h"
#include "fx/Profile.h"

#include <sys/stat.h>

#include <regex>

using namespace zantest;

namespace {

// One call made while no payment is open: the command number, its first text, the reply expected,
// and whether the "Not Initialized." box must appear.
struct CommandCase {
    int command;
    const char* text1;
    const char* reply;
    // True only where the single "Not Initialized." box is expected; false means the call must
    // raise no box at all.
    bool notInitializedBox;
};

TEST_F(MainLibraryTest, ClosedStateRefusesIntakeAndPaymentOnly)
{
    // No payment is ever opened here, so every command meets the closed state. Per the table,
    // EndSession and Reserved5–7 answer SUCCESS and the rest answer ERROR. Only SetParameter and
    // RunPayment raise the box. The rows above 65535 show that only the low 16 bits pick the
    // command: 0x10000 + SetParameter still acts as SetParameter.
    const CommandCase cases[] = {
        {command::SetParameter, "mid", "ERROR", true},
        {command::RunPayment, "", "ERROR", true},
        {command::GetResult, "paymethod", "ERROR", false},
        {command::GetResult, "encrypted_1", "ERROR", false},
        {command::EndSession, "", "SUCCESS", false},
        {command::Reserved5, "", "SUCCESS", false},
        {command::Reserved6, "", "SUCCESS", false},
        {command::Reserved7, "", "SUCCESS", false},
        {command::SaveBuyerInfo, "", "ERROR", false},
        {command::LoadBuyerInfo, "", "ERROR", false},
        {10, "", "ERROR", false},
        {-1, "", "ERROR", false},
        {65536 + command::SetParameter, "mid", "ERROR", true},  // only the low 16 bits count
        {0x20000 + command::Reserved5, "", "SUCCESS", false},
        {0x1FFFF, "", "ERROR", false},  // low 16 bits read signed: -1
        {32768, "", "ERROR", false},    // -32768
    };
    for (const auto& c : cases) {
        // Clears the recorded boxes before each call, so boxTexts holds only what this one command
        // raised.
        boxes.forgetBoxes();
        EXPECT_EQ(call(c.command, c.text1), c.reply) << "command " << c.command;
        std::vector<std::string> expected;
        if (c.notInitializedBox)
            expected.push_back("Not Initialized.");
        // The whole list is compared, so an empty expected vector asserts that no box appeared.
        EXPECT_EQ(boxes.boxTexts(), expected) << "command " << c.command;
    }
}

TEST_F(MainLibraryTest, HighBitsOfTheCommandAreIgnored)
{
    // 65536 + StartSession keeps StartSession in the low 16 bits, so the payment opens and the
    // SetParameter after it succeeds without a box.
    EXPECT_EQ(call(65536 + command::StartSession, "http://127.0.0.1/plugin/"), "SUCCESS");
    EXPECT_EQ(call(command::SetParameter, "mid", "shop"), "SUCCESS");
    EXPECT_TRUE(boxes.boxTexts().empty());
}

TEST_F(MainLibraryTest, StartWithoutUrlFailsButOpensThePayment)
{
    // An empty URL answers ERROR, yet the payment is open. SetParameter and GetResult work until
    // EndSession closes it, after which both answer ERROR.
    EXPECT_EQ(call(command::StartSession, ""), "ERROR");
    EXPECT_EQ(call(command::SetParameter, "buyername", "kim"), "SUCCESS");
    EXPECT_EQ(call(command::GetResult, "buyername"), "kim");
    EXPECT_TRUE(boxes.boxTexts().empty());
    EXPECT_EQ(call(command::EndSession), "SUCCESS");
    EXPECT_EQ(call(command::SetParameter, "buyername", "kim"), "ERROR");
    EXPECT_EQ(call(command::GetResult, "buyername"), "ERROR");  // no records left to read
}

TEST_F(MainLibraryTest, SecondStartReplacesEveryRecord)
{
    // open() calls StartSession and then stores the pairs. The second open() starts again, and the
    // stored keys read back empty rather than ERROR: the keys are still known, but their records
    // are new.
    open({{"buyername", "kim"}, {"reserved1", "r1"}});
    open();
    EXPECT_EQ(call(command::GetResult, "buyername"), "");
    EXPECT_EQ(call(command::GetResult, "reserved1"), "");
}

TEST_F(MainLibraryTest, ValuesAreStoredUnchangedWhateverTheirBytes)
{
    open();
    // The values cover empty text, surrounding spaces, separator characters, control and high
    // bytes, non-ASCII bytes, and 1 << 20 = 1,048,576 copies of 'v'.
    const std::string values[] = {"", " padded ", "a|b=c&d", "\x01\x7f\xff\xfe", "\xb0\xa1\xb3\xaa",
                                  std::string(1 << 20, 'v')};
    for (const auto& value : values) {
        ASSERT_EQ(call(command::SetParameter, "recvaddr", value), "SUCCESS");
        EXPECT_EQ(call(command::GetResult, "recvaddr"), value);
    }
    // The length 8 keeps the NUL inside the std::string, but the value passes through CString, so
    // only "cut" is stored.
    ASSERT_EQ(call(command::SetParameter, "recvaddr", std::string("cut\0here", 8)), "SUCCESS");
    EXPECT_EQ(call(command::GetResult, "recvaddr"), "cut");  // a text ends at its first NUL
}

// Where each request key lands, as seen by the cipher library's LoadDLL2.
TEST_F(MainLibraryTest, RequestKeysLandInTheirFields)
{
    installDouble("ZANcrypt32");
    // Maps a request key to the LoadDLL2 field it fills.
    struct Row {
        const char* key;
        const char* field;
    };
    const Row rows[] = {
        {"certsinfo", "certsInfo"},       {"mid", "mid"},
        {"paymethod", "payMethod"},       {"gopaymethod", "goPayMethod"},
        {"acceptmethod", "acceptMethod"}, {"realbankcode", "requestBankCode"},
        {"bankidinfo", "bankIdInfo"},     {"quotabase", "quotaBase"},
        {"cardcodebase", "cardCodeBase"}, {"goodname", "goodName"},
        {"currency", "currency"},         {"reqsign", "reqSign"},
        {"plugin_url", "pluginUrl"},      {"wallet_url", "walletUrl"},
        {"seccard", "secCard"},           {"pre_seccard", "preSecCard"},
        {"scardinfo", "sCardInfo"},       {"buyertel", "buyer.buyerTel"},
        {"recvname", "buyer.recvName"},   {"recvtel", "buyer.recvTel"},
        {"recvpost", "buyer.recvPost"},   {"recvaddr", "buyer.recvAddr"},
        {"getinfo_url", "getInfoUrl"},    {"mondex_url", "mondexUrl"},
        {"reserved1", "reserved1"},       {"reserved2", "reserved2"},
        {"reserved3", "reserved3"},       {"reserved4", "reserved4"},
        {"reserved5", "reserved5"},       {"bankapi", "bankApi"},
    };
    // Each key is given "v-" plus its own name, so a value that lands in the wrong field shows
    // which key it came from.
    open();
    for (const Row& row : rows)
        ASSERT_EQ(call(command::SetParameter, row.key, std::string("v-") + row.key), "SUCCESS");
    // Only SaveBuyerInfo hands the records to LoadDLL2, so the log holds the fields only after
    // this call.
    ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    for (const Row& row : rows)
        EXPECT_EQ(loggedField(root, row.field), std::string("v-") + row.key) << row.key;
    EXPECT_EQ(loggedField(root, "resultBankCode"), "");  // the request code is not the result
}

TEST_F(MainLibraryTest, KeysThatFillTwoFields)
{
    installDouble("ZANcrypt32");
    // Each of these three keys fills two fields: a top-level one and either requestedPrice or the
    // matching buyer-record field.
    open({{"price", "15000"}, {"buyername", "kim"}, {"buyeremail", "kim@example.com"}});
    ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    EXPECT_EQ(loggedField(root, "price"), "15000");
    EXPECT_EQ(loggedField(root, "requestedPrice"), "15000");
    EXPECT_EQ(loggedField(root, "buyerName"), "kim");
    EXPECT_EQ(loggedField(root, "buyer.buyerName"), "kim");
    EXPECT_EQ(loggedField(root, "buyerEmail"), "kim@example.com");
    EXPECT_EQ(loggedField(root, "buyer.buyerEmail"), "kim@example.com");
}

TEST_F(MainLibraryTest, KeysMatchExactlyAndCaseSensitively)
{
    installDouble("ZANcrypt32");
    // "PayMethod" and "paymethod " (with its trailing space) do not match "paymethod", and
    // "unknown" is dropped. With buyername set twice, the second value wins.
    open({{"PayMethod", "Card"}, {"paymethod ", "Card"}, {"mid", "shop"}, {"checkmidurl", "http://m/"},
          {"unknown", "x"}, {"buyername", "first"}, {"buyername", "last"}});
    ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    // The result is an empty value, not "<not logged>": the field reaches LoadDLL2 with nothing
    // stored in it.
    EXPECT_EQ(loggedField(root, "payMethod"), "");
    EXPECT_EQ(loggedField(root, "mid"), "shop");  // "checkmidurl" is no mid key
    EXPECT_EQ(loggedField(root, "buyerName"), "last");
}

TEST_F(MainLibraryTest, NoInterestIsOneOnlyForExactlyYes)
{
    installDouble("ZANcrypt32");
    // Only the exact lower-case "yes" stores 1. Upper case, a trailing space, "no" and empty text
    // all store 0.
    const std::pair<const char*, const char*> cases[] = {{"yes", "1"}, {"YES", "0"}, {"yes ", "0"}, {"no", "0"}, {"", "0"}};
    for (const auto& [value, stored] : cases) {
        // Each case opens a new payment, so an earlier "yes" cannot carry over into the next case.
        open({{"nointerest", value}});
        ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
        EXPECT_EQ(loggedField(root, "noInterest"), stored) << "'" << value << "'";
    }
}

TEST_F(MainLibraryTest, PluginUrlParameterReplacesTheStartUrl)
{
    installDouble("ZANcrypt32");
    open({{"plugin_url", "http://other/plugin/"}});
    ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    EXPECT_EQ(loggedField(root, "pluginUrl"), "http://other/plugin/");
}

TEST_F(MainLibraryTest, ClientIdentityIsRecordedOnlyWithAUrl)
{
    installDouble("ZANcrypt32");
    // The payment is opened with a URL, so clientIdentity must take the ip=…&mac=… form checked
    // below.
    open();
    ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    EXPECT_TRUE(std::regex_match(loggedField(root, "clientIdentity"),
                                 std::regex("ip=[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+&mac=[0-9A-F]{2}(-[0-9A-F]{2}){5}")))
        << loggedField(root, "clientIdentity");
    // The empty-URL start answers ERROR but still reopens the payment, and the save that follows
    // logs an empty clientIdentity.
    ASSERT_EQ(call(command::StartSession, ""), "ERROR");
    ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    EXPECT_EQ(loggedField(root, "clientIdentity"), "");
}

// Results written by the modules and the cipher library (here: the stand-in).
TEST_F(MainLibraryTest, ResultKeysReadTheirFields)
{
    installDouble("ZANcrypt32");
    struct Row {
        const char* field;
        const char* key;
    };
    const Row rows[] = {
        {"sessionKey", "sessionkey"},      {"payMethod", "paymethod"},   {"encrypted", "encrypted"},
        {"uid", "uid"},                    {"sid", "sid"},               {"resultBankCode", "realbankcode"},
        {"quotaInterest", "quotainterest"}, {"cardQuota", "cardquota"},  {"buyer.buyerName", "buyername"},
        {"buyer.buyerTel", "buyertel"},    {"buyer.buyerEmail", "buyeremail"}, {"buyer.recvName", "recvname"},
        {"buyer.recvTel", "recvtel"},      {"buyer.recvPost", "recvpost"}, {"buyer.recvAddr", "recvaddr"},
        {"reserved1", "reserved1"},        {"reserved5", "reserved5"},
    };
    for (const Row& row : rows)
        tellDouble(root, "Write", row.field, std::string("w-") + row.field);
    // realbankcode is stored as a request value. After the load, GetResult("realbankcode") must
    // still return the written resultBankCode, because that key reads the result field.
    open({{"realbankcode", "request-code"}});
    ASSERT_EQ(call(command::LoadBuyerInfo), "SUCCESS");
    for (const Row& row : rows)
        EXPECT_EQ(call(command::GetResult, row.key), std::string("w-") + row.field) << row.key;
}

TEST_F(MainLibraryTest, FreshPaymentHasEmptyResultsAndRequestKeysAreNotReadable)
{
    // On a fresh payment the result keys read empty. Request-only keys, a key in a different case,
    // the empty key, and indexed keys with no multiple payment all answer ERROR.
    open();
    for (const char* key : {"sessionkey", "paymethod", "encrypted", "uid", "sid", "realbankcode", "quotainterest",
                            "cardcode", "cardquota", "buyername", "recvaddr", "reserved3"})
        EXPECT_EQ(call(command::GetResult, key), "") << key;
    for (const char* key : {"goodname", "price", "mid", "currency", "Paymethod", "", "sessionkey_1", "encrypted_1"})
        EXPECT_EQ(call(command::GetResult, key), "ERROR") << key;
}

TEST_F(MainLibraryTest, CardCodeFollowsThePayMethod)
{
    installDouble("ZANcrypt32");
    // Each payMethod value selects a different source for cardcode. "Card" reads cardCode,
    // "ZANcard" reads cyberMoneyKind, and "VCard" reads vCardCode. Any other value, including
    // lower-case "card" and empty text, reads "".
    tellDouble(root, "Write", "cardCode", "card");
    tellDouble(root, "Write", "cyberMoneyKind", "40");
    tellDouble(root, "Write", "vCardCode", "vcard");
    const std::pair<const char*, const char*> cases[] = {
        {"Card", "card"}, {"ZANcard", "40"}, {"VCard", "vcard"}, {"Account", ""}, {"card", ""}, {"", ""}};
    for (const auto& [method, code] : cases) {
        // payMethod is rewritten before each open(), so each load brings back a different method.
        tellDouble(root, "Write", "payMethod", method);
        open();
        ASSERT_EQ(call(command::LoadBuyerInfo), "SUCCESS");
        EXPECT_EQ(call(command::GetResult, "cardcode"), code) << method;
    }
}

TEST_F(MainLibraryTest, LoopPayItemsAreNumberedPerCountAndFoundFirstFirst)
{
    // Each looppaycount adds that many items numbered from 1, so two counts of 2 give items 1, 2,
    // 1, 2. Item number 0, number 3 and a non-digit suffix find no item.
    open({{"looppaycount", "2"}, {"looppaycount", "2"}});
    // Four items numbered 1, 2, 1, 2: keys reach the first of each number.
    EXPECT_EQ(call(command::GetResult, "sessionkey_1"), "");
    EXPECT_EQ(call(command::GetResult, "encrypted_2"), "");
    EXPECT_EQ(call(command::GetResult, "sessionkey_3"), "ERROR");
    EXPECT_EQ(call(command::GetResult, "encrypted_0"), "ERROR");
    EXPECT_EQ(call(command::GetResult, "encrypted_x"), "ERROR");
    // SetParameter on an item number that does not exist still answers SUCCESS, although GetResult
    // on such a number answers ERROR.
    EXPECT_EQ(call(command::SetParameter, "mid_3", "nowhere"), "SUCCESS");
}

TEST_F(MainLibraryTest, IndexedKeysBeforeTheCountStoreNothing)
{
    // No looppaycount has been given, so no items exist yet and the indexed keys have nowhere to
    // store.
    open({{"mid_1", "shop"}, {"price_1", "100"}});
    EXPECT_EQ(call(command::GetResult, "encrypted_1"), "ERROR");
}

TEST_F(MainLibraryTest, LoopPayCountValues)
{
    struct Case {
        const char* count;
        int reachable;  // highest item number that exists
    };
    // Leading blanks and a sign are read, and reading stops at the first non-digit, so "  +2x"
    // gives 2. Zero, negative, non-numeric and empty counts give no items. Any larger count stops
    // at 1000 items.
    const Case cases[] = {
        {"3", 3}, {"  +2x", 2}, {"0", 0}, {"-5", 0}, {"abc", 0}, {"", 0},
        {"2147483647", 1000}, {"99999999999", 1000},  // capped far above any real multiple payment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        library.Release();  // a freshly loaded library: no items from the previous case
        Load();
        open({{"looppaycount", c.count}});
        // With no reachable item, only the check below runs: item 1 must answer ERROR.
        if (c.reachable > 0) {
            EXPECT_EQ(call(command::GetResult, "encrypted_" + std::to_string(c.reachable)), "");
        }
        // The number one past the last item must not exist. For example, "3" leaves encrypted_4
        // answering ERROR, and the capped counts leave encrypted_1001 answering ERROR.
        EXPECT_EQ(call(command::GetResult, "encrypted_" + std::to_string(c.reachable + 1)), "ERROR");
    }
}

TEST_F(MainLibraryTest, LoopPayListIsCappedAcrossCounts)
{
    // The cap counts the whole list. 600 + 600 would make 1200 items, but only 400 more fit under
    // 1000, so encrypted_601 still finds nothing.
    open({{"looppaycount", "600"}, {"looppaycount", "600"}});
    // 600 items, then 400 more numbered 1 to 400 before the cap stops it.
    EXPECT_EQ(call(command::GetResult, "encrypted_600"), "");
    EXPECT_EQ(call(command::GetResult, "encrypted_601"), "ERROR");
}

TEST_F(MainLibraryTest, EndSessionEmptiesTheItemsOnlyForAnAnnouncedMultiplePayment)
{
    // EndSession empties the items only once "looppay" has been stored. Here only the count is
    // set, so item 2 survives.
    open({{"looppaycount", "2"}});
    ASSERT_EQ(call(command::EndSession), "SUCCESS");
    EXPECT_EQ(call(command::GetResult, "encrypted_2"), "");  // no "looppay": the items stay

    open({{"looppay", "no"}});  // any value, even one meaning no, sets the flag
    ASSERT_EQ(call(command::EndSession), "SUCCESS");
    EXPECT_EQ(call(command::GetResult, "encrypted_1"), "ERROR");

    open({{"looppaycount", "1"}});  // the flag outlives the payment
    ASSERT_EQ(call(command::EndSession), "SUCCESS");
    // The flag set in the previous payment is still on, so this EndSession empties the one new
    // item as well.
    EXPECT_EQ(call(command::GetResult, "encrypted_1"), "ERROR");
}

TEST_F(MainLibraryTest, MixedIndexedKeyFallsBackToThePriceMarker)
{
    installDouble("ZANcrypt32");
    // "mid_x_price_2" fills neither mid nor price: price keeps "unchanged" and mid stays empty.
    open({{"looppaycount", "2"}, {"mid_x_price_2", "2000"}, {"price", "unchanged"}});
    ASSERT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    EXPECT_EQ(loggedField(root, "price"), "unchanged");
    EXPECT_EQ(loggedField(root, "mid"), "");
}

// Command 4 runs the payment window modally: cancelled, it answers ERROR and
// leaves nothing encrypted.
TEST_F(MainLibraryTest, CancelledPaymentWindowEndsInError)
{
    open({{"mid", "shop"}});
    // Dialog 129 is answered with a click on control 1014. The run must then answer ERROR with
    // encrypted and sessionkey still empty.
    boxes.onDialog(129, zantest::UiObserver::click(1014));
    EXPECT_EQ(call(command::RunPayment), "ERROR");
    // Exactly one dialog was opened during the run, and it was 129.
    EXPECT_EQ(boxes.openedDialogs(), std::vector<int>{129});
    EXPECT_EQ(call(command::GetResult, "encrypted"), "");
    EXPECT_EQ(call(command::GetResult, "sessionkey"), "");
}

// Commands 8 and 9 and the download of a missing cipher library.
TEST_F(MainLibraryTest, WalletCommandsCallLoadDll2WithTheirOperation)
{
    installDouble("ZANcrypt32");
    installDouble("ZANnet");
    open({{"plugin_url", ""}});
    EXPECT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    EXPECT_EQ(call(command::LoadBuyerInfo), "SUCCESS");
    EXPECT_EQ(loggedCalls(root, "LoadDLL2"), (std::vector<std::string>{std::to_string(walletop::SaveToWallet),
                                                                 std::to_string(walletop::LoadFromWallet)}));
    EXPECT_TRUE(loggedCalls(root, "GetFile").empty());  // present: never fetched
}

TEST_F(MainLibraryTest, LoadBuyerInfoFillsTheBuyerRecordInPlace)
{
    installDouble("ZANcrypt32");
    // The written name is raw non-ASCII bytes. GetResult must return them unchanged, and the load
    // must replace the stored "before".
    tellDouble(root, "Write", "buyer.buyerName", "\xb1\xe8\xc3\xb6\xbc\xf6");
    tellDouble(root, "Write", "buyer.recvAddr", "Seoul");
    open({{"buyername", "before"}});
    ASSERT_EQ(call(command::LoadBuyerInfo), "SUCCESS");
    EXPECT_EQ(call(command::GetResult, "buyername"), "\xb1\xe8\xc3\xb6\xbc\xf6");
    EXPECT_EQ(call(command::GetResult, "recvaddr"), "Seoul");
}

TEST_F(MainLibraryTest, MissingCipherLibraryIsDownloadedThenLoaded)
{
    installDouble("ZANnet");
    tellDouble(root, "GetFile", "source", TempMachineRoot::buildOutputDir() + "/testlibs/ZANcrypt32/ZANcrypt32.dll");
    open({{"plugin_url", "http://127.0.0.1:8080/plugin/"}});
    EXPECT_EQ(call(command::SaveBuyerInfo), "SUCCESS");
    // The URL is plugin_url plus "files/" and the library name, and the target is in system32. The
    // log line holds the URL, the target and two "none" fields, separated by TABs.
    EXPECT_EQ(loggedCalls(root, "GetFile"),
              (std::vector<std::string>{"http://127.0.0.1:8080/plugin/files/ZANcrypt32.dll\t" + root.system32() +
                                        "/ZANcrypt32.dll\tnone\tnone"}));
    EXPECT_EQ(loggedCalls(root, "LoadDLL2"), (std::vector<std::string>{std::to_string(walletop::SaveToWallet)}));
}

TEST_F(MainLibraryTest, WalletCommandFailures)
{
    struct Case {
        const char* name;
        bool net;
        const char* getFileResult;
        // When set, these bytes are written where the cipher library would be, so no download is
        // attempted.
        const char* cryptBytes;  // a file in place of the library, or null
        std::string pluginUrl;
        std::vector<std::string> boxes;
        // How many GetFile lines the case's log must hold.
        size_t getFileCalls;
    };
    // Every case ends with SaveBuyerInfo answering ERROR and LoadDLL2 never called. A box appears
    // only when a file is present but fails to load. A URL lengthened by 250 'p's makes no
    // download attempt.
    const Case cases[] = {
        {"no network library", false, "1", nullptr, "http://h/p/", {}, 0},
        {"download fails", true, "0", nullptr, "http://h/p/", {}, 1},
        {"download leaves no file", true, "1", nullptr, "http://h/p/", {"Load Library Error[1] = 126"}, 1},
        {"not a library", true, "1", "not an ELF file", "http://h/p/", {"Load Library Error[1] = 193"}, 0},
        {"url past the limit", true, "1", nullptr, "http://h/" + std::string(250, 'p') + "/", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own machine root, and that root's ini and log are the ones written
        // and checked below.
        TempMachineRoot caseRoot;
        caseRoot.install(zan::kMainLibrary);
        if (c.net)
            caseRoot.install("testlibs/ZANnet/ZANnet.dll");
        if (c.cryptBytes) {
            ASSERT_TRUE(fx::WriteFileAtomically((caseRoot.system32() + "/" + zan::kCryptLibrary).c_str(), c.cryptBytes));
        }
        tellDouble(caseRoot, "GetFile", "result", c.getFileResult);
        boxes.forgetBoxes();
        // The session opens with SUCCESS, so the ERROR below comes from the save alone.
        ASSERT_EQ(call(command::StartSession, c.pluginUrl), "SUCCESS");
        EXPECT_EQ(call(command::SaveBuyerInfo), "ERROR");
        EXPECT_EQ(boxes.boxTexts(), c.boxes);
        EXPECT_EQ(loggedCalls(caseRoot, "GetFile").size(), c.getFileCalls);
        EXPECT_TRUE(loggedCalls(caseRoot, "LoadDLL2").empty());
    }
}

TEST_F(MainLibraryTest, LoadingRecordsTheVersionAndKeepsTheRestOfTheTable)
{
    std::string table = root.system32() + "/" + zan::kVersionTable;
    // Loading the library during set-up records its version under [VERSION] in the version table
    // in system32.
    EXPECT_EQ(fx::ReadProfileString("VERSION", zan::kMainLibrary, "", table.c_str()), "4115");

    library.Release();
    // The table holds a comment line, another library's entry and another section, and chmod 0444
    // makes it read-only. After the reload, only ZANmain.dll's value may change; every other line
    // must stay as written.
    ASSERT_TRUE(fx::WriteFileAtomically(table.c_str(), "; versions\n[VERSION]\nZANnet.dll=4100\nZANmain.dll=1\n[OTHER]\nk=v\n"));
    ASSERT_EQ(chmod(table.c_str(), 0444), 0);
    Load();
    EXPECT_EQ(*fx::ReadFile(table.c_str()), "; versions\n[VERSION]\nZANnet.dll=4100\nZANmain.dll=4115\n[OTHER]\nk=v\n");
}

}  // namespace
