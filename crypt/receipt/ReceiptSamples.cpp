/*
 * Builds one sample payment for each receipt layout, plus card variants for both OCB options and
 * one method with no layout. Each entry names a PNG file, gives module key=value data where the
 * layout reads values from it, and fills a fresh session through order and, for cards, card.
 */
#include "crypt/receipt/ReceiptSamples.h"

#include "crypt/receipt/ReceiptFixedTexts.h"
#include "zan/Records.h"

namespace zan::crypt::receipt {

namespace {

void order(PaySession& s, const char* method)
{
    s.goodName = texts::kSampleGoods;
    s.currency = "WON";
    // With WON, 1234500 shows as 1,234,500 followed by the won word.
    s.requestedPrice = "1234500";
    s.price = s.requestedPrice;
    s.payMethod = method;
}

void card(PaySession& s)
{
    order(s, "Card");
    s.cardCode = "11";
    s.cardNumber = "4567123498761234";
    s.cardExpiryYear = "27";
    s.cardExpiryMonth = "08";
    s.cardQuota = "03";
    s.quotaInterest = "1";
}

// One payment for every set of rows the receipt can show.
const ReceiptSample kSamples[] = {
    {"receipt-01-card.png", "", card},
    {"receipt-01-card-ocbpay.png", "",
     [](PaySession& s) {
         card(s);
         // The card part 1230500 and the 4000 points add up to the requested 1234500; the
         // composite row shows both.
         s.price = "1230500";
         s.ocbPayOption = "OCBpay";
         s.ocbPointAmount = "4000";
         s.ocbCardNumber = "9430040012345678";
     }},
    {"receipt-01-card-ocbplus.png", "",
     [](PaySession& s) {
         card(s);
         // Quota "00" shows as a single payment, not as an instalment count.
         s.cardQuota = "00";
         s.ocbPayOption = "OCBplus";
         s.ocbCardNumber = "9430040012345678";
     }},
    {"receipt-02-isp.png", "",
     [](PaySession& s) {
         order(s, "VCard");
         s.vCardName = texts::kSampleIspCard;
         s.cardQuota = "06";
     }},
    {"receipt-03-account.png", "",
     [](PaySession& s) {
         order(s, "Account");
         s.requestBankCode = texts::kSampleBankList;
         // BankName finds "88" in the list and returns the name between the preceding ':' and the
         // ',' before the code.
         s.resultBankCode = "88";
         s.accountNumber = "110234567890";
     }},
    {"receipt-04-netimoney.png", "price1=1500&price2=1233000",
     [](PaySession& s) {
         order(s, "ZANcard");
         s.cyberMoneyKind = "00";
         s.prepaidCardNumber = "3300123412341234";
     }},
    {"receipt-05-ocbpoint.png", "",
     [](PaySession& s) {
         order(s, "OCBPoint");
         s.ocbCardNumber = "9430040012345678";
     }},
    {"receipt-07-securities.png", "",
     [](PaySession& s) {
         order(s, "ZANcard");
         // Kind "40" selects the securities layout, where kind "00" selects Netimoney; both are
         // ZANcard.
         s.cyberMoneyKind = "40";
         s.prepaidCardNumber = "7700123412341234";
     }},
    {"receipt-10-phone.png", "hnumber=01098765432&authnumber=482913",
     [](PaySession& s) { order(s, "HPP"); }},
    {"receipt-12-nemo.png", "NemoID=01055551234", [](PaySession& s) { order(s, "Nemo"); }},
    {"receipt-00-other.png", "", [](PaySession& s) { order(s, "MDX"); }},
};

}  // namespace

std::span<const ReceiptSample> ReceiptSamples() { return kSamples; }

}  // namespace zan::crypt::receipt
