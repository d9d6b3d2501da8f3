// The ledger alone: what it keeps across a reopen, that a refused record
// leaves everything as it was, and that a file which is not a ledger is
// not taken for one.

#include <gtest/gtest.h>

#include <fstream>

#include "ApproveFixture.h"

namespace zantest {
namespace {

using zan::server::Ledger;
using zan::server::PaymentRecord;

// Records Open's error text as a non-fatal failure and hands back Open's result as it is, null
// included.
std::unique_ptr<Ledger> OpenLedger(const std::filesystem::path& dir)
{
    std::string error;
    auto ledger = Ledger::Open(dir, error);
    EXPECT_TRUE(ledger) << error;
    return ledger;
}

// Every record shares merchant, method, amount and CP949 fields, and only the digest differs. An
// empty isp or tid names no ISP session or phone transaction.
PaymentRecord Record(const std::string& digest, const std::string& isp = "", const std::string& tid = "")
{
    return {"demo001", "Card", "1000", "card=1&name=\xc4\xab\xb5\xe5", digest, isp, tid};
}

TEST(LedgerTest, KeepsEverythingAcrossAReopen)
{
    TempFolder dir;
    {
        auto ledger = OpenLedger(dir.path());
        ASSERT_TRUE(ledger->AddIspSession({"k1", "demo001", "1000", "11", false}));
        ASSERT_TRUE(ledger->AddPhoneTransaction({"t1", "01012345678", "SKT", "demo001", "1000", 1234567, false, "", false}));
        ASSERT_TRUE(ledger->ConfirmPhoneTransaction("t1", "123456"));
        std::string reason;
        // RecordPayments takes a batch and gives back the approval numbers, or nothing with the
        // reason filled in.
        auto approvals = ledger->RecordPayments({Record("d1", "k1", "t1")}, reason);
        ASSERT_TRUE(approvals) << reason;
        EXPECT_EQ(*approvals, std::vector<std::string>{"00000001"});
    }
    auto ledger = OpenLedger(dir.path());
    auto payments = ledger->Payments();
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].fields, "card=1&name=\xc4\xab\xb5\xe5") << "CP949 bytes back as they were";
    EXPECT_EQ(payments[0].approval, "00000001");
    EXPECT_GT(payments[0].time, 1600000000);
    EXPECT_TRUE(ledger->HasDigest("d1"));
    // Recording the payment used up both the ISP session and the confirmed phone transaction it
    // named, and that state survives the reopen.
    EXPECT_TRUE(ledger->FindIspSession("k1")->used);
    auto t = ledger->FindPhoneTransaction("t1");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->requestedMs, 1234567);
    EXPECT_EQ(t->code, "123456");
    EXPECT_TRUE(t->confirmed);
    EXPECT_TRUE(t->used);
}

TEST(LedgerTest, RefusedRecordLeavesEverythingAsItWas)
{
    TempFolder dir;
    auto ledger = OpenLedger(dir.path());
    ASSERT_TRUE(ledger->AddIspSession({"k1", "demo001", "1000", "11", false}));
    // k2 is added already used, and t1 below is never confirmed, so the cases can name each one.
    ASSERT_TRUE(ledger->AddIspSession({"k2", "demo001", "1000", "11", true}));
    ASSERT_TRUE(ledger->AddPhoneTransaction({"t1", "01012345678", "SKT", "demo001", "1000", 1, false, "", false}));
    std::string reason;
    ASSERT_TRUE(ledger->RecordPayments({Record("old")}, reason));

    struct Case {
        const char* name;
        std::vector<PaymentRecord> items;
        const char* reason;
    };
    // Each batch has a valid first item and a spoiled second one, so the checks below show the
    // refusal is all or nothing: no payment is added, "new1" is not recorded and "k1" stays
    // unused. The reason is matched as a substring.
    const Case cases[] = {
        {"a digest already recorded", {Record("new1", "k1"), Record("old")}, "replay"},
        {"a digest twice in one call", {Record("new1", "k1"), Record("new1")}, "replay"},
        {"a used ISP key", {Record("new1", "k1"), Record("new2", "k2")}, "ISP session key"},
        {"an unknown ISP key", {Record("new1", "k1"), Record("new2", "nope")}, "ISP session key"},
        {"an unconfirmed phone transaction", {Record("new1", "k1"), Record("new2", "", "t1")}, "phone transaction"},
        {"an unknown phone transaction", {Record("new1", "k1"), Record("new2", "", "t9")}, "phone transaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(ledger->RecordPayments(c.items, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(ledger->Payments().size(), 1u);
        EXPECT_FALSE(ledger->HasDigest("new1"));
        EXPECT_FALSE(ledger->FindIspSession("k1")->used) << "the first item's key is not used up";
    }
    // The phone service's own rules: a second confirmation and an unknown tid do nothing.
    EXPECT_TRUE(ledger->ConfirmPhoneTransaction("t1", "111111"));
    // A transaction confirms only once; the second code is refused and the first one stays.
    EXPECT_FALSE(ledger->ConfirmPhoneTransaction("t1", "222222"));
    EXPECT_FALSE(ledger->ConfirmPhoneTransaction("t9", "111111"));
    EXPECT_EQ(ledger->FindPhoneTransaction("t1")->code, "111111");
    EXPECT_FALSE(ledger->AddIspSession({"k1", "demo002", "5", "11", false})) << "a key is issued once";
    // The refused re-add leaves the stored session with its first merchant.
    EXPECT_EQ(ledger->FindIspSession("k1")->mid, "demo001");
}

TEST(LedgerTest, FileThatIsNotALedgerIsRefused)
{
    TempFolder dir;
    // Plain text under the ledger's file name, which Open must refuse and name in its error.
    std::ofstream(dir.path() / "ledger.db") << "not a database, just text that is long enough to look like one";
    std::string error;
    EXPECT_FALSE(Ledger::Open(dir.path(), error));
    EXPECT_NE(error.find("ledger.db"), std::string::npos) << error;
    // Open fails on a folder whose parents do not exist instead of creating them.
    EXPECT_FALSE(Ledger::Open(dir.path() / "missing" / "deeper", error)) << "a folder that does not exist";
}

}  // namespace
}  // namespace zantest
