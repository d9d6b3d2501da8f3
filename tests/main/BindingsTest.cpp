// The bindings into ZANnet, called directly (the payment window is their
// other caller), against the stand-in library in a temporary root.

#include <gtest/gtest.h>

#include "DoubleFiles.h"
#include "TempMachineRoot.h"
#include "main/command/Bindings.h"
#include "zan/Protocol.h"

using namespace zantest;

namespace {

TEST(Bindings, ConnectCgiPassesItsArgumentsAndAnswersTheReply)
{
    TempMachineRoot root;
    root.install("testlibs/ZANnet/ZANnet.dll");
    tellDouble(root, "ConnectCgi", "reply", "acceptmethod=Card|payco=1");
    EXPECT_EQ(zan::main::CallConnectCgi("http://127.0.0.1/cgi/info", "mid=shop", 3000), "acceptmethod=Card|payco=1");
    EXPECT_EQ(loggedCalls(root, "ConnectCgi"), (std::vector<std::string>{"http://127.0.0.1/cgi/info\tmid=shop\t3000"}));

    tellDouble(root, "ConnectCgi", "reply", "");
    EXPECT_EQ(zan::main::CallConnectCgi("u", "d", 1), "");  // an empty reply is a reply

    tellDouble(root, "ConnectCgi", "reply", "partial");
    tellDouble(root, "ConnectCgi", "error", "timed out");
    EXPECT_EQ(zan::main::CallConnectCgi("u", "d", 1), "");
}

TEST(Bindings, GetFilePassesItsArgumentsThrough)
{
    TempMachineRoot root;
    root.install("testlibs/ZANnet/ZANnet.dll");
    char url[] = "http://127.0.0.1/plugin/files/ZANcd.dll";
    Rect placement{10, 20, 300, 400};
    // Only presence is logged: "parent" or "none", and the placement as "x,y,w,h".
    Window* parent = reinterpret_cast<Window*>(&placement);  // only its presence is looked at
    EXPECT_EQ(zan::main::CallGetFile(url, "/tmp/x.dll", parent, &placement), 1);
    tellDouble(root, "GetFile", "result", "7");
    EXPECT_EQ(zan::main::CallGetFile(url, "/tmp/y.dll", nullptr, nullptr), 1);
    tellDouble(root, "GetFile", "result", "0");
    EXPECT_EQ(zan::main::CallGetFile(url, "/tmp/z.dll", nullptr, nullptr), 0);
    EXPECT_EQ(loggedCalls(root, "GetFile"),
              (std::vector<std::string>{std::string(url) + "\t/tmp/x.dll\tparent\t10,20,300,400",
                                        std::string(url) + "\t/tmp/y.dll\tnone\tnone",
                                        std::string(url) + "\t/tmp/z.dll\tnone\tnone"}));
}

TEST(Bindings, MissingNetworkLibraryFailsSilently)
{
    TempMachineRoot root;
    char url[] = "http://127.0.0.1/x";
    // With no ZANnet installed in the root, GetFile answers 0 and ConnectCgi "".
    EXPECT_EQ(zan::main::CallGetFile(url, "/tmp/x", nullptr, nullptr), 0);
    EXPECT_EQ(zan::main::CallConnectCgi("u", "d", 1), "");
}

TEST(Bindings, VersionEntryNeedsAWritableSystemDirectory)
{
    TempMachineRoot root;
    EXPECT_EQ(zan::main::WriteVersionEntry(zan::kMainLibrary, "4115"), 1);
    std::string longRoot = root.path() + "/" + std::string(240, 'd');
    // ZANVEL_ROOT moves the root; a 240-character directory name or a directory that does not
    // exist makes the write answer 0.
    setenv("ZANVEL_ROOT", longRoot.c_str(), 1);
    EXPECT_EQ(zan::main::WriteVersionEntry(zan::kMainLibrary, "4115"), 0);  // past the path limit
    setenv("ZANVEL_ROOT", (root.path() + "/absent").c_str(), 1);
    EXPECT_EQ(zan::main::WriteVersionEntry(zan::kMainLibrary, "4115"), 0);
}

}  // namespace
