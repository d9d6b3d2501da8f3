/*
 * Answers one result key by walking a constant table of key rows. The first row whose key equals
 * the requested key, or for Contains rows appears in it, runs its reader against the shared
 * SessionState. Each reader returns nothing when the record it needs is absent, so a request made
 * while no records exist yields no value rather than reading a null record. Indexed keys read the
 * per-item values of the multiple payment.
 */
#include "main/command/ResultTable.h"

#include "main/command/DecimalNumber.h"

namespace zan::main {

namespace {

enum class Match { Exact, Contains };

using Read = std::optional<CString> (*)(const SessionState& state, const CString& key);

struct Row {
    Match match;
    const char* key;
    Read read;
};

// A "sessionkey_" marker whose item is missing falls through to the "encrypted_" test;
// "sessionkey_7" with only three items ends in nullopt.
std::optional<CString> readIndexed(const SessionState& state, const CString& key)
{
    if (int at = key.Find("sessionkey_"); at >= 0)
        if (const LoopPayItem* item = state.loopPayList.Find(ReadDecimal(key.c_str() + at + 11)))
            return item->sessionKey;
    if (int at = key.Find("encrypted_"); at >= 0)
        if (const LoopPayItem* item = state.loopPayList.Find(ReadDecimal(key.c_str() + at + 10)))
            return item->encrypted;
    return std::nullopt;
}

// The card code lives in the field of the method that was paid with.
std::optional<CString> readCardCode(const SessionState& state, const CString&)
{
    // Without a session there is no value at all; with a session but an unknown pay method the
    // answer is an empty text, which still counts as a value.
    if (!state.session)
        return std::nullopt;
    const PaySession& s = *state.session;
    // The method names compare case-sensitively, so a payMethod of "card" takes the empty-text
    // branch.
    if (s.payMethod == "ZANcard")
        return s.cyberMoneyKind;
    if (s.payMethod == "Card")
        return s.cardCode;
    if (s.payMethod == "VCard")
        return s.vCardCode;
    return CString();
}

// Unlike the request side, these readers test the record pointer and yield nullopt when it is
// null.
#define SESSION_FIELD(field)                                                                     \
    [](const SessionState& s, const CString&) -> std::optional<CString> {                       \
        return s.session ? std::optional<CString>(s.session->field) : std::nullopt;             \
    }
#define BUYER_FIELD(field)                                                                       \
    [](const SessionState& s, const CString&) -> std::optional<CString> {                       \
        return s.buyer ? std::optional<CString>(s.buyer->field) : std::nullopt;                 \
    }

// The exact "realbankcode" row reads resultBankCode, which is not the field the request side fills
// under the same key.
const Row kRows[] = {
    {Match::Exact, "sessionkey", SESSION_FIELD(sessionKey)},
    {Match::Contains, "sessionkey_", readIndexed},
    {Match::Exact, "paymethod", SESSION_FIELD(payMethod)},
    {Match::Exact, "encrypted", SESSION_FIELD(encrypted)},
    {Match::Contains, "encrypted_", readIndexed},
    {Match::Exact, "uid", SESSION_FIELD(uid)},
    {Match::Exact, "sid", SESSION_FIELD(sid)},
    {Match::Exact, "realbankcode", SESSION_FIELD(resultBankCode)},
    {Match::Exact, "quotainterest", SESSION_FIELD(quotaInterest)},
    {Match::Exact, "cardcode", readCardCode},
    {Match::Exact, "cardquota", SESSION_FIELD(cardQuota)},
    {Match::Exact, "buyername", BUYER_FIELD(buyerName)},
    {Match::Exact, "buyertel", BUYER_FIELD(buyerTel)},
    {Match::Exact, "buyeremail", BUYER_FIELD(buyerEmail)},
    {Match::Exact, "recvname", BUYER_FIELD(recvName)},
    {Match::Exact, "recvtel", BUYER_FIELD(recvTel)},
    {Match::Exact, "recvpost", BUYER_FIELD(recvPost)},
    {Match::Exact, "recvaddr", BUYER_FIELD(recvAddr)},
    {Match::Exact, "reserved1", SESSION_FIELD(reserved1)},
    {Match::Exact, "reserved2", SESSION_FIELD(reserved2)},
    {Match::Exact, "reserved3", SESSION_FIELD(reserved3)},
    {Match::Exact, "reserved4", SESSION_FIELD(reserved4)},
    {Match::Exact, "reserved5", SESSION_FIELD(reserved5)},
};

#undef SESSION_FIELD
#undef BUYER_FIELD

}  // namespace

std::optional<CString> ReadResult(const SessionState& state, const CString& key)
{
    for (const Row& row : kRows) {
        // A matched row decides the answer even when its reader yields nothing; later rows are not
        // tried.
        bool hit = row.match == Match::Exact ? key == row.key : key.Find(row.key) >= 0;
        if (hit)
            return row.read(state, key);
    }
    return std::nullopt;
}

}  // namespace zan::main
