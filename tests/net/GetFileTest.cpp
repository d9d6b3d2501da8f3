// Download and installation through GetFile of the built library, against a
// server the test runs on 127.0.0.1, into a temporary machine root.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "NetTestSupport.h"
#include "TestServer.h"

using zantest::BoxRecorder;
using zantest::Exists;
using zantest::NetLibrary;
using zantest::ReadAll;
using zantest::WriteAll;
using zantest::Reply;
using zantest::TestServer;

namespace {

// The user's own staging folder below the temporary directory.
std::string stagingName() { return "/ZANvel-" + std::to_string(::geteuid()); }

// Builds the exact text of the download-failure box with the code between the brackets, e.g. 20006
// gives "…[20006]" followed by two real newlines and the closing sentence; the recorder keeps the
// text as shown, so the newlines are not escaped here.
std::string downloadFailure(int code)
{
    return "필요한 화일을 다운로드하는 도중 에러가 발생하였습니다.[" + std::to_string(code) +
           "]\n\n다시 시도하기 바랍니다.";
}

// Members are initialised in declaration order, so net comes first, tmp and staging are derived
// from its root, and tmpdir must stay below tmp so that TMPDIR is set to an already built string.
class GetFileTest : public ::testing::Test {
protected:
    // Staging is the per-user folder below tmp; with euid 1000 it is ".../tmp/ZANvel-1000". Only
    // tmp is created here; the staging folder is left for GetFile to make, which lets tests occupy
    // its name beforehand.
    GetFileTest() : tmp(net.Root().path() + "/tmp"), staging(tmp + stagingName())
    {
        std::filesystem::create_directories(tmp);
    }
    std::string sys(const std::string& name) const { return net.Root().system32() + "/" + name; }
    // Only the texts, in the order the boxes came, so a whole sequence can be compared with one
    // vector equality.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> out;
        for (const auto& b : boxes.boxes())
            out.push_back(b.text);
        return out;
    }
    // Nothing but the staging folder itself is left in the temporary directory.
    void expectStagingEmpty() const
    {
        // directory_iterator throws if staging does not exist, so this is only called after a
        // GetFile that got as far as making the folder; any entry at all is reported.
        for (const auto& entry : std::filesystem::directory_iterator(staging))
            ADD_FAILURE() << "left behind: " << entry.path();
    }

    NetLibrary net;
    std::string tmp;
    std::string staging;
    // Points the library's temporary directory into the machine root for the fixture's lifetime;
    // tests that need another place stack their own ScopedEnv over it.
    zantest::ScopedEnv tmpdir{"TMPDIR", tmp};
    BoxRecorder boxes;
    TestServer server;
};

