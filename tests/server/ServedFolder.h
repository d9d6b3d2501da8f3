#pragma once
// A server folder made by `zanpay-server init` for one test, with merchants
// of plain ASCII names, and the client's machine root beside it.

#include <filesystem>
#include <string>

#include "ServerProcess.h"
#include "TempMachineRoot.h"

namespace zantest {

inline constexpr const char* kTestMerchants =
    "[shop1]\n"
    "option=0\n"
    "paymethod=Card:Vcard:Account:ZANcard:OCBPoint:HPP:MDX:SEC:NEMO\n"
    "acceptmethod=VERIFY:NOSELF\n"
    "name=Every Method Shop\n"
    "url=about:blank\n"
    "payco=zanvel\n"
    "[shop2]\n"
    "option=1\n"
    "paymethod=Card:Vcard:HPP\n"
    "acceptmethod=VERIFY:NOSELF\n"
    "name=Card And Phone Shop\n"
    "url=about:blank\n";

struct ServedFolder {
    // `services`: the services.ini to use instead of init's.
    explicit ServedFolder(const std::string& services = "")
    {
        // As an operator may: the settings written first, then init.
        std::filesystem::create_directories(dir);
        WriteFile(dir / "merchants.ini", kTestMerchants);
        if (!services.empty())
            WriteFile(dir / "services.ini", services);
        initResult = RunProgram("zanpay-server", {"init", dir.string(), "--from", from.string()}, root.path());
    }

    // The client's libraries in the machine root (`zanpay install`).
    bool InstallClient() const
    {
        return RunProgram("zanpay", {"install", "--root", root.path()}, root.path()).status == 0;
    }

    TempMachineRoot root;
    std::filesystem::path from = MakeBuildOutput(std::filesystem::path(root.path()) / "buildout");
    std::filesystem::path dir = std::filesystem::path(root.path()) / "srv";
    ProgramResult initResult;
};

}  // namespace zantest
