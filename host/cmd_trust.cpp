// zanpay trust: the machine root's trust list, the payment servers the
// client fetches code, keys and certificates from.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "fx/Files.h"
#include "fx/TrustList.h"
#include "host/Options.h"
#include "host/Subcommand.h"
#include "host/TrustCommand.h"

namespace zan::host {

namespace {

const char kHelp[] =
    "usage: zanpay trust add    [--root DIR] URL\n"
    "       zanpay trust remove [--root DIR] URL\n"
    "       zanpay trust list   [--root DIR]\n"
    "\n"
    "The trust list of the machine root (<root>/windows/ZANtrust.ini) names the\n"
    "payment servers the client downloads modules, the crypto toolkit, keys and\n"
    "certificates from. A download from any other address is refused before\n"
    "anything is requested. A fresh machine root trusts nothing.\n"
    "\n"
    "URL is a prefix: scheme, host, port and a folder of the payment server, for\n"
    "example its plug-in address. It is kept in a normal form: scheme and host\n"
    "in lower case, the port written out, the path ending in \"/\"\n"
    "(https://Pay.Example/plugin becomes https://pay.example:443/plugin/). A URL\n"
    "is covered when it lies in that folder or below it, by whole path segments.\n"
    "Only https prefixes are accepted, except plain http on this machine\n"
    "(127.0.0.0/8, ::1, localhost). A prefix has no user name, query, fragment,\n"
    "\".\" or \"..\" segment.\n"
    "\n"
    "add     lists URL; prints \"trusted <prefix>\" (\"already trusted <prefix>\").\n"
    "remove  takes URL off the list; prints \"removed <prefix>\" (\"not listed\n"
    "        <prefix>\").\n"
    "list    prints the prefixes in effect, one a line, in the normal form;\n"
    "        entries of the file that trust nothing are named on stderr.\n"
    "\n"
    "Exit status: 0 done, 1 the list cannot be read or written, 2 bad usage or\n"
    "a URL that cannot be a trusted prefix.\n"
    "\n"
    "example:\n"
    "  zanpay trust add --root /tmp/zanroot https://pay.example/plugin/\n"
    "  zanpay trust list --root /tmp/zanroot\n";

// The URL is parsed before the trust list is touched, so a URL that cannot be a prefix exits with
// 2 and leaves the file alone. The prefix is printed in its normal form, not as typed.
int remove(const std::string& text)
{
    fx::TrustPrefix prefix;
    std::string why;
    if (!fx::ParseTrustPrefix(text, prefix, why)) {
        std::fprintf(stderr, "zanpay trust: not a URL prefix '%s': %s\n", text.c_str(), why.c_str());
        return 2;
    }
    const CString list = fx::TrustListPath();
    // Changed and Unchanged return 0. CannotWrite breaks out of the switch to the message below
    // and exit status 1, and so would any value not named here.
    switch (fx::RemoveTrustedPrefix(prefix, list)) {
    case fx::TrustEdit::Changed:
        std::printf("removed %s\n", prefix.Text().c_str());
        return 0;
    case fx::TrustEdit::Unchanged:
        std::printf("not listed %s\n", prefix.Text().c_str());
        return 0;
    case fx::TrustEdit::CannotWrite:
        break;
    }
    std::fprintf(stderr, "zanpay trust: cannot write the trust list %s\n", list.c_str());
    return 1;
}

int list()
{
    const CString path = fx::TrustListPath();
    // A list that is there but cannot be read must not look empty.
    const bool present = ::access(path, F_OK) == 0;
    if (present && (!fx::FileExists(path) || ::access(path, R_OK) != 0)) {
        std::fprintf(stderr, "zanpay trust: cannot read the trust list %s\n", path.c_str());
        return 1;
    }
    // Only prefixes in effect go to stdout, one per line, in the normal form. Entries that do not
    // parse, and plain-http prefixes that MaySupplyCode refuses, are named on stderr and skipped,
    // so stdout stays a clean list of prefixes.
    for (const fx::TrustEntry& entry : fx::ReadTrustEntries(path)) {
        if (!entry.valid)
            std::fprintf(stderr, "zanpay trust: ignored %s=%s: not a URL prefix\n", entry.key.c_str(),
                         entry.value.c_str());
        else if (!fx::MaySupplyCode(entry.prefix))
            std::fprintf(stderr, "zanpay trust: ignored %s=%s: plain http off this machine\n", entry.key.c_str(),
                         entry.value.c_str());
        else
            std::printf("%s\n", entry.prefix.Text().c_str());
    }
    return 0;
}

int runTrust(const std::vector<std::string>& args)
{
    Options opt("trust");
    // Parse rejects zero words or more than two, so words[0] below always exists. The exact count
    // for each action is checked after the action is known.
    opt.PositionalCount(1, 2);
    if (!opt.Parse(args))
        return opt.Fail();
    // ApplyRoot runs before any action, so the trust list each action reads or writes is the one
    // under the chosen root.
    opt.ApplyRoot();
    const std::vector<std::string>& words = opt.Positional();
    const std::string& action = words[0];
    const bool takesUrl = action == "add" || action == "remove";
    if (!takesUrl && action != "list") {
        std::fprintf(stderr, "zanpay trust: unknown action '%s': add, remove or list (see zanpay trust --help)\n",
                     action.c_str());
        return 2;
    }
    // For example, "trust list x" has two words where one is wanted, so it prints "takes no URL"
    // and exits with 2. "trust add" alone prints "needs one URL".
    if (words.size() != (takesUrl ? 2u : 1u)) {
        std::fprintf(stderr, "zanpay trust %s: %s (see zanpay trust --help)\n", action.c_str(),
                     takesUrl ? "needs one URL" : "takes no URL");
        return 2;
    }
    if (action == "list")
        return list();
    if (action == "remove")
        return remove(words[1]);
    // The add action goes through the shared ReadPrefixToAdd and AddTrust helpers. A refused
    // prefix exits with 2, and otherwise AddTrust's answer is the exit status.
    fx::TrustPrefix prefix;
    if (!ReadPrefixToAdd("trust", words[1], prefix, stderr))
        return 2;
    return AddTrust("trust", prefix, stdout, stderr);
}

}  // namespace

ZANPAY_SUBCOMMAND(trust, "trust", "add, remove or list the payment servers trusted to supply code and keys",
                  kHelp, runTrust);

}  // namespace zan::host