// The module is asked for without ".gz"; the single request must name the ".gz" file, and what
// lands in system32 is the unpacked bytes.
TEST_F(GetFileTest, PackedModuleIsFetchedWithGzUnpackedAndInstalled)
{
    const std::string module = zantest::BinaryBytes(300000);  // NUL bytes and every other value
    server.Serve("/plugin/files/ZANcd.dll.gz", Reply::Ok(zantest::Gzip(module)));
    EXPECT_EQ(net.GetFile(server.Url("/plugin/files/ZANcd.dll"), sys("ZANcd.dll")), 1);
    EXPECT_EQ(ReadAll(sys("ZANcd.dll")), module);
    // The streamed boxTexts()[0] is evaluated only when the expectation fails, that is when at
    // least one box exists, so indexing is in range.
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts()[0];
    expectStagingEmpty();

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 is a starts-with test on the raw request line.
    EXPECT_EQ(requests[0].raw.rfind("GET /plugin/files/ZANcd.dll.gz HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(requests[0].Header("User-Agent").value_or(""), "My Session");
    EXPECT_EQ(requests[0].Header("Cache-Control").value_or(""), "no-cache");
    EXPECT_TRUE(requests[0].body.empty());
}

// Both the plain and the gzip form are served for every name, so only the requested path shows
// which one GetFile chose; the upper-case extensions are fetched packed.
TEST_F(GetFileTest, CertificatesAndTablesTravelAsTheyAre)
{
    struct Case {
        std::string name;
        bool packed;
    };
    const Case cases[] = {{"00.cert", false}, {"ZANver41.tbl", false}, {"00.CERT", true}, {"x.TBL", true}};
    for (const Case& c : cases) {
        // Cleared each round so that the single recorded request belongs to this name.
        server.ClearRequests();
        const std::string bytes = "contents of " + c.name;
        server.Serve("/cert/" + c.name, Reply::Ok(bytes));
        server.Serve("/cert/" + c.name + ".gz", Reply::Ok(zantest::Gzip(bytes)));
        EXPECT_EQ(net.GetFile(server.Url("/cert/" + c.name), net.Root().windows() + "/" + c.name), 1) << c.name;
        EXPECT_EQ(ReadAll(net.Root().windows() + "/" + c.name), bytes) << c.name;
        ASSERT_EQ(server.Requests().size(), 1u) << c.name;
        EXPECT_EQ(server.Requests()[0].path, "/cert/" + c.name + (c.packed ? ".gz" : "")) << c.name;
    }
    EXPECT_TRUE(boxes.boxes().empty());
    expectStagingEmpty();
}

// Failure statuses show code 20006 and a broken body shows 20007; in every case the module already
// installed must survive untouched and exactly one request is made.
TEST_F(GetFileTest, TransferFailuresShowTheirCodeAndInstallNothing)
{
    struct Case {
        const char* name;
        Reply reply;
        int code;
    };
    const std::string packed = zantest::Gzip(zantest::BinaryBytes(50000));
    // cutAfter ends the body at half its size while the announced length stays the full one; the
    // reset variant also resets the connection at that point.
    Reply shortBody = Reply::Ok(packed);
    shortBody.cutAfter = packed.size() / 2;
    Reply reset = Reply::Ok(packed);
    reset.cutAfter = packed.size() / 2;
    reset.resetAtCut = true;
    const Case cases[] = {
        {"404", Reply::Status(404, "missing"), 20006},
        {"500 without body", Reply::Status(500), 20006},
        {"302 is not followed", Reply::Redirect(302, server.Url("/elsewhere/ZANcd.dll.gz")), 20006},
        {"body shorter than announced", shortBody, 20007},
        {"connection reset mid-body", reset, 20007},
    };
    // The redirect target is served, so following it would have succeeded; the failure box and the
    // single request are what show it was not followed.
    server.Serve("/elsewhere/ZANcd.dll.gz", Reply::Ok(packed));
    for (const Case& c : cases) {
        boxes.forgetBoxes();
        server.ClearRequests();
        WriteAll(sys("ZANcd.dll"), "the module already installed");
        server.Serve("/files/ZANcd.dll.gz", c.reply);
        EXPECT_EQ(net.GetFile(server.Url("/files/ZANcd.dll"), sys("ZANcd.dll")), 0) << c.name;
        EXPECT_EQ(ReadAll(sys("ZANcd.dll")), "the module already installed") << c.name;
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes()[0].text, downloadFailure(c.code)) << c.name;
        EXPECT_FALSE(boxes.boxes()[0].hasOwnCaption);
        EXPECT_EQ(server.Requests().size(), 1u) << c.name;
    }
}

TEST_F(GetFileTest, RefusedConnectionIsCode20007)
{
    std::string url;
    {
        TestServer gone;
        url = gone.Url("/files/00.cert");
    }
    EXPECT_EQ(net.GetFile(url, net.Root().windows() + "/00.cert"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{downloadFailure(20007)});
    EXPECT_FALSE(Exists(net.Root().windows() + "/00.cert"));
}

TEST_F(GetFileTest, StagingFileThatCannotBeMadeIsCode20005)
{
    // The staging folder's name is taken by a file.
    WriteAll(staging, "not a folder");
    server.Serve("/files/00.cert", Reply::Ok("cert"));
    EXPECT_EQ(net.GetFile(server.Url("/files/00.cert"), net.Root().windows() + "/00.cert"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{downloadFailure(20005)});
    EXPECT_FALSE(Exists(net.Root().windows() + "/00.cert"));
}

TEST_F(GetFileTest, StagingNeverFollowsALinkLeftThere)
{
    std::filesystem::create_directories(staging);
    const std::string victim = net.Root().path() + "/victim";
    WriteAll(victim, "precious");
    // A link planted under the staging name must not be written through; the call fails with 20005
    // and the target keeps its contents.
    std::filesystem::create_symlink(victim, staging + "/00.cert");
    server.Serve("/files/00.cert", Reply::Ok("cert"));
    EXPECT_EQ(net.GetFile(server.Url("/files/00.cert"), net.Root().windows() + "/00.cert"), 0);
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{downloadFailure(20005)});
}

// The folder of the old shared name, whoever made it, is no concern of ours;
// one under our own name that is not ours is refused.
TEST_F(GetFileTest, StagingFolderIsTheUsersOwn)
{
    const std::string elsewhere = net.Root().path() + "/elsewhere";
    std::filesystem::create_directories(elsewhere);
    // Makes a folder and hands it to uid and gid 65534; returns false when chown is refused, so
    // the case is skipped unless the tests run as the super-user.
    auto foreignFolder = [](const std::string& path) {
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), 0755);
        return ::chown(path.c_str(), 65534, 65534) == 0;  // only the super-user can give it away
    };
    struct Case {
        const char* name;
        std::function<bool()> make;  // false: cannot be made here
        bool installs;
    };
    // A link or foreign owner on the shared "ZANvel" name does not stop the install; the same on
    // the per-user name must refuse it with 20005.
    const Case cases[] = {
        {"shared name taken by a link", [&] {
             std::filesystem::create_directory_symlink(elsewhere, tmp + "/ZANvel");
             return true;
         }, true},
        {"shared name owned by another user", [&] { return foreignFolder(tmp + "/ZANvel"); }, true},
        {"own name taken by a link", [&] {
             std::filesystem::create_directory_symlink(elsewhere, staging);
             return true;
         }, false},
        {"own name owned by another user", [&] { return foreignFolder(staging); }, false},
    };
    server.Serve("/files/00.cert", Reply::Ok("cert"));
    for (const Case& c : cases) {
        // Each case starts from an empty tmp so a link or folder from the previous case cannot
        // decide this one; remove_all removes links, not what they point to.
        std::filesystem::remove_all(tmp);
        std::filesystem::create_directories(tmp);
        std::filesystem::remove(net.Root().windows() + "/00.cert");
        boxes.forgetBoxes();
        if (!c.make())
            continue;
        EXPECT_EQ(net.GetFile(server.Url("/files/00.cert"), net.Root().windows() + "/00.cert"), c.installs ? 1 : 0)
            << c.name;
        EXPECT_EQ(Exists(net.Root().windows() + "/00.cert"), c.installs) << c.name;
        EXPECT_EQ(boxTexts(), c.installs ? std::vector<std::string>{} : std::vector<std::string>{downloadFailure(20005)})
            << c.name;
        // The link target stays empty in every case, so no staging file was ever written through a
        // link.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << c.name;
    }
}

