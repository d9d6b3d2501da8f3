// zanpay cgi: one form exchange through ConnectCgi of ZANnet.dll.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fx/Codepage.h"
#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "host/AutoScript.h"
#include "host/Automation.h"
#include "host/Escape.h"
#include "host/Options.h"
#include "host/SystemExport.h"
#include "host/Subcommand.h"
#include "zan/Exports.h"

namespace zan::host {

namespace {

const char kHelp[] =
    "usage: zanpay cgi [--root DIR] [--auto FILE] [--raw] URL DATA [TIMEOUT]\n"
    "\n"
    "Posts DATA (already form-encoded; escaped as in 'zanpay script', UTF-8\n"
    "converted to code page 949 unless --raw) to URL through ConnectCgi of\n"
    "ZANnet.dll in the system directory, with the connect time-out TIMEOUT in\n"
    "milliseconds (default 3000; values outside 2000..5000 become 5000).\n"
    "Prints 'msgbox: <text>' (a TAB and the caption) for every message box\n"
    "shown, then 'reply: <text>'. Exit status 1 when ZANnet.dll cannot be\n"
    "loaded, 2 on bad arguments, else 0.\n"
    "\n"
    "example:\n"
    "  zanpay cgi --root /tmp/zanroot http://127.0.0.1:8080/plugin/info.jsp 'mid=shop001'\n"
    ZANPAY_AUTO_HELP;

int runCgi(const std::vector<std::string>& args)
{
    Options opt("cgi");
    opt.PositionalCount(2, 3);
    if (!opt.Parse(args))
        return opt.Fail();
    const auto& pos = opt.Positional();
    int timeout = 3000;
    // The whole TIMEOUT must be read: "" and "3000ms" are refused, while strtol still takes a
    // leading blank or sign, so "-1" passes on unchanged.
    if (pos.size() == 3) {
        char* end = nullptr;
        long value = std::strtol(pos[2].c_str(), &end, 10);
        if (pos[2].empty() || *end) {
            std::fprintf(stderr, "zanpay cgi: TIMEOUT is not a decimal integer: %s\n", pos[2].c_str());
            return 2;
        }
        timeout = static_cast<int>(value);
    }
    // The root is set before the library is opened, so ZANnet.dll is looked up in that root's
    // system directory.
    opt.ApplyRoot();
    auto automation = opt.StartAutomation();
    if (!automation)
        return opt.Fail();

    // OpenSystemExport has already printed the reason on stderr; the status is 1, as the help
    // says.
    auto connectCgi = OpenSystemExport<zan::ConnectCgiFn>("cgi", zan::kNetLibrary, "ConnectCgi");
    if (!connectCgi)
        return 1;
    // Escapes are undone first, so the conversion sees the real text; with --raw the unescaped
    // bytes go as they are.
    std::string data = Unescape(pos[1]);
    if (!opt.Raw())
        data = fx::Utf8ToCp949(data);
    CString reply;
    connectCgi.entry(pos[0].c_str(), data.c_str(), &reply, timeout);
    // Render produces the output text according to the --raw setting the automation was built
    // with; fwrite writes exactly line.size() bytes.
    std::string line = "reply: " + automation->Render(reply.view()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

// Registers "cgi" during static initialization.
ZANPAY_SUBCOMMAND(cgi, "cgi", "post one form to a server program through ZANnet", kHelp, runCgi);

}  // namespace zan::host
