#pragma once
// The numbers and file names the libraries, the host and the method modules
// agree on: the commands of MInterface, the wallet operations of LoadDLL2,
// the messages between the payment window and a method module, the method
// numbers, and the files looked for in the system directory and on the
// payment server. Each is defined here once; the values are the protocol and
// never change.

#include <cstdint>

namespace zan {

// The commands of MInterface. The host passes the number in a 32-bit slot;
// only its low 16 bits, read signed, count. Any other number answers "ERROR".
namespace command {
inline constexpr int16_t StartSession = 0;   // text 1: the plug-in base URL
inline constexpr int16_t EndSession = 1;
inline constexpr int16_t SetParameter = 2;   // text 1: request key, text 2: value
inline constexpr int16_t GetResult = 3;      // text 1: result key; the reply is the value
inline constexpr int16_t RunPayment = 4;     // the payment window, modally
inline constexpr int16_t Reserved5 = 5;      // 5 to 7 do nothing and answer "SUCCESS"
inline constexpr int16_t Reserved6 = 6;
inline constexpr int16_t Reserved7 = 7;
inline constexpr int16_t SaveBuyerInfo = 8;  // walletop::SaveToWallet
inline constexpr int16_t LoadBuyerInfo = 9;  // walletop::LoadFromWallet
}  // namespace command

// The operation codes of ZANcrypt32's LoadDLL2. Any other code does nothing
// and reports success.
namespace walletop {
inline constexpr int SaveToWallet = 2;    // store BuyerInfo under an alias
inline constexpr int LoadFromWallet = 3;  // fill BuyerInfo from a stored alias
}  // namespace walletop

// Window messages (WM_USER + 1000 to 1003). WM_CLOSE stays the platform's
// own: the payment window sends it to a module's page when it unloads it.
namespace message {
// Payment window to a module's page window, sent with both parameters 0.
inline constexpr unsigned Ok = 2024;      // OK pressed; nonzero: the page is complete
inline constexpr unsigned Cancel = 2025;  // cancelled; nonzero: the module closed its window itself.
                                          // Also the abort request to ZANnet's progress window.
inline constexpr unsigned Back = 2026;    // Back pressed; nonzero: go back one step
inline constexpr unsigned Next = 2027;    // Next pressed; nonzero: go on one step
// A module (or ZANnet's progress window) to the payment window: wParam a
// code of `notify`, lParam its argument. The window answers 1.
inline constexpr unsigned Notify = 2024;
}  // namespace message

// The codes of message::Notify, carried in wParam.
namespace notify {
inline constexpr uintptr_t LastPage = 100;        // this page is the last one: OK replaces Next
inline constexpr uintptr_t MethodFinished = 101;  // run the cipher step and close; lParam: Finish*
inline constexpr uintptr_t NextStep = 103;        // advance one step
inline constexpr uintptr_t AbortPayment = 104;    // end the payment window with Cancel
inline constexpr uintptr_t DownloadWindow = 105;  // lParam: ZANnet's progress window; no effect
inline constexpr uintptr_t HandOverToIsp = 106;   // hand the payment over to the ISP method

// lParam of MethodFinished.
inline constexpr intptr_t FinishNow = 0;         // at once
inline constexpr intptr_t FinishAfterPause = 1;  // after 100 ms; the module is released before the end
inline constexpr intptr_t FinishAsBack = 2;      // act as the Back button instead
}  // namespace notify

// The payment window's number of a method or module role: what selects a
// module of the module table and what the window keeps as its current method.
using MethodNumber = int32_t;

namespace method {
inline constexpr MethodNumber None = -1;  // no current method, no start method yet
inline constexpr MethodNumber Card = 1;
inline constexpr MethodNumber Isp = 2;
inline constexpr MethodNumber Account = 3;
inline constexpr MethodNumber Netimoney = 4;
inline constexpr MethodNumber OcbPoint = 5;
inline constexpr MethodNumber Mondex = 6;
inline constexpr MethodNumber Securities = 7;
inline constexpr MethodNumber PointAccumulation = 8;  // extra step beside a card payment
inline constexpr MethodNumber CipherStep = 9;         // the cipher library's payment step
inline constexpr MethodNumber MobilePhone = 10;
inline constexpr MethodNumber Nemo = 12;
}  // namespace method

// File names that are part of the protocol: server paths, version table keys,
// download captions. The libraries keep their ".dll" names on every platform.
inline constexpr const char* kMainLibrary = "ZANmain.dll";
inline constexpr const char* kNetLibrary = "ZANnet.dll";
inline constexpr const char* kCryptLibrary = "ZANcrypt32.dll";
inline constexpr const char* kToolkitLibrary = "ZANcrypto10.dll";
inline constexpr const char* kRuntimeLibrary = "libzanfx.so";  // shared by every library and the host
// The window code of the libraries, "<name>-window.so" beside the runtime
// (whose own is fx::kRuntimeWindowPart), loaded by the first window shown.
inline constexpr const char* kWindowPartSuffix = "-window.so";
inline constexpr const char* kVersionTable = "ZANver41.tbl";
inline constexpr const char* kSmartCardLibrary = "winscard.dll";  // needed beside the Mondex module

// The method modules of the module table, by the method that loads them.
inline constexpr const char* kCardModule = "ZANcd.dll";
inline constexpr const char* kIspModule = "KVPvcd41.dll";
inline constexpr const char* kAccountModule = "ZANbank41.dll";
inline constexpr const char* kFingerAccountModule = "ZANbank.dll";  // when "bankapi" is "finger"
inline constexpr const char* kNetimoneyModule = "ZANneti.dll";
inline constexpr const char* kPointModule = "ZANocb41.dll";  // OK Cashbag payment and accumulation
inline constexpr const char* kMondexModule = "ZANmdx41.dll";
inline constexpr const char* kSecuritiesModule = "ZANsp.dll";
inline constexpr const char* kMobilePhoneModule = "ZANhp.dll";
inline constexpr const char* kNemoModule = "ZANnemo.dll";
// The ISP module's name without the protocol version: unlike kIspModule it
// is one of the modules that need the toolkit once installed.
inline constexpr const char* kUnversionedIspModule = "KVPvcd.dll";

}  // namespace zan