TEST_F(GetFileTest, BodyWithoutLengthEndsAtTheClose)
{
    Reply open = Reply::Ok("certificate without length");
    // Without a length header the body is only delimited by the server closing the connection, and
    // it must arrive complete.
    open.announceLength = false;
    server.Serve("/files/01.cert", open);
    EXPECT_EQ(net.GetFile(server.Url("/files/01.cert"), net.Root().windows() + "/01.cert"), 1);
    EXPECT_EQ(ReadAll(net.Root().windows() + "/01.cert"), "certificate without length");
}

TEST_F(GetFileTest, SlowBodyArrivesWhole)
{
    const std::string module = zantest::BinaryBytes(20000);
    Reply slow = Reply::Ok(zantest::Gzip(module));
    // The body is sent in 1000-byte pieces with 2 ms between them, so GetFile must keep reading
    // across many short reads.
    slow.paceBytes = 1000;
    slow.paceDelayMs = 2;
    server.Serve("/files/ZANhp.dll.gz", slow);
    EXPECT_EQ(net.GetFile(server.Url("/files/ZANhp.dll"), sys("ZANhp.dll")), 1);
    EXPECT_EQ(ReadAll(sys("ZANhp.dll")), module);
}

TEST_F(GetFileTest, FailedUnpackingLeavesTheInstalledFileAlone)
{
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    const std::string gz = zantest::Gzip(zantest::BinaryBytes(40000));
    // The box names the gzip call that failed: damaged data, a non-gzip page and an empty body
    // fail in gzread, a stream cut 100 bytes short fails at gzclose.
    const Case cases[] = {
        {"damaged data", zantest::CorruptGzip(zantest::BinaryBytes(40000)),
         "UNCOMPRESS FAILED.\n[_gzread_ in gz_uncomress function]"},
        {"stream cut short", gz.substr(0, gz.size() - 100), "UNCOMPRESS FAILED.\n[_gzclose_ in gz_uncomress function]"},
        // A proxy's or captive portal's page answered with 200 is no gzip.
        {"page instead of the file", "<html><head><title>Log in</title></head><body>Wi-Fi</body></html>",
         "UNCOMPRESS FAILED.\n[_gzread_ in gz_uncomress function]"},
        {"empty body", "", "UNCOMPRESS FAILED.\n[_gzread_ in gz_uncomress function]"},
    };
    for (const Case& c : cases) {
        boxes.forgetBoxes();
        WriteAll(sys("ZANsp.dll"), "working module");
        server.Serve("/files/ZANsp.dll.gz", Reply::Ok(c.body));
        EXPECT_EQ(net.GetFile(server.Url("/files/ZANsp.dll"), sys("ZANsp.dll")), 0) << c.name;
        EXPECT_EQ(ReadAll(sys("ZANsp.dll")), "working module") << c.name;
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message}) << c.name;
        // Staging is checked after each case, so a failed unpack must also remove its own files.
        expectStagingEmpty();
    }
}

