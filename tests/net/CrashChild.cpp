// The process the crash-safety tests kill. It does one thing the way the
// libraries do it, from the machine root named in ZANVEL_ROOT:
//
//   net_crash_child getfile URL LOCALPATH [MAXFILEBYTES]
//       GetFile of the installed ZANnet.dll; prints "box: <text>" for every
//       message box (escaped: one box, one line) and "result: <n>". With
//       MAXFILEBYTES no file can grow past that size (a full disk): writes
//       past it fail with EFBIG instead of killing the process.
//   net_crash_child profile PATH SECTION KEY VALUE1 VALUE2
//       writes the key with VALUE1 and VALUE2 in turn, for ever, through the
//       runtime's profile writer; prints "written" after the first write.

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fx/Automation.h"
#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "fx/Profile.h"
#include "zan/Exports.h"

namespace {

class PrintBoxes : public fx::AutomationObserver {
public:
    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override
    {
        std::string line = "box: ";
        for (char c : box.text.view())
            line += c == '\n' ? std::string("\\n") : std::string(1, c);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        return fx::DefaultAnswer(box.style);
    }
};

int getFile(int argc, char** argv)
{
    if (argc > 4) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = std::strtoull(argv[4], nullptr, 10);
        const rlimit bound{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &bound) != 0)
            return 3;
    }
    PrintBoxes boxes;
    fx::SetAutomationObserver(&boxes);
    fx::Library net = fx::Library::Load((fx::SystemDirectory() + "/" + zan::kNetLibrary).c_str());
    auto getFile = net.Function<zan::GetFileFn>("GetFile");
    if (!getFile) {
        std::fprintf(stderr, "cannot load ZANnet.dll: %s\n", net.ErrorText().c_str());
        return 3;
    }
    std::string url = argv[2];
    const int result = getFile(url.data(), argv[3], nullptr, nullptr);
    std::printf("result: %d\n", result);
    fx::SetAutomationObserver(nullptr);
    return 0;
}

int profile(char** argv)
{
    for (unsigned long round = 0;; ++round) {
        if (!fx::WritePrivateProfileString(argv[3], argv[4], argv[5 + round % 2], argv[2]))
            return 3;
        if (round == 0) {
            std::printf("written\n");
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "getfile" && argc >= 4)
        return getFile(argc, argv);
    if (mode == "profile" && argc == 7)
        return profile(argv);
    std::fprintf(stderr, "usage: net_crash_child getfile URL LOCALPATH [MAXFILEBYTES]\n"
                         "       net_crash_child profile PATH SECTION KEY VALUE1 VALUE2\n");
    return 2;
}
