#pragma once
// What a payment-method module is to the payment window: the one entry it
// exports, the messages its page receives and must answer, the notifications
// it may send, and the records it fills. A module is a shared library found
// in the system directory under its method's file name (ZANcd.dll for the
// card, ZANbank41.dll or ZANbank.dll for the account transfer, ...); it links
// the runtime (libzanfx) and includes this header and nothing else of the
// system. The README's section "Writing a method module" walks through a
// whole module.
//
// The entry (define it exactly like this, once, in the module):
//
//     ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea,
//                                 PaySession* session, MerchantInfo* merchant, int step)
//     {
//         fx::ModuleGuard guard(kModuleResources);   // the module's own dialogs
//         ...
//         return zan::module::PageResult(page);       // or 0 for no page
//     }
//
//   window    the payment window: parent of the page, receiver of the
//             notifications below (fx::SendMessage or fx::PostMessage).
//   hostArea  the hidden group box (control 1007) whose rectangle the page
//             covers: create the page with Dialog::CreateInside(hostArea).
//   session   the payment's records: read the request, write the results in
//             place (which fields, per method: below).
//   merchant  the merchant's information, read only.
//   step      the page counter, 0 for the method's first page; the same
//             loaded module is called again with a higher step for its next
//             page and a lower one for the page before.
//   answer    the page window (a Window*, as intptr_t), or 0 when the module
//             shows no page. The window keeps only the latest answer and
//             uses it only to send messages; a page answered earlier is the
//             module's to destroy (typically when the next one is made).
//
// The module owns its page objects. On WM_CLOSE the page must be gone
// (the default Dialog handling destroys it), and before the library is
// released nothing it made may remain: no window, timer, queued message or
// callback into its code. Hold the page in a unique_ptr of the module and
// destroy the previous page when a new step makes a new one.

#include <cstdint>

#include "fx/Export.h"
#include "fx/WinTypes.h"
#include "zan/Protocol.h"
#include "zan/Records.h"

namespace zan::module {

// The control of the payment window inside which pages are placed.
inline constexpr int kHostAreaId = 1007;

// Messages the payment window sends to the page window the module answered,
// synchronously, both parameters 0 (their numbers: zan/Protocol.h). What the
// window relies on in the answer:
// OK pressed. Nonzero: page complete, go on; 0: stay (the module has told the buyer why).
inline constexpr unsigned kOk = message::Ok;
// The payment window is cancelled. Nonzero: the module has closed its page itself, the window will not.
inline constexpr unsigned kCancel = message::Cancel;
// Back pressed while the step is above 0. Nonzero: go back one step; 0: stay.
inline constexpr unsigned kBack = message::Back;
// Next pressed (and, for the mobile phone, notification kAdvance). Nonzero: go on to the next step; 0: stay.
inline constexpr unsigned kNext = message::Next;
// ...and fx::WM_CLOSE when the module is about to be released (another
// method chosen, the cipher step, the window's end). The answer is ignored.

// Notifications a module sends to the payment window: message kNotify with
// the code as the first parameter and the argument as the second. The window
// answers 1.
inline constexpr unsigned kNotify = message::Notify;
namespace notify {
// This page is the last: OK replaces Next. Argument 0.
inline constexpr uintptr_t kLastPage = zan::notify::LastPage;
// The method is done: run the cipher step and close. Argument: one of `finish`.
inline constexpr uintptr_t kFinished = zan::notify::MethodFinished;
// Advance one step (the window calls LoadDLL with step + 1).
inline constexpr uintptr_t kAdvance = zan::notify::NextStep;
// Abort the payment.
inline constexpr uintptr_t kAbort = zan::notify::AbortPayment;
// The download progress window opened; argument: that window. Sent by the
// network library, not by modules.
inline constexpr uintptr_t kProgressWindow = zan::notify::DownloadWindow;
// Hand the payment over to the ISP method.
inline constexpr uintptr_t kToIsp = zan::notify::HandOverToIsp;
}  // namespace notify
// The argument of kFinished.
namespace finish {
inline constexpr intptr_t kNow = zan::notify::FinishNow;                // run the cipher step at once
inline constexpr intptr_t kAfterPause = zan::notify::FinishAfterPause;  // after 100 ms; the module is released first
inline constexpr intptr_t kAsBack = zan::notify::FinishAsBack;          // do what the Back button does instead
}  // namespace finish

// The function type of the entry, as the window looks it up by name.
using LoadDLLFn = intptr_t (*)(Window* window, Window* hostArea, PaySession* session, MerchantInfo* merchant,
                               int step);
inline constexpr const char* kEntryName = "LoadDLL";

// A page window as the entry answers it.
inline intptr_t PageResult(Window* page) { return reinterpret_cast<intptr_t>(page); }

// What the window writes into the session before it loads the module, and
// what the module leaves there before it sends kFinished (the cipher step
// and the receipt read these fields):
//
//   method (file)                 written before loading            the module fills
//   ---------------------------   -------------------------------   -----------------------------------------
//   all                                                             encrypted: the plain payment data,
//                                                                   key=value pairs joined by "&"
//   1 card (ZANcd.dll)            payMethod "Card" (not while       cardCode, cardNumber, cardExpiryYear,
//                                 combinedPointState is set)        cardExpiryMonth, cardQuota, quotaInterest;
//                                                                   with OK Cashbag also ocbPointAmount,
//                                                                   ocbCardNumber, ocbPassword
//   2 ISP (KVPvcd41.dll)          payMethod "VCard"                 vCardCode, vCardName, cardQuota,
//                                                                   quotaInterest, sessionKey
//   3 account transfer            payMethod "Account"               resultBankCode, accountNumber,
//     (ZANbank.dll when bankApi                                     accountPassword, pcId, pcPassword,
//     is "finger" in any case,                                      transferPassword, paySign
//     else ZANbank41.dll)
//   4 Netimoney (ZANneti.dll)     payMethod "ZANcard",              prepaidCardNumber, prepaidCardPassword
//                                 cyberMoneyKind "00"
//   7 securities account          payMethod "ZANcard",              prepaidCardNumber, prepaidCardPassword
//     (ZANsp.dll)                 cyberMoneyKind "40"
//   5 OK Cashbag points           payMethod "OCBPoint"              ocbPointAmount, ocbCardNumber, ocbPassword;
//     (ZANocb41.dll)                                                combinedPointState 1 when a card pays the rest
//   6 Mondex (ZANmdx41.dll,       payMethod "MDX"                   encrypted
//     needs winscard.dll)
//   10 mobile phone (ZANhp.dll)   payMethod "HPP"                   "hnumber=" and "authnumber=" inside encrypted
//   12 Nemo (ZANnemo.dll)         payMethod "Nemo"                  "NemoID=" inside encrypted
//
// ZANocb41.dll is also called in the point accumulation role beside a card
// payment: then LoadDLL answers nonzero for success instead of a page, and
// the library is released right after the call. Every module may call the
// cipher library's ZANcipher and ZANdecrypt (zan/Exports.h).

}  // namespace zan::module

// The entry's declaration: a module's definition must match it.
ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo* merchant, int step);
