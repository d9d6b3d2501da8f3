// zanpay cipher: runs the cipher step of a payment on a session described in
// a file, as the payment window does, so that an integrator can check the
// server's decryption of what the client sends.

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fx/Codepage.h"
#include "fx/Files.h"
#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "host/AutoScript.h"
#include "host/Automation.h"
#include "host/Escape.h"
#include "host/Options.h"
#include "host/SystemExport.h"
#include "host/Subcommand.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace zan::host {

namespace {

const char kHelp[] =
    "usage: zanpay cipher [--root DIR] [--auto FILE] [--raw] FILE\n"
    "\n"
    "FILE holds one 'field=value' line per PaySession field to set, naming the\n"
    "field as the code does (payMethod, encrypted, cardCode, acceptMethod,\n"
    "pluginUrl, certsInfo, reqSign, mid, price, resultBankCode, ...). Values are\n"
    "escaped as in 'zanpay script' (\\\\ \\t \\n \\r \\xHH) and are UTF-8, converted\n"
    "to code page 949 unless --raw. Integer fields take a decimal number. Blank\n"
    "lines and lines starting with '#' are skipped.\n"
    "\n"
    "The session starts empty; the file's values are set, then ZANcrypt32.dll is\n"
    "loaded from the system directory and its LoadDLL runs with step 1, as the\n"
    "payment window calls it. The output is 'result: <n>' and then, in record\n"
    "order, '<field>: <value>' for every field that changed, escaped the same way.\n"
    "\n"
    "Message boxes are reported as 'msgbox: <text>' lines and answered by the\n"
    "--auto script, else with their default button. Unless reqSign is\n"
    "'noconfirm', the receipt follows: the modal dialog 130, reported as\n"
    "'dialog: 130'. The --auto line 'dialog 130 click 1' confirms it. An --auto\n"
    "script that has no line for it cancels it; without --auto it is cancelled\n"
    "when there is no display and waits for the person at the screen when there\n"
    "is one (each cancel says so on stderr). A cancelled receipt makes the\n"
    "result 0.\n"
    "\n"
    "Exit status: 0 after the run (whatever its result), 1 when ZANcrypt32.dll\n"
    "cannot be loaded or FILE cannot be read, 2 for a malformed line or option.\n"
    "\n"
    "example:\n"
    "  printf 'payMethod=Card\\nencrypted=cardno=4111&quota=00\\nreqSign=noconfirm\\n"
    "pluginUrl=http://127.0.0.1:8080/plugin/\\ncertsInfo=00=1\\n' > card.txt\n"
    "  zanpay cipher --root /tmp/zanroot card.txt\n"
    ZANPAY_AUTO_HELP;

// Every field of the session that a line may name, in record order: one
// table for reading the file and for reporting what changed.
struct Field {
    // Exactly one of the two member pointers is set, by TEXT or NUMBER below; copyFields and
    // reportChanges pick the kind by which one is non-null.
    const char* name;
    CString PaySession::*text = nullptr;
    int32_t PaySession::*number = nullptr;
};

// #member makes the line's name the member's own spelling, so the file names fields as the code
// does.
#define TEXT(member) Field{#member, &PaySession::member, nullptr}
#define NUMBER(member) Field{#member, nullptr, &PaySession::member}

// The table fixes both which fields a file may set and the order in which changes are printed; a
// PaySession member missing here can be neither set nor reported.
const Field kFields[] = {
    TEXT(clientIdentity), TEXT(acceptMethod), TEXT(payMethod), TEXT(goPayMethod), TEXT(mid), TEXT(goodName),
    TEXT(currency), TEXT(requestedPrice), TEXT(price), TEXT(buyerName), TEXT(buyerEmail), TEXT(pluginUrl),
    TEXT(walletUrl), TEXT(reqSign), TEXT(paySign), TEXT(encrypted), TEXT(sessionKey), TEXT(sessionText1),
    TEXT(sessionText2), TEXT(mondexUrl), TEXT(cardCode), TEXT(cardNumber), TEXT(cardExpiryYear),
    TEXT(cardExpiryMonth), TEXT(cardQuota), TEXT(quotaInterest), TEXT(quotaBase), NUMBER(noInterest),
    NUMBER(cardInt1), NUMBER(cardInt2), TEXT(cardText1), TEXT(cardText2), TEXT(cardText3), TEXT(cardText4),
    TEXT(cardCodeBase), TEXT(bankApi), TEXT(requestBankCode), TEXT(bankIdInfo), TEXT(resultBankCode),
    TEXT(accountNumber), TEXT(accountPassword), TEXT(pcId), TEXT(pcPassword), TEXT(transferPassword),
    TEXT(secCard), TEXT(preSecCard), TEXT(sid), TEXT(prepaidCardNumber), TEXT(prepaidCardPassword),
    TEXT(cyberMoneyKind), TEXT(sCardInfo), TEXT(vCardText1), TEXT(vCardText2), TEXT(vCardText3), TEXT(vCardCode),
    TEXT(vCardText4), TEXT(vCardText5), TEXT(vCardText6), TEXT(vCardName), TEXT(getInfoUrl), TEXT(vCardText7),
    NUMBER(combinedPointState), TEXT(ocbPayOption), TEXT(ocbPointAmount), TEXT(ocbCardNumber), TEXT(ocbPassword),
    TEXT(uid), TEXT(userText1), TEXT(userText2), TEXT(userText3), NUMBER(userTable1Count),
    NUMBER(userTable2Count), TEXT(userText4), TEXT(userText5), TEXT(certsInfo), NUMBER(walletInt),
    TEXT(walletOwner), TEXT(passwordCheckPath), TEXT(walletKeyText), TEXT(walletPassword), TEXT(payInfoPath),
    TEXT(userInfoPath), TEXT(reserved1), TEXT(reserved2), TEXT(reserved3), TEXT(reserved4), TEXT(reserved5),
};

#undef TEXT
#undef NUMBER

// Exact, case-sensitive match: "paymethod" finds nothing.
const Field* findField(const std::string& name)
{
    for (const Field& f : kFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

bool parseNumber(const std::string& text, int32_t& out)
{
    // Refused up front because strtoll on "" stops at the terminator and would pass it as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be the number: " 5" passes because strtoll skips blanks, while "5 " and
    // "2147483648" are refused; a value past long long's range comes back at its limit and fails
    // the range test too.
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Reads the file into `session`; false after printing why.
bool readSession(std::istream& in, bool raw, PaySession& session)
{
    std::string line;
    bool ok = true;
    // Counts every line read, skipped ones too, so the messages match the file.
    for (size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        size_t eq = line.find('=');
        std::string name = line.substr(0, eq);
        // Without '=' the name is the whole line; the message below tells that case apart from an
        // unknown name.
        const Field* field = eq == std::string::npos ? nullptr : findField(name);
        if (!field) {
            std::printf("error: line %zu: %s\n", number,
                        eq == std::string::npos ? "no '=' in the line" : ("no PaySession field " + Escape(name)).c_str());
            // Errors go to stdout as "error:" lines and reading goes on, so a single run lists
            // every bad line.
            ok = false;
            continue;
        }
        // Only the first '=' splits, so "encrypted=cardno=4111&quota=00" sets encrypted to
        // "cardno=4111&quota=00".
        std::string value = Unescape(line.substr(eq + 1));
        if (field->number) {
            // Numbers are read after unescaping and are never converted; on failure the field
            // keeps its value. A later line for the same field overrides an earlier one.
            if (!parseNumber(value, session.*(field->number))) {
                std::printf("error: line %zu: %s takes a decimal integer\n", number, field->name);
                ok = false;
            }
            continue;
        }
        if (!raw)
            value = fx::Utf8ToCp949(value);
        session.*(field->text) = CString(value.c_str());
    }
    return ok;
}

// Compares each listed field of the snapshot with the session after the call; texts are rendered
// by the automation, so --raw decides their encoding, and numbers are printed in decimal.
void reportChanges(const PaySession& before, const PaySession& after, const Automation& automation)
{
    for (const Field& f : kFields) {
        std::string line;
        if (f.text && !(before.*(f.text) == after.*(f.text)))
            line = std::string(f.name) + ": " + automation.Render((after.*(f.text)).view());
        else if (f.number && before.*(f.number) != after.*(f.number))
            line = std::string(f.name) + ": " + std::to_string(after.*(f.number));
        else
            continue;
        std::printf("%s\n", line.c_str());
    }
}

// Copies exactly the fields reportChanges compares, so the snapshot and the report cover the same
// set.
void copyFields(const PaySession& from, PaySession& to)
{
    for (const Field& f : kFields) {
        if (f.text)
            to.*(f.text) = from.*(f.text);
        else
            to.*(f.number) = from.*(f.number);
    }
}

// The work runs in this order: arguments, root, the whole file, the session, the library, the
// automation, a snapshot, the call, then the report. Every early return happens before LoadDLL
// runs.
int runCipher(const std::vector<std::string>& args)
{
    Options opt("cipher");
    opt.PositionalCount(1, 1);
    if (!opt.Parse(args))
        return opt.Fail();
    opt.ApplyRoot();

    // Read whole before anything runs: a directory or a read error is
    // reported like a missing file, never taken for an empty session.
    std::optional<std::string> text = fx::ReadFile(opt.Positional()[0].c_str());
    if (!text) {
        std::fprintf(stderr, "zanpay cipher: cannot read %s\n", opt.Positional()[0].c_str());
        return 1;
    }
    std::istringstream file(*text);
    auto session = std::make_unique<PaySession>();
    // A malformed line ends the run with status 2 before the library is even loaded.
    if (!readSession(file, opt.Raw(), *session))
        return 2;

    // Loaded only after the file is known to be good, and from the root set above; on failure the
    // reason is already on stderr.
    auto loadDll = OpenSystemExport<zan::LoadDLLFn>("cipher", zan::kCryptLibrary, "LoadDLL");
    if (!loadDll)
        return 1;
    // Installed before the call, so message boxes and the receipt dialog shown during LoadDLL are
    // answered and reported on stdout.
    auto automation = opt.StartAutomation(stdout);
    if (!automation)
        return opt.Fail();

    // The snapshot is taken after the file's values are set, so only what LoadDLL changes is
    // reported, not the file's own settings.
    auto before = std::make_unique<PaySession>();
    copyFields(*session, *before);
    // The merchant record passed in starts empty.
    auto merchant = std::make_unique<MerchantInfo>();
    // Whatever is buffered goes out before the library runs, which keeps the lines on stdout in
    // order.
    std::fflush(stdout);
    // Step 1, with both leading arguments null, is the cipher step the help describes.
    intptr_t result = loadDll.entry(nullptr, nullptr, session.get(), merchant.get(), 1);
    // Released before the report; the session and merchant are this program's own objects and
    // remain readable.
    loadDll.library.Release();
    // The exit status is 0 whatever LoadDLL answered; the result is only printed.
    std::printf("result: %" PRIdPTR "\n", result);
    reportChanges(*before, *session, *automation);
    std::fflush(stdout);
    return 0;
}

}  // namespace

// Registers "cipher" during static initialization, with its one-line summary for zanpay --help.
ZANPAY_SUBCOMMAND(cipher, "cipher", "runs the cipher step on a session read from a file and prints what changed",
                  kHelp, runCipher);

}  // namespace zan::host
