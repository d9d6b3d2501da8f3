/*
 * Checks a prefix given on the command line and adds it to the machine root's trust list, printing
 * the outcome for a person or a script. ReadPrefixToAdd fills the TrustPrefix that AddTrust then
 * writes, so callers run them in that order.
 */
#include "host/TrustCommand.h"

namespace zan::host {

bool ReadPrefixToAdd(const char* subcommand, const std::string& text, fx::TrustPrefix& out, std::FILE* err)
{
    std::string why;
    if (!fx::ParseTrustPrefix(text, out, why)) {
        std::fprintf(err, "zanpay %s: not a URL prefix '%s': %s\n", subcommand, text.c_str(), why.c_str());
        return false;
    }
    if (!fx::MaySupplyCode(out)) {
        std::fprintf(err,
                     "zanpay %s: refused '%s': plain http is trusted only on this machine "
                     "(127.0.0.0/8, ::1, localhost); use an https:// prefix\n",
                     subcommand, text.c_str());
        return false;
    }
    return true;
}

int AddTrust(const char* subcommand, const fx::TrustPrefix& prefix, std::FILE* out, std::FILE* err)
{
    const CString list = fx::TrustListPath();
    switch (fx::AddTrustedPrefix(prefix, list)) {
    case fx::TrustEdit::Changed:
        std::fprintf(out, "trusted %s\n", prefix.Text().c_str());
        return 0;
    // An existing entry also answers 0, so repeating an install does not fail.
    case fx::TrustEdit::Unchanged:
        std::fprintf(out, "already trusted %s\n", prefix.Text().c_str());
        return 0;
    // Falls out of the switch to the shared error and status 1.
    case fx::TrustEdit::CannotWrite:
        break;
    }
    std::fprintf(err, "zanpay %s: cannot write the trust list %s\n", subcommand, list.c_str());
    return 1;
}

}  // namespace zan::host
