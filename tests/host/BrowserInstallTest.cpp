// zanpay install --browser: the native messaging host manifest a browser
// reads to start zanpay-native, where it is written, what it says, and that
// a refused install leaves nothing behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "RunZanpay.h"
#include "TempMachineRoot.h"
#include "fx/Files.h"
#include "host/BrowserHost.h"

namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, clears) an environment variable for one scope.
class ScopedEnv {
public:
    // Remembers the old value only if the variable was set, so the destructor can tell an unset
    // variable from an empty one and restore that exact state.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // Copying is deleted so that two objects never restore the same variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; every use passes a string
    // literal.
    const char* m_name;
    std::optional<std::string> m_old;
};

unsigned modeOf(const std::string& path)
{
    struct stat st {};
    // Masks to the permission, setuid, setgid and sticky bits, so a regular file of mode 0100644
    // reads as 0644; a path that cannot be stat'ed reads as 0.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every file below `dir`, relative to it.
std::vector<std::string> filesBelow(const std::string& dir)
{
    std::vector<std::string> found;
    std::error_code ec;
    // The error_code overloads stop the walk at the first error instead of throwing, so a folder
    // that does not exist yields an empty list.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_directory())
            found.push_back(fs::relative(it->path(), dir).string());
    return found;
}

std::string expectedOrigin() { return std::string("chrome-extension://") + zan::host::kExtensionId + "/"; }

class BrowserInstall : public ::testing::Test {
protected:
    zantest::TempMachineRoot root;
    // HOME points inside the temporary root, so no run writes to the real home folder.
    const std::string home = root.path() + "/home";
    const std::string nativeHost = zantest::TempMachineRoot::buildOutputDir() + "/zanpay-native";

    zantest::Outcome install(std::vector<std::string> args)
    {
        // Every install is aimed at the temporary root by prefixing these arguments to the case's
        // own.
        args.insert(args.begin(), {"install", "--root", root.path()});
        return zantest::zanpay(root, args);
    }

    // The manifest must name the built host by its absolute path, be allowed
    // for the extension alone, and be readable by the browser.
    void expectManifest(const std::string& path)
    {
        ASSERT_TRUE(fx::FileExists(path.c_str())) << path;
        EXPECT_EQ(modeOf(path), 0644u);
        // Parsing with exceptions off turns a missing or malformed file into a discarded value,
        // which then fails is_object instead of throwing.
        const auto manifest = nlohmann::json::parse(fx::ReadFile(path.c_str()).value_or(""), nullptr, false);
        ASSERT_TRUE(manifest.is_object());
        EXPECT_EQ(manifest.value("name", ""), "zanvel.native");
        EXPECT_EQ(manifest.value("type", ""), "stdio");
        // Compared against the canonical path, so symbolic links or relative parts in the build
        // folder do not matter.
        EXPECT_EQ(manifest.value("path", ""), fs::canonical(nativeHost).string());
        EXPECT_EQ(manifest["allowed_origins"], nlohmann::json::array({expectedOrigin()}));
        EXPECT_FALSE(manifest["description"].get<std::string>().empty());
    }
};

TEST_F(BrowserInstall, WritesTheManifestWhereEachBrowserLooks)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // A value starting with '/' is joined to the root; any other value is passed unchanged, as
        // a relative path.
        std::optional<std::string> xdgConfigHome;  // relative to the root
        const char* expected;                      // relative to the root
    };
    const Case cases[] = {
        {"chromium, HOME", {"--browser", "chromium"}, std::nullopt,
         "home/.config/chromium/NativeMessagingHosts/zanvel.native.json"},
        {"chrome, HOME", {"--browser", "chrome"}, std::nullopt,
         "home/.config/google-chrome/NativeMessagingHosts/zanvel.native.json"},
        {"chromium, XDG_CONFIG_HOME", {"--browser=chromium"}, "/xdg",
         "xdg/chromium/NativeMessagingHosts/zanvel.native.json"},
        {"a relative XDG_CONFIG_HOME is ignored", {"--browser", "chrome"}, "xdg",
         "home/.config/google-chrome/NativeMessagingHosts/zanvel.native.json"},
        {"--browser-dir", {"--browser", "chrome", "--browser-dir", "@/profile/NativeMessagingHosts"}, "/xdg",
         "profile/NativeMessagingHosts/zanvel.native.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folders from the previous case are removed so the count of written files below covers
        // this case only.
        fs::remove_all(root.path() + "/home");
        fs::remove_all(root.path() + "/xdg");
        fs::remove_all(root.path() + "/profile");
        // Declared inside the loop, so both variables are restored at the end of each case.
        ScopedEnv homeEnv("HOME", home);
        std::optional<std::string> xdg;
        if (c.xdgConfigHome)
            xdg = (*c.xdgConfigHome)[0] == '/' ? root.path() + *c.xdgConfigHome : *c.xdgConfigHome;
        ScopedEnv xdgEnv("XDG_CONFIG_HOME", xdg);
        std::vector<std::string> args = c.args;
        // An argument starting with '@' is rooted: "@/profile/NativeMessagingHosts" becomes the
        // root path plus "/profile/NativeMessagingHosts".
        for (std::string& arg : args)
            if (arg[0] == '@')
                arg = root.path() + arg.substr(1);

        const zantest::Outcome run = install(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string written = root.path() + "/" + c.expected;
        expectManifest(written);
        EXPECT_NE(run.out.find("registered " + written), std::string::npos) << run.out;
        // The buyer is told how to load the extension and which id it has.
        EXPECT_NE(run.out.find("Load unpacked"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(zantest::TempMachineRoot::buildOutputDir() + "/extension"), std::string::npos);
        EXPECT_NE(run.out.find(zan::host::kExtensionId), std::string::npos);
        // The install itself still happens: the host needs the libraries.
        EXPECT_TRUE(fx::FileExists((root.system32() + "/ZANmain.dll").c_str()));
        // Exactly one file was written for the browser.
        std::vector<std::string> all = filesBelow(root.path() + "/home");
        // All three candidate folders are searched, so a manifest written to a second place, or a
        // staged copy left behind, raises the count above one.
        for (const char* other : {"/xdg", "/profile"})
            for (const std::string& f : filesBelow(root.path() + other))
                all.push_back(f);
        EXPECT_EQ(all.size(), 1u);
    }
}

TEST_F(BrowserInstall, ReplacesAnOldManifestWhole)
{
    const std::string dir = root.path() + "/nmh", path = dir + "/zanvel.native.json";
    fs::create_directories(dir);
    // The old manifest has mode 0600 and a stale path; expectManifest then demands mode 0644 and
    // the new content, and the listing below demands no leftover file beside it.
    ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), "{\"name\":\"zanvel.native\",\"path\":\"/old/host\"}", 0600));
    const zantest::Outcome run = install({"--browser", "chromium", "--browser-dir", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    expectManifest(path);
    EXPECT_EQ(filesBelow(dir), std::vector<std::string>{"zanvel.native.json"});
}

TEST_F(BrowserInstall, RefusedInstallsChangeNothing)
{
    // Refused arguments end with status 2 before anything is copied; failures while writing the
    // manifest end with status 1 after the libraries were installed.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool homeSet;
        int status;
        const char* message;
        bool librariesInstalled;  // refusals before the copy leave the root as it was
    };
    const Case cases[] = {
        {"unknown browser", {"--browser", "firefox"}, true, 2, "unknown browser 'firefox'", false},
        {"empty browser", {"--browser="}, true, 2, "unknown browser ''", false},
        {"folder without browser", {"--browser-dir", "@/nmh"}, true, 2, "--browser-dir needs --browser", false},
        {"empty folder", {"--browser", "chromium", "--browser-dir="}, true, 2, "an empty folder name", false},
        {"no home", {"--browser", "chromium"}, false, 2, "neither XDG_CONFIG_HOME nor HOME is set", false},
        {"folder under a file", {"--browser", "chromium", "--browser-dir", "@/file/nmh"}, true, 1,
         "cannot make the folder", true},
        {"manifest name taken by a folder", {"--browser", "chromium", "--browser-dir", "@/taken"}, true, 1,
         "cannot write", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying system32 first makes the library check at the end reflect this case alone.
        for (const fs::directory_entry& e : fs::directory_iterator(root.system32()))
            fs::remove_all(e.path());
        fs::remove_all(home);
        fs::remove_all(root.path() + "/nmh");
        fs::remove_all(root.path() + "/taken");
        // A regular file where "@/file/nmh" needs a folder, and a folder at the manifest's own
        // name under "/taken", force the two file system failures.
        ASSERT_TRUE(fx::WriteFileAtomically((root.path() + "/file").c_str(), "not a folder"));
        fs::create_directories(root.path() + "/taken/zanvel.native.json");
        ScopedEnv homeEnv("HOME", c.homeSet ? std::optional<std::string>(home) : std::nullopt);
        // XDG_CONFIG_HOME is cleared in every case, so the "no home" case has neither variable
        // set.
        ScopedEnv xdgEnv("XDG_CONFIG_HOME", std::nullopt);
        std::vector<std::string> args = c.args;
        for (std::string& arg : args)
            if (arg[0] == '@')
                arg = root.path() + arg.substr(1);

        const zantest::Outcome run = install(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("registered"), std::string::npos) << run.out;
        EXPECT_TRUE(filesBelow(home).empty());
        EXPECT_TRUE(filesBelow(root.path() + "/nmh").empty());
        EXPECT_TRUE(filesBelow(root.path() + "/taken").empty());  // no staged copy left beside it
        EXPECT_EQ(fx::FileExists((root.system32() + "/ZANmain.dll").c_str()), c.librariesInstalled);
    }
}

// The id in the manifests is the one Chromium derives from the extension's
// key: the first 32 hex digits of the SHA-256 of the key, 0-f read as a-p.
TEST(BrowserExtension, IdMatchesTheKeyAndTheHostNameTheWorkerAsksFor)
{
    const std::string dir = std::string(ZAN_SOURCE_DIR) + "/browser/extension";
    const auto manifest = nlohmann::json::parse(fx::ReadFile((dir + "/manifest.json").c_str()).value_or(""),
                                                nullptr, false);
    ASSERT_TRUE(manifest.is_object());
    const std::string key = manifest.value("key", "");
    ASSERT_FALSE(key.empty());
    // Base64 decodes to at most three quarters of its length, so the key's length is enough room.
    std::vector<unsigned char> der(key.size());
    const int decoded = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(key.data()),
                                        static_cast<int>(key.size()));
    ASSERT_GT(decoded, 0);
    // EVP_DecodeBlock counts padding as zero bytes, so one byte is dropped for each trailing '=';
    // a four-character block ending in "==" decodes to 3 bytes of which 1 is real.
    size_t length = static_cast<size_t>(decoded) - (key.ends_with("==") ? 2 : key.ends_with("=") ? 1 : 0);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    ASSERT_EQ(EVP_Digest(der.data(), length, digest, &digestLength, EVP_sha256(), nullptr), 1);
    std::string id;
    // Each of the first 16 digest bytes gives two letters, high nibble first: a byte 0x3c gives
    // 'd' for 3 and 'm' for 12.
    for (unsigned i = 0; i < 16; ++i) {
        id += static_cast<char>('a' + (digest[i] >> 4));
        id += static_cast<char>('a' + (digest[i] & 0x0f));
    }
    EXPECT_EQ(id, zan::host::kExtensionId);

    const std::string worker = fx::ReadFile((dir + "/worker.js").c_str()).value_or("");
    // The worker must ask for the same host name the manifests register.
    EXPECT_NE(worker.find(std::string("const HOST = '") + zan::host::kNativeHostName + "';"), std::string::npos);
    EXPECT_NE(manifest["permissions"].dump().find("nativeMessaging"), std::string::npos);
}

}  // namespace
