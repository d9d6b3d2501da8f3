#pragma once
// ZANmain.dll loaded from a fresh machine root's system directory, as the
// host loads it, with every message box recorded and answered by default.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempMachineRoot.h"
#include "UiObserver.h"
#include "fx/Library.h"
#include "zan/Exports.h"

namespace zantest {

namespace command = zan::command;
namespace walletop = zan::walletop;

class MainLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.install(zan::kMainLibrary);
        Load();
    }
    void TearDown() override { library.Release(); }
    void Load()
    {
        library = fx::Library::Load((root.system32() + "/" + zan::kMainLibrary).c_str());
        ASSERT_TRUE(library) << library.ErrorText().c_str();
        entry = library.Function<zan::MInterfaceFn>("MInterface");
        ASSERT_NE(entry, nullptr);
    }
    std::string call(int command, const std::string& text1 = "", const std::string& text2 = "")
    {
        return entry(command, CString(text1), CString(text2)).str();
    }
    // Opens a payment and stores the given request parameters.
    void open(std::initializer_list<std::pair<const char*, std::string>> request = {})
    {
        ASSERT_EQ(call(command::StartSession, "http://127.0.0.1/plugin/"), "SUCCESS");
        for (const auto& [key, value] : request)
            ASSERT_EQ(call(command::SetParameter, key, value), "SUCCESS") << key;
    }
    void installDouble(const char* name) { root.install(std::string("testlibs/") + name + "/" + name + ".dll"); }

    TempMachineRoot root;
    UiObserver boxes;  // every box recorded and answered by default
    fx::Library library;
    zan::MInterfaceFn entry = nullptr;
};

}  // namespace zantest