TEST_F(GetFileTest, CopyThatFailsShowsTheSystemError)
{
    server.Serve("/files/00.cert", Reply::Ok("cert"));
    // The destination directory does not exist, so copying fails with the system error 2 shown in
    // brackets, and staging is still cleaned up.
    EXPECT_EQ(net.GetFile(server.Url("/files/00.cert"), net.Root().path() + "/no/such/dir/00.cert"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"CopyFile ERROR in GetFile function.[2]"});  // no such directory
    expectStagingEmpty();
}

TEST_F(GetFileTest, UnpackedModuleThatCannotBePlacedShowsTheSystemError)
{
    server.Serve("/files/ZANsp.dll.gz", Reply::Ok(zantest::Gzip("module")));
    EXPECT_EQ(net.GetFile(server.Url("/files/ZANsp.dll"), net.Root().path() + "/no/such/dir/ZANsp.dll"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"CopyFile ERROR in GetFile function.[2]"});
    expectStagingEmpty();
}

// The unpacked module reaches the local path whether or not the staging
// folder shares its file system, always replacing the installed one whole and
// leaving nothing beside it.
TEST_F(GetFileTest, ModuleIsPlacedWhereverTheStagingFolderLies)
{
    // Comparing st_dev tells whether /dev/shm is a different file system than the machine root; a
    // rename(2) between two file systems fails with EXDEV, so this case exercises placing across
    // them.
    struct stat rootStat{}, shmStat{};
    ::stat(net.Root().path().c_str(), &rootStat);
    std::string otherTmp;
    if (::stat("/dev/shm", &shmStat) == 0 && shmStat.st_dev != rootStat.st_dev) {
        // mkdtemp fills in the XXXXXX in place and creates the folder; on failure otherTmp stays
        // empty and that pass is skipped.
        char name[] = "/dev/shm/zannet-tmp.XXXXXX";
        if (::mkdtemp(name))
            otherTmp = name;
    }
    const std::string module = zantest::BinaryBytes(700000);
    server.Serve("/files/ZANneti.dll.gz", Reply::Ok(zantest::Gzip(module)));
    for (const std::string& where : {tmp, otherTmp}) {
        if (where.empty())
            continue;  // no second file system here
        // Overrides TMPDIR only for this pass; leaving the scope restores the fixture's value.
        zantest::ScopedEnv tmpHere("TMPDIR", where);
        boxes.forgetBoxes();
        WriteAll(sys("ZANneti.dll"), "old module");
        EXPECT_EQ(net.GetFile(server.Url("/files/ZANneti.dll"), sys("ZANneti.dll")), 1) << where;
        EXPECT_EQ(ReadAll(sys("ZANneti.dll")), module) << where;
        EXPECT_TRUE(boxes.boxes().empty()) << where;
        // Any file starting with "ZANneti.dll." in system32 would be a leftover beside the module,
        // such as a temporary sibling of the installed file.
        for (const auto& entry : std::filesystem::directory_iterator(net.Root().system32()))
            EXPECT_EQ(entry.path().filename().string().find("ZANneti.dll."), std::string::npos) << entry.path();
        for (const auto& entry : std::filesystem::directory_iterator(where + stagingName()))
            ADD_FAILURE() << "left behind: " << entry.path();
    }
    if (!otherTmp.empty())
        std::filesystem::remove_all(otherTmp);
}

