// zanpay pay: one payment as a merchant's page runs it, from the plug-in
// address to the results the page posts to its merchant.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fx/Codepage.h"
#include "fx/Files.h"
#include "host/AutoScript.h"
#include "host/Automation.h"
#include "host/HostLibrary.h"
#include "host/Options.h"
#include "host/PayRequest.h"
#include "host/Subcommand.h"
#include "zan/Protocol.h"

namespace zan::host {

namespace {

// Help text for pay, closed by the shared --auto section.
const char kHelp[] =
    "usage: zanpay pay [--root DIR] [--lib PATH] [--auto FILE] [--raw] --server URL REQUEST\n"
    "\n"
    "Runs one payment through MInterface as a merchant's page does: command 0\n"
    "with URL (the payment server's plug-in address, ending in '/'), command 2\n"
    "for each 'key=value' line of REQUEST, command 4 (the payment window),\n"
    "command 3 for every result key, command 1. It prints\n"
    "  reply: SUCCESS            (or 'reply: ERROR': the window was not paid)\n"
    "  result: <key>=<value>     one line per result key, in this order:\n"
    "    sessionkey, sessionkey_<i>..., paymethod, encrypted, encrypted_<i>...,\n"
    "    uid, sid, realbankcode, quotainterest, cardcode, cardquota, buyername,\n"
    "    buyertel, buyeremail, recvname, recvtel, recvpost, recvaddr,\n"
    "    reserved1 ... reserved5\n"
    "where the indexed keys come for a multiple payment, i = 1 to the request's\n"
    "'looppaycount'. Values are escaped (\\\\ \\t \\n \\r \\xHH), so the Base64\n"
    "lines of 'encrypted' and 'sessionkey' stay on one line.\n"
    "\n"
    "REQUEST: one parameter a line, the key up to the first '=', escaped the\n"
    "same way; blank lines and lines starting with '#' are skipped. It is UTF-8,\n"
    "converted to the system's code page 949 (and the results back) unless\n"
    "--raw passes the bytes unchanged.\n"
    "\n"
    "The payment window shows on the desktop for the buyer to pay. Without a\n"
    "display it needs --auto, or it is cancelled as every dialog is; message\n"
    "boxes and windows print 'msgbox:' and 'dialog:' lines as they come.\n"
    "\n"
    "ZANmain.dll comes from the system directory of --root DIR (or\n"
    "$ZANVEL_ROOT); --lib PATH loads that file instead.\n"
    "\n"
    "Exit status: 0 when command 4 replied SUCCESS, 1 when it replied ERROR,\n"
    "ZANmain.dll cannot be loaded or REQUEST cannot be read, 2 for a malformed\n"
    "line of REQUEST ('error: line <n>: <why>', nothing is run) or option.\n"
    "\n"
    "example:\n"
    "  printf 'mid=shop001\\nprice=1000\\ngoodname=mouse\\ngopaymethod=Card\\n' > request.txt\n"
    "  zanpay pay --root /tmp/zanroot --server https://127.0.0.1:8443/ request.txt\n"
    ZANPAY_AUTO_HELP;

// Drives the library through the fixed command sequence of one payment. It prints the reply and
// every result line through Automation::Render.
class PayRun {
public:
    // Keeps references only, so the library and automation must outlive the run.
    PayRun(const HostLibrary& library, Automation& automation) : m_library(library), m_automation(automation) {}

    // Answers the reply of command 4.
    std::string Pay(const std::string& pluginUrl, const PayRequest& request)
    {
        // Sequence: StartSession with the URL, one SetParameter per parameter in request order,
        // RunPayment, then a GetResult for each key, and EndSession last.
        call(command::StartSession, pluginUrl);
        for (const auto& [key, value] : request.parameters)
            call(command::SetParameter, key, value);
        const std::string reply = call(command::RunPayment);
        print("reply: " + m_automation.Render(reply));
        // Results are asked for even when the reply is not SUCCESS. The key list grows with the
        // request's loopPayItems.
        for (const std::string& key : PayResultKeys(request.loopPayItems))
            print("result: " + key + "=" + m_automation.Render(call(command::GetResult, key)));
        // EndSession runs after every result has been read and printed.
        call(command::EndSession);
        return reply;
    }

private:
    // Texts end at their first NUL, as every text made from a C string does.
    std::string call(int command, const std::string& text1 = "", const std::string& text2 = "")
    {
        // Commands that take fewer texts get empty strings from the defaults.
        CString reply = m_library.Call(command, CString(text1.c_str()), CString(text2.c_str()));
        return std::string(reply.view());
    }

    // fwrite writes the whole line, bytes and all, and each line is flushed as soon as it is
    // printed.
    static void print(const std::string& line)
    {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

    const HostLibrary& m_library;
    Automation& m_automation;
};

int runPay(const std::vector<std::string>& args)
{
    Options opt("pay");
    std::string server, lib;
    opt.Value("--server", &server);
    opt.Value("--lib", &lib);
    opt.PositionalCount(1, 1);
    if (!opt.Parse(args))
        return opt.Fail();
    // Parse accepts a missing --server, so it is required here.
    if (server.empty())
        return opt.Fail("--server URL is required");
    opt.ApplyRoot();

    // The whole request is read and checked before anything runs: a payment
    // is never started on half a request.
    const std::string& requestName = opt.Positional()[0];
    // The whole file is read before parsing; a read failure exits 1.
    std::optional<std::string> text = fx::ReadFile(requestName.c_str());
    if (!text) {
        std::fprintf(stderr, "zanpay pay: cannot read %s\n", requestName.c_str());
        return 1;
    }
    // --raw decides whether keys and values are converted from UTF-8 to code page 949.
    const PayRequest request = ParsePayRequest(*text, opt.Raw());
    // Errors go to stdout as "error:" lines, and the exit is 2 before the library is even loaded.
    if (!request.errors.empty()) {
        for (const std::string& error : request.errors)
            std::printf("error: %s\n", error.c_str());
        std::fflush(stdout);
        return 2;
    }

    std::string why;
    // With an empty --lib, the library comes from the system directory of the applied root.
    auto library = HostLibrary::Open(lib, why);
    if (!library) {
        std::fprintf(stderr, "zanpay pay: %s\n", why.c_str());
        return 1;
    }
    // Automation reports to stdout, so msgbox and dialog lines mix in order with the reply and
    // results.
    auto automation = opt.StartAutomation(stdout);
    if (!automation)
        return opt.Fail();

    // The server URL gets the same conversion as the request.
    const std::string pluginUrl = opt.Raw() ? server : fx::Utf8ToCp949(server);
    PayRun run(*library, *automation);
    // Only the exact reply "SUCCESS" gives exit 0; anything else gives 1.
    return run.Pay(pluginUrl, request) == "SUCCESS" ? 0 : 1;
}

}  // namespace

// Registers runPay under the name "pay" with its summary and kHelp.
ZANPAY_SUBCOMMAND(pay, "pay", "runs one payment: the request from a file, the window, the results", kHelp, runPay);

}  // namespace zan::host
