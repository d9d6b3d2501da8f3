// zanpay script: one MInterface call per input line, one reply line per call.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "fx/Codepage.h"
#include "host/AutoScript.h"
#include "host/Automation.h"
#include "host/Escape.h"
#include "host/HostLibrary.h"
#include "host/Options.h"
#include "host/ScriptLine.h"
#include "host/Subcommand.h"

namespace zan::host {

namespace {

// The help text for the script subcommand; ZANPAY_AUTO_HELP is joined to it by adjacent-literal
// concatenation, so it has to expand to a string literal.
const char kHelp[] =
    "usage: zanpay script [--root DIR] [--lib PATH] [--auto FILE] [--raw] [FILE]\n"
    "\n"
    "Makes one MInterface call per line of FILE (standard input without FILE):\n"
    "  <command><TAB><text1><TAB><text2>\n"
    "Missing texts are empty; the command is a decimal integer (taken modulo 2^32).\n"
    "For each call it prints 'reply: <reply>', preceded by 'msgbox: <text>' (a TAB\n"
    "and the caption when the box has its own) for every message box shown during\n"
    "the call, answered with its default button. Texts are escaped so that one call\n"
    "is one line: \\\\ \\t \\n \\r and \\xHH for other control bytes; any other\n"
    "backslash stands for itself. Input and output are UTF-8, converted to and from\n"
    "the system's code page 949; --raw passes the bytes unchanged.\n"
    "Blank lines and lines starting with '#' are skipped. A malformed line prints\n"
    "'error: <why>' and makes the exit status 2.\n"
    "\n"
    "ZANmain.dll comes from the system directory of --root DIR (or $ZANVEL_ROOT);\n"
    "--lib PATH loads that file instead. When it cannot be loaded, or the input\n"
    "cannot be read (missing, a directory, a read error): exit status 1.\n"
    "\n"
    "example:\n"
    "  printf '0\\thttp://127.0.0.1:8080/plugin/\\n2\\tmid\\tshop001\\n3\\tpaymethod\\n1\\n' \\\n"
    "    | zanpay script --root /tmp/zanroot\n"
    ZANPAY_AUTO_HELP;

// Runs the lines of one script against a loaded library. It holds references to the library and
// the automation that runScript owns, so it must not outlive them.
class ScriptRun {
public:
    ScriptRun(const HostLibrary& library, Automation& automation, bool raw)
        : m_library(library), m_automation(automation), m_raw(raw) {}

    // Answers false when the line was malformed (and says why on the output).
    bool Line(std::string line, size_t number)
    {
        // A Skip line (blank or starting with '#') answers true and prints nothing, so it neither
        // makes a call nor changes the exit status.
        const ScriptLine parsed = ParseScriptLine(std::move(line));
        if (parsed.kind == ScriptLine::Kind::Skip)
            return true;
        if (parsed.kind == ScriptLine::Kind::Malformed)
            return error(number, parsed.why);
        // Each text1 and text2 field is unescaped and converted on its own. The reply goes through
        // the automation's Render before printing, and stdout is flushed after every call so that
        // a reader on a pipe sees each reply as soon as its call returns.
        CString reply = m_library.Call(static_cast<int>(parsed.command), text(parsed.text1), text(parsed.text2));
        std::string out = "reply: " + m_automation.Render(reply.view()) + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
        return true;
    }

private:
    // A text as the library receives it: unescaped, in its code page, and
    // ended at its first NUL like every text built from a C string.
    CString text(const std::string& field) const
    {
        // Unescaping comes before the code-page conversion. A \xHH escape therefore yields a byte
        // that is converted as UTF-8 too, unless --raw is given.
        std::string bytes = Unescape(field);
        if (!m_raw)
            bytes = fx::Utf8ToCp949(bytes);
        // The CString is built from a C string, so the text ends at the first NUL byte. For
        // example, the field ab\x00cd reaches the library as "ab".
        return CString(bytes.c_str());
    }

    bool error(size_t number, const std::string& why)
    {
        // The error goes to stdout, where the reply would have gone, so every non-skipped input
        // line still has exactly one output line. The line number counts every input line, skipped
        // ones included.
        std::printf("error: line %zu: %s\n", number, why.c_str());
        std::fflush(stdout);
        return false;
    }

    const HostLibrary& m_library;
    Automation& m_automation;
    bool m_raw;
};

// The input is opened and checked before the library is loaded, so an unreadable file exits with 1
// without loading ZANmain.dll. ApplyRoot runs before HostLibrary::Open so that the library is
// searched for under the chosen root.
int runScript(const std::vector<std::string>& args)
{
    Options opt("script");
    std::string lib;
    opt.Value("--lib", &lib);
    opt.PositionalCount(0, 1);
    if (!opt.Parse(args))
        return opt.Fail();
    opt.ApplyRoot();

    // A file that opens but cannot be read (a directory, an I/O error) is
    // reported like a missing one: its lines would otherwise end silently.
    const std::string inputName = opt.Positional().empty() ? "standard input" : opt.Positional()[0];
    auto cannotRead = [&inputName] {
        std::fprintf(stderr, "zanpay script: cannot read %s\n", inputName.c_str());
        return 1;
    };
    std::ifstream file;
    if (!opt.Positional().empty()) {
        file.open(opt.Positional()[0], std::ios::binary);
        // The peek makes the first read now, so a read failure shows as bad() before the library
        // is loaded. An empty file only sets eof and passes this check.
        if (!file || (file.peek(), file.bad()))
            return cannotRead();
    }
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;
    // Standard input is read through stdio, which keeps its read errors.
    auto readFailed = [&] { return in.bad() || (!file.is_open() && std::ferror(stdin)); };

    std::string why;
    auto library = HostLibrary::Open(lib, why);
    if (!library) {
        std::fprintf(stderr, "zanpay script: %s\n", why.c_str());
        return 1;
    }
    // The automation writes to stdout, the same stream as the reply lines.
    auto automation = opt.StartAutomation(stdout);
    if (!automation)
        return opt.Fail();

    ScriptRun run(*library, *automation, opt.Raw());
    // A malformed line does not stop the loop: every later line is still called, and the flag only
    // picks exit status 2 at the end.
    bool malformed = false;
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number)
        malformed |= !run.Line(line, number);
    // A read failure wins over malformed lines. Exit status 1 is returned even though the replies
    // to the lines read before the failure were already printed.
    if (readFailed())
        return cannotRead();
    return malformed ? 2 : 0;
}

}  // namespace

ZANPAY_SUBCOMMAND(script, "script", "one MInterface call per input line, replies printed line by line", kHelp,
                  runScript);

}  // namespace zan::host
