#pragma once
// ZANcrypt32.dll as its callers see it: installed with the toolkit into the
// system directory of a fresh machine root and loaded from there for each
// call, like ZANmain and the method modules do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Oracle.h"
#include "TempMachineRoot.h"
#include "TestServer.h"
#include "UiObserver.h"
#include "fx/Library.h"
#include "fx/Profile.h"
#include "zan/CipherRequest.h"
#include "zan/Exports.h"
#include "zan/Records.h"

namespace zantest {

class CryptLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.install(zan::kToolkitLibrary);
        root.install(zan::kCryptLibrary);
    }

    fx::Library Load() const
    {
        fx::Library library = fx::Library::Load((root.system32() + "/" + zan::kCryptLibrary).c_str());
        EXPECT_TRUE(library) << library.ErrorText().c_str();
        return library;
    }

    intptr_t LoadDLL(PaySession& session, int step = 1) const
    {
        fx::Library library = Load();
        MerchantInfo merchant{};
        return library.Function<zan::LoadDLLFn>("LoadDLL")(nullptr, nullptr, &session, &merchant, step);
    }

    std::string KeyContainer() const { return root.windows() + "/Application Data/Tovrand/KeyContainer"; }
    std::string CertDirectory() const { return KeyContainer() + "/ZANvelCert"; }
    std::string VersionTable() const { return root.system32() + "/" + zan::kVersionTable; }
    std::string CertificateVersion(const char* code) const
    {
        return fx::ReadProfileString("CERTIFICATE", code, "", VersionTable().c_str()).str();
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string MakeDirectory(const std::string& path)
    {
        std::filesystem::create_directories(path);
        return path;
    }
    static std::unique_ptr<PaySession> NewSession() { return std::make_unique<PaySession>(); }

    TempMachineRoot root;
    // Downloads stage in the temporary directory: one per test, so that tests
    // running side by side never share a staging file.
    ScopedEnv tmpdir{"TMPDIR", MakeDirectory(root.path() + "/tmp")};
    UiObserver boxes;
};

}  // namespace zantest