TEST_F(GetFileTest, ToolkitIsFetchedBesideTheModulesThatNeedIt)
{
    const std::string toolkit = zantest::BinaryBytes(70000);
    server.Serve("/plugin/files/ZANcrypto10.dll.gz", Reply::Ok(zantest::Gzip(toolkit)));
    for (const char* name : {"ZANbank41.dll", "ZANbank.dll", "ZANcrypt32.dll", "KVPvcd.dll", "KVPvcd41.dll", "ZANcd.dll"}) {
        // Four of the six modules pull the toolkit; KVPvcd41.dll and ZANcd.dll do not, and for
        // those only one request may reach the server.
        const bool needs = std::string(name) != "KVPvcd41.dll" && std::string(name) != "ZANcd.dll";
        // Removing the toolkit each round makes every module that needs it fetch it again, so the
        // request count reflects this module alone.
        std::filesystem::remove(sys(zan::kToolkitLibrary));
        server.ClearRequests();
        // Each module's body is its own name, which makes the installed content easy to check per
        // name.
        server.Serve(std::string("/plugin/files/") + name + ".gz", Reply::Ok(zantest::Gzip(name)));
        EXPECT_EQ(net.GetFile(server.Url(std::string("/plugin/files/") + name), sys(name)), 1) << name;
        EXPECT_EQ(ReadAll(sys(name)), name);
        EXPECT_EQ(server.Requests().size(), needs ? 2u : 1u) << name;
        EXPECT_EQ(Exists(sys(zan::kToolkitLibrary)), needs) << name;
        if (needs) {
            EXPECT_EQ(server.Requests()[1].path, "/plugin/files/ZANcrypto10.dll.gz");
            EXPECT_EQ(ReadAll(sys(zan::kToolkitLibrary)), toolkit);
            EXPECT_FALSE(Exists(sys("ZANcrypto10.dll.gz")));
        }
    }
    EXPECT_TRUE(boxes.boxes().empty());

    // Present already: not fetched again.
    server.ClearRequests();
    // With the toolkit file already present, whatever its content, it is neither requested nor
    // overwritten.
    WriteAll(sys(zan::kToolkitLibrary), "installed toolkit");
    EXPECT_EQ(net.GetFile(server.Url("/plugin/files/ZANbank41.dll"), sys("ZANbank41.dll")), 1);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(ReadAll(sys(zan::kToolkitLibrary)), "installed toolkit");
}

TEST_F(GetFileTest, ToolkitThatCannotBeFetchedFailsTheCall)
{
    // No toolkit is served here, so its fetch fails with 20006; the module itself is still
    // installed but the call as a whole returns 0 and leaves no toolkit or gzip file behind.
    server.Serve("/files/ZANbank41.dll.gz", Reply::Ok(zantest::Gzip("bank module")));
    EXPECT_EQ(net.GetFile(server.Url("/files/ZANbank41.dll"), sys("ZANbank41.dll")), 0);
    EXPECT_EQ(ReadAll(sys("ZANbank41.dll")), "bank module");  // installed all the same
    EXPECT_EQ(boxTexts(), std::vector<std::string>{downloadFailure(20006)});
    EXPECT_FALSE(Exists(sys(zan::kToolkitLibrary)));
    EXPECT_FALSE(Exists(sys("ZANcrypto10.dll.gz")));
}

TEST_F(GetFileTest, CallersUrlBufferIsLeftAsItIs)
{
    server.Serve("/files/ZANcd.dll.gz", Reply::Ok(zantest::Gzip("module")));
    std::string url = server.Url("/files/ZANcd.dll");
    std::vector<char> buffer(url.begin(), url.end());
    // The buffer holds exactly the URL and its terminator, so appending ".gz" in place would
    // overrun it; afterwards it must still read as the URL.
    buffer.push_back('\0');  // exactly the URL: no room for ".gz"
    zan::GetFileFn getFile = nullptr;
    // Loads the library directly rather than through net so that the caller owns the exact buffer
    // passed to GetFile.
    fx::Library library = fx::Library::Load((net.Root().system32() + "/ZANnet.dll").c_str());
    getFile = library.Function<zan::GetFileFn>("GetFile");
    ASSERT_NE(getFile, nullptr);
    EXPECT_EQ(getFile(buffer.data(), sys("ZANcd.dll").c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(std::string(buffer.data()), url);
}

TEST_F(GetFileTest, HttpsDownloadIsVerified)
{
    TestServer tls(TestServer::Tls);
    tls.Serve("/files/00.cert", Reply::Ok("signed cert"));
    {
        // With the server's own CA bundle the certificate verifies and the file is installed; the
        // bundle setting ends with this block.
        zantest::ScopedEnv ca("ZANVEL_CA_BUNDLE", tls.CaFile());
        EXPECT_EQ(net.GetFile(tls.Url("/files/00.cert"), net.Root().windows() + "/00.cert"), 1);
        EXPECT_EQ(ReadAll(net.Root().windows() + "/00.cert"), "signed cert");
    }
    // A bundle path that does not exist leaves no trusted CA, so verification fails and the call
    // reports 20007 without installing 01.cert.
    zantest::ScopedEnv untrusted("ZANVEL_CA_BUNDLE", "/nonexistent/ca.pem");
    EXPECT_EQ(net.GetFile(tls.Url("/files/00.cert"), net.Root().windows() + "/01.cert"), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{downloadFailure(20007)});
}

}  // namespace
