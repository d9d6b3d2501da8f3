/*
 * Stores one merchant request parameter by walking a constant table of key rows in order. The
 * first row whose key equals the request key, or for Contains rows appears anywhere in it, runs
 * its store function on the shared SessionState. Plain keys write one field of the session, buyer
 * or merchant record. "looppaycount" grows the multiple-payment list, and indexed keys later write
 * into the items of that list.
 */
#include "main/command/RequestIntake.h"

#include <string_view>

#include "main/command/DecimalNumber.h"

namespace zan::main {

namespace {

// Exact compares the whole key; Contains accepts the row key anywhere in the request key, so
// "xmid_3" also reaches the indexed store.
enum class Match { Exact, Contains };

using Store = void (*)(SessionState& state, const CString& key, const CString& value);

struct Row {
    Match match;
    const char* key;
    // Captureless lambdas convert to this plain function pointer, which lets the whole table be a
    // constant array.
    Store store;
};

// "mid_<n>" and "price_<n>" reach the first item numbered n; a key with
// both markers that misses on "mid_" gets a second chance on "price_".
void storeIndexed(SessionState& state, const CString& key, const CString& value)
{
    if (int at = key.Find("mid_"); at >= 0) {
        // ReadDecimal starts just past "mid_", so "mid_2" reaches item 2, while "mid_x" reads 0,
        // and 0 is a number no item carries because numbering starts at 1.
        if (LoopPayItem* item = state.loopPayList.Find(ReadDecimal(key.c_str() + at + 4))) {
            item->mid = value;
            return;
        }
    }
    // Reached when the key has no "mid_" or its item was not found; a key whose number reaches no
    // item stores nothing.
    if (int at = key.Find("price_"); at >= 0)
        if (LoopPayItem* item = state.loopPayList.Find(ReadDecimal(key.c_str() + at + 6)))
            item->price = value;
}

// These macros build captureless lambdas that copy the value into one record field. They
// dereference the record pointers without a check, so the records must exist before any of these
// rows runs.
#define SESSION_FIELD(field) [](SessionState& s, const CString&, const CString& v) { s.session->field = v; }
#define BUYER_FIELD(field) [](SessionState& s, const CString&, const CString& v) { s.buyer->field = v; }

// Values are stored as given, neither trimmed nor lowered: "nointerest" becomes 1 only for exactly
// "yes", so "YES" gives 0, and "looppay" sets the flag whatever its value.
const Row kRows[] = {
    {Match::Exact, "certsinfo", SESSION_FIELD(certsInfo)},
    {Match::Exact, "looppay", [](SessionState& s, const CString&, const CString&) { s.loopPayFlag = 1; }},
    {Match::Exact, "looppaycount",
     [](SessionState& s, const CString&, const CString& v) {
         // The count is kept as given; the items made stop at the list's cap.
         s.loopPayCount = ReadDecimal(v.c_str());
         // A count of 0, a negative count or an unreadable count makes no items. A second
         // "looppaycount" of 3 after one of 2 appends items 1 to 3 again, which leaves five items,
         // and lookups reach the first item of each number.
         if (s.loopPayCount >= 1)
             s.loopPayList.AppendNumbered(s.loopPayCount);
     }},
    {Match::Exact, "mid", SESSION_FIELD(mid)},
    {Match::Contains, "mid_", storeIndexed},
    {Match::Exact, "paymethod", SESSION_FIELD(payMethod)},
    {Match::Exact, "gopaymethod", SESSION_FIELD(goPayMethod)},
    {Match::Exact, "acceptmethod", SESSION_FIELD(acceptMethod)},
    {Match::Exact, "realbankcode", SESSION_FIELD(requestBankCode)},
    {Match::Exact, "bankidinfo", SESSION_FIELD(bankIdInfo)},
    {Match::Exact, "nointerest",
     [](SessionState& s, const CString&, const CString& v) { s.session->noInterest = v == "yes" ? 1 : 0; }},
    {Match::Exact, "quotabase", SESSION_FIELD(quotaBase)},
    {Match::Exact, "cardcodebase", SESSION_FIELD(cardCodeBase)},
    {Match::Exact, "goodname", SESSION_FIELD(goodName)},
    {Match::Exact, "currency", SESSION_FIELD(currency)},
    {Match::Exact, "price",
     [](SessionState& s, const CString&, const CString& v) {
         s.session->price = v;
         s.session->requestedPrice = v;
     }},
    {Match::Contains, "price_", storeIndexed},
    {Match::Exact, "reqsign", SESSION_FIELD(reqSign)},
    {Match::Exact, "plugin_url", SESSION_FIELD(pluginUrl)},
    {Match::Exact, "wallet_url", SESSION_FIELD(walletUrl)},
    {Match::Exact, "seccard", SESSION_FIELD(secCard)},
    {Match::Exact, "pre_seccard", SESSION_FIELD(preSecCard)},
    {Match::Exact, "scardinfo", SESSION_FIELD(sCardInfo)},
    {Match::Exact, "buyername",
     [](SessionState& s, const CString&, const CString& v) {
         s.buyer->buyerName = v;
         s.session->buyerName = v;
     }},
    {Match::Exact, "buyertel", BUYER_FIELD(buyerTel)},
    {Match::Exact, "buyeremail",
     [](SessionState& s, const CString&, const CString& v) {
         s.buyer->buyerEmail = v;
         s.session->buyerEmail = v;
     }},
    {Match::Exact, "recvname", BUYER_FIELD(recvName)},
    {Match::Exact, "recvtel", BUYER_FIELD(recvTel)},
    {Match::Exact, "recvpost", BUYER_FIELD(recvPost)},
    {Match::Exact, "recvaddr", BUYER_FIELD(recvAddr)},
    {Match::Exact, "getinfo_url", SESSION_FIELD(getInfoUrl)},
    {Match::Exact, "mondex_url", SESSION_FIELD(mondexUrl)},
    {Match::Exact, "reserved1", SESSION_FIELD(reserved1)},
    {Match::Exact, "reserved2", SESSION_FIELD(reserved2)},
    {Match::Exact, "reserved3", SESSION_FIELD(reserved3)},
    {Match::Exact, "reserved4", SESSION_FIELD(reserved4)},
    {Match::Exact, "reserved5", SESSION_FIELD(reserved5)},
    {Match::Exact, "bankapi", SESSION_FIELD(bankApi)},
    {Match::Exact, "checkmidurl",
     [](SessionState& s, const CString&, const CString& v) { s.merchant->checkMidUrl = v; }},
};

#undef SESSION_FIELD
#undef BUYER_FIELD

bool matches(const Row& row, const CString& key)
{
    // Exact rows use case-sensitive equality, so the exact "paymethod" row does not catch
    // "gopaymethod", which has its own row.
    return row.match == Match::Exact ? key == row.key : key.Find(row.key) >= 0;
}

}  // namespace

void StoreRequestParameter(SessionState& state, const CString& key, const CString& value)
{
    // Order matters only among Contains rows: a key holding both "mid_" and "price_" meets the
    // "mid_" row first, and storeIndexed then tries both markers.
    for (const Row& row : kRows) {
        if (matches(row, key)) {
            row.store(state, key, value);
            return;
        }
    }
}

}  // namespace zan::main
