#pragma once
// The payment window's own texts, code page 949 bytes. Kept in one
// translation unit without any toolkit header, so that the window's code,
// which needs the toolkit, holds no Korean literal of its own.

namespace zan::main::texts {

// The title line when the merchant information names no shop.
extern const char* const kDefaultTitle;
// OK pressed while no method page is shown.
extern const char* const kChooseMethod;
// Back on the mobile-phone method while its call is awaited.
extern const char* const kAwaitingArsCall;

// The gallery's sample request: the goods and the banks the merchant offers
// for the account transfer ("realbankcode").
extern const char* const kSampleGoods;
extern const char* const kSampleBankList;

}  // namespace zan::main::texts
