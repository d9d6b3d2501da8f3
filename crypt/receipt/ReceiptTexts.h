#pragma once
// What the receipt shows, derived from the session and the plain module
// data before the dialog opens. Missing fields give empty texts.

#include "fx/CString.h"

struct PaySession;

namespace zan::crypt::receipt {

// Which set of rows the receipt shows: the payment window's number of the
// method (credit card 1, ISP 2, account 3, Netimoney 4, OK Cashbag points 5,
// securities account 7, mobile phone 10, Nemo 12), 0 for anything else.
enum Layout : int {
    kNoLayout = 0,
    kCardLayout = 1,
    kIspLayout = 2,
    kAccountLayout = 3,
    kNetimoneyLayout = 4,
    kOcbPointLayout = 5,
    kSecuritiesLayout = 7,
    kPhoneLayout = 10,
    kNemoLayout = 12,
};

// How OK Cashbag points join a card payment.
enum OcbMode : int {
    kOcbNone = 0,
    kOcbPay = 1,   // points pay part of the amount
    kOcbPlus = 2,  // points are accumulated
};

struct ReceiptTexts {
    CString goods;
    CString amount;      // separated price and the currency word
    CString method;
    int layout = kNoLayout;
    CString cardKind;    // issuer, registered ISP card or bank name
    CString cardNumber;  // masked card, prepaid, account or OCB number; phone; Nemo id
    CString expiry;
    CString instalment;
    CString ocbNumber;
    int ocbMode = kOcbNone;
    CString composite;   // how a split payment divides
    CString approval;    // the phone payment's approval number
};

ReceiptTexts DeriveReceiptTexts(const PaySession& session, const CString& plainData);

}  // namespace zan::crypt::receipt
