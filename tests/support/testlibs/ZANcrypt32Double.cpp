// ZANcrypt32 stand-in: LoadDLL2 logs its operation, then writes the fields
// named in section [Write] of the answer file into the records it was given
// (as the wallet fills the buyer's details in place), then logs the fields
// listed below as "field<TAB>value" lines so tests see what arrived where.

#include <string>

#include "fx/Export.h"
#include "tests/support/testlibs/DoubleLog.h"
#include "zan/Records.h"

using namespace zantest::doubles;

namespace {

// Each entry gives the name used both as a key in [Write] and in the log, plus a pointer to the
// field in exactly one of the two records. When the session member is null, the buyer member is
// the one used.
struct Field {
    const char* name;
    CString PaySession::*session;
    CString BuyerInfo::*buyer;
};

// The log lists the fields in this order: the 40 session fields first, then the 8 buyer ones.
const Field kFields[] = {
    {"clientIdentity", &PaySession::clientIdentity, nullptr},
    {"acceptMethod", &PaySession::acceptMethod, nullptr},
    {"payMethod", &PaySession::payMethod, nullptr},
    {"goPayMethod", &PaySession::goPayMethod, nullptr},
    {"mid", &PaySession::mid, nullptr},
    {"goodName", &PaySession::goodName, nullptr},
    {"currency", &PaySession::currency, nullptr},
    {"requestedPrice", &PaySession::requestedPrice, nullptr},
    {"price", &PaySession::price, nullptr},
    {"buyerName", &PaySession::buyerName, nullptr},
    {"buyerEmail", &PaySession::buyerEmail, nullptr},
    {"pluginUrl", &PaySession::pluginUrl, nullptr},
    {"walletUrl", &PaySession::walletUrl, nullptr},
    {"reqSign", &PaySession::reqSign, nullptr},
    {"encrypted", &PaySession::encrypted, nullptr},
    {"sessionKey", &PaySession::sessionKey, nullptr},
    {"mondexUrl", &PaySession::mondexUrl, nullptr},
    {"cardCode", &PaySession::cardCode, nullptr},
    {"cardQuota", &PaySession::cardQuota, nullptr},
    {"quotaInterest", &PaySession::quotaInterest, nullptr},
    {"quotaBase", &PaySession::quotaBase, nullptr},
    {"cardCodeBase", &PaySession::cardCodeBase, nullptr},
    {"bankApi", &PaySession::bankApi, nullptr},
    {"requestBankCode", &PaySession::requestBankCode, nullptr},
    {"bankIdInfo", &PaySession::bankIdInfo, nullptr},
    {"resultBankCode", &PaySession::resultBankCode, nullptr},
    {"secCard", &PaySession::secCard, nullptr},
    {"preSecCard", &PaySession::preSecCard, nullptr},
    {"sid", &PaySession::sid, nullptr},
    {"cyberMoneyKind", &PaySession::cyberMoneyKind, nullptr},
    {"sCardInfo", &PaySession::sCardInfo, nullptr},
    {"vCardCode", &PaySession::vCardCode, nullptr},
    {"getInfoUrl", &PaySession::getInfoUrl, nullptr},
    {"uid", &PaySession::uid, nullptr},
    {"certsInfo", &PaySession::certsInfo, nullptr},
    {"reserved1", &PaySession::reserved1, nullptr},
    {"reserved2", &PaySession::reserved2, nullptr},
    {"reserved3", &PaySession::reserved3, nullptr},
    {"reserved4", &PaySession::reserved4, nullptr},
    {"reserved5", &PaySession::reserved5, nullptr},
    {"buyer.alias", nullptr, &BuyerInfo::alias},
    {"buyer.buyerName", nullptr, &BuyerInfo::buyerName},
    {"buyer.buyerTel", nullptr, &BuyerInfo::buyerTel},
    {"buyer.buyerEmail", nullptr, &BuyerInfo::buyerEmail},
    {"buyer.recvName", nullptr, &BuyerInfo::recvName},
    {"buyer.recvTel", nullptr, &BuyerInfo::recvTel},
    {"buyer.recvPost", nullptr, &BuyerInfo::recvPost},
    {"buyer.recvAddr", nullptr, &BuyerInfo::recvAddr},
};

// Picks the record by which member pointer is set, so every table entry must have exactly one of
// the two non-null.
CString& fieldOf(const Field& f, PaySession* s, BuyerInfo* b) { return f.session ? s->*f.session : b->*f.buyer; }

}  // namespace

ZAN_EXPORT int LoadDLL2(PaySession* session, BuyerInfo* buyer, int operation)
{
    // Logged before the null check, so a call with missing records still leaves its operation in
    // the log.
    logLine("LoadDLL2\t" + std::to_string(operation));
    // With a record missing, nothing is written or logged further, and 0 is returned whatever
    // [LoadDLL2] result says.
    if (!session || !buyer)
        return 0;
    // hasAnswer tells an absent key from an empty one. "key=" in [Write] therefore clears a field,
    // while a missing key leaves the caller's value as it came.
    for (const Field& f : kFields)
        if (hasAnswer("Write", f.name))
            fieldOf(f, session, buyer) = answer("Write", f.name, "");
    // noInterest is not a CString, so it is not in the table and is logged on its own line ahead
    // of the fields.
    logLine("noInterest\t" + std::to_string(session->noInterest));
    // Logged after the writes, so each line shows the value the caller gets back, not the one it
    // passed in.
    for (const Field& f : kFields)
        logLine(std::string(f.name) + "\t" + fieldOf(f, session, buyer).str());
    // The default answer is "1". std::stoi throws on an answer that is not a number.
    return std::stoi(answer("LoadDLL2", "result", "1").str());
}
