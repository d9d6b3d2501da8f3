// A second process using the same wallet, for the crash and concurrency
// tests. It waits for one byte on its standard input (so that several start
// together), then runs wallet operations through ZANcrypt32.dll in the
// machine root of ZANVEL_ROOT, writing one line per finished operation:
//
//   wallet_helper save PASSWORD PREFIX COUNT    saves PREFIX1..PREFIXCOUNT
//   wallet_helper renew FROM TO COUNT           changes the password back and
//                                               forth, loading "seed" each time
//
// It answers every dialog itself; the exit code is 0 when all succeeded.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ScriptedPerson.h"
#include "WalletLibrary.h"
#include "crypt/res/WalletDialogs.h"

using namespace zantest;
using namespace zan::crypt::wallet::res;
using P = ScriptedPerson;

namespace {

void report(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

int saveMany(const std::string& password, const std::string& prefix, int count)
{
    auto session = std::make_unique<PaySession>();
    for (int i = 1; i <= count; ++i) {
        std::string alias = prefix + std::to_string(i);
        BuyerInfo buyer{};
        buyer.buyerName = ("name of " + alias).c_str();
        buyer.recvAddr = ("address of\n" + alias).c_str();
        P person;
        if (i == 1)
            person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, password}}, IDC_OK));
        person.onDialog(IDD_ALIAS_INPUT, P::type({{IDC_ALIAS, alias}}, IDC_OK)).answerBox();
        if (RunWallet(*session, buyer, walletop::SaveToWallet) != 1 || !person.problems().empty()) {
            report("failed " + alias);
            return 1;
        }
        report(alias);
    }
    return 0;
}

int renewMany(std::string from, std::string to, int count)
{
    for (int i = 1; i <= count; ++i) {
        auto session = std::make_unique<PaySession>();
        BuyerInfo buyer{};
        P person;
        person.onDialog(IDD_PASSWORD_ENTRY, P::type({{IDC_PASSWORD, from}}, IDC_CHANGE))
            .onDialog(IDD_PASSWORD_SET, P::type({{IDC_PASSWORD, to}, {IDC_CONFIRMATION, to}}, IDC_OK))
            .onDialog(IDD_ALIAS_CHOICE, P::choose(IDC_ALIAS_LIST, "seed", IDC_OK));
        if (RunWallet(*session, buyer, walletop::LoadFromWallet) != 1 || !person.problems().empty()) {
            report("failed renewal " + std::to_string(i));
            return 1;
        }
        report(to);
        std::swap(from, to);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: wallet_helper save|renew ARG ARG COUNT\n");
        return 2;
    }
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1)
        return 2;
    std::string mode = argv[1];
    int count = std::atoi(argv[4]);
    if (mode == "save")
        return saveMany(argv[2], argv[3], count);
    if (mode == "renew")
        return renewMany(argv[2], argv[3], count);
    return 2;
}
