// The units of ZANnet with rules of their own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "NetTestSupport.h"
#include "TestServer.h"
#include "fx/Profile.h"
#include "net/CgiExchange.h"
#include "net/Decompress.h"
#include "net/Installer.h"
#include "net/ProgressCaption.h"
#include "net/Staging.h"
#include "net/ToolkitFetch.h"
#include "net/VersionTable.h"

using zantest::BoxRecorder;
using zantest::Exists;
using zantest::ReadAll;
using zantest::WriteAll;

namespace {

TEST(ConnectTimeout, OnlyTwoToFiveSecondsAreKept)
{
    // Only 2000 to 5000 inclusive is kept; any other value, including 0, negatives and INT32_MIN,
    // becomes 5000, and 1999 and 5001 sit just past each edge.
    const std::pair<int, long> cases[] = {
        {2000, 2000}, {3000, 3000}, {5000, 5000}, {0, 5000}, {1999, 5000}, {5001, 5000}, {-1, 5000}, {-3000, 5000},
        {INT32_MIN, 5000},
    };
    for (auto [given, used] : cases)
        EXPECT_EQ(zan::net::ClampConnectTimeout(given), used) << given;
}

TEST(ReplyCollector, PiecesAreCountedFromTheBodysStartWhateverTheDeliveries)
{
    // 311 bytes: 150 a, one NUL at offset 150, 60 b and 100 c. The collector cuts the body into
    // 100-byte pieces by offset and keeps each piece only up to its first NUL.
    std::string body = std::string(150, 'a') + std::string(1, '\0') + std::string(60, 'b') + std::string(100, 'c');
    // Pieces: 100 a | 50 a, NUL, 49 b (cut at the NUL) | 11 b, 89 c | 11 c
    const std::string expected = std::string(150, 'a') + std::string(11, 'b') + std::string(100, 'c');
    // Delivery sizes below, at and above the piece size, and one larger than the body, must all
    // give the same text; 1 byte at a time crosses every boundary separately.
    for (size_t split : {1u, 7u, 99u, 100u, 101u, 4096u}) {
        zan::net::ReplyCollector collector;
        for (size_t at = 0; at < body.size(); at += split)
            collector.Add(body.data() + at, std::min(split, body.size() - at));
        // Finish is needed for the last 11 bytes, which never fill a whole piece.
        collector.Finish();
        EXPECT_EQ(collector.Text().str(), expected) << split;
    }
}

TEST(FileKinds, PlainPackedAndToolkitNames)
{
    // Plain names end in exactly .cert or .tbl, case included; a bare .tbl counts, but tbl without
    // its dot and upper-case suffixes do not.
    EXPECT_TRUE(zan::net::IsPlainFile("/t/ZANvel/00.cert"));
    EXPECT_TRUE(zan::net::IsPlainFile("/t/ZANvel/ZANver41.tbl"));
    EXPECT_TRUE(zan::net::IsPlainFile(".tbl"));
    for (const char* packed : {"/t/ZANvel/00.CERT", "/t/ZANvel/x.Tbl", "/t/ZANvel/ZANcd.dll", "/t/ZANvel/cert", "tbl"})
        EXPECT_FALSE(zan::net::IsPlainFile(packed)) << packed;

    // Toolkit names match whole and by case: a prefix, a lower-case spelling, KVPvcd41.dll and
    // ZANcrypto10.dll, the name ToolkitUrl points to, do not count.
    for (const char* name : {"ZANcrypt32.dll", "ZANbank.dll", "ZANbank41.dll", "KVPvcd.dll"})
        EXPECT_TRUE(zan::net::NeedsToolkit(name)) << name;
    for (const char* name : {"KVPvcd41.dll", "zanbank.dll", "ZANcrypto10.dll", "xZANbank.dll", ""})
        EXPECT_FALSE(zan::net::NeedsToolkit(name)) << name;
}

TEST(Staging, FileNamePartAndToolkitUrl)
{
    EXPECT_EQ(zan::net::FileNamePart("/root/windows/system32/ZANcd.dll").str(), "ZANcd.dll");
    EXPECT_EQ(zan::net::FileNamePart("ZANcd.dll").str(), "ZANcd.dll");  // no slash: the whole text
    // FileNamePart keeps what follows the last slash, so a trailing slash leaves nothing.
    EXPECT_EQ(zan::net::FileNamePart("/dir/").str(), "");
    EXPECT_EQ(zan::net::ToolkitUrl("http://h:81/plugin/files/ZANbank41.dll.gz").str(),
              "http://h:81/plugin/files/ZANcrypto10.dll.gz");
    // ToolkitUrl replaces only the last segment, keeping scheme, host, port and folders.
    EXPECT_EQ(zan::net::ToolkitUrl("ZANbank41.dll").str(), "ZANcrypto10.dll.gz");
}

TEST(Staging, EachUserHasAFolderOfTheirOwn)
{
    zantest::TempMachineRoot root;
    zantest::ScopedEnv tmpdir("TMPDIR", root.path());
    // The folder is TMPDIR plus ZANvel- and the effective uid, so users sharing one temporary
    // directory get separate folders.
    EXPECT_EQ(zan::net::StagingFolder().str(), root.path() + "/ZANvel-" + std::to_string(::geteuid()));
    EXPECT_EQ(zan::net::StagingFolderFor(1000).str(), root.path() + "/ZANvel-1000");
}

TEST(Staging, FolderIsPrivateAndRefusedWhenNotOurs)
{
    zantest::TempMachineRoot root;
    const std::string folder = root.path() + "/ZANvel-" + std::to_string(::geteuid());
    // lstat reads a link's own mode rather than its target's, and the mask keeps the permission,
    // setuid, setgid and sticky bits.
    auto mode = [&](const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    };
    // A new folder is created 0700; calling again on an existing one succeeds, and an owned folder
    // opened to 0777 is set back to 0700.
    EXPECT_TRUE(zan::net::PrepareStagingFolder(folder.c_str()));
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_TRUE(zan::net::PrepareStagingFolder(folder.c_str()));  // an existing one is fine
    // A folder of ours that others could enter is closed to them again.
    ::chmod(folder.c_str(), 0777);
    EXPECT_TRUE(zan::net::PrepareStagingFolder(folder.c_str()));
    EXPECT_EQ(mode(folder), 0700u);

    struct Case {
        const char* name;
        std::function<std::string()> make;  // answers the path, empty when it cannot be made here
    };
    const Case refused[] = {
        {"a link to a folder of ours", [&] {
             std::filesystem::create_directory_symlink(folder, root.path() + "/linked");
             return root.path() + "/linked";
         }},
        {"a file", [&] {
             WriteAll(root.path() + "/file", "x");
             return root.path() + "/file";
         }},
        {"a folder of another user", [&]() -> std::string {
             // Made 0755 and handed to another uid; without super-user rights the chown fails, and
             // the empty answer skips the case.
             const std::string theirs = root.path() + "/theirs";
             std::filesystem::create_directory(theirs);
             ::chmod(theirs.c_str(), 0755);
             // Only the super-user can give a folder away.
             return ::chown(theirs.c_str(), 65534, 65534) == 0 ? theirs : std::string();
         }},
    };
    for (const Case& c : refused) {
        const std::string path = c.make();
        if (path.empty())
            continue;
        // A link, even one to our own folder, a file and a folder owned by another user must all
        // be refused.
        EXPECT_FALSE(zan::net::PrepareStagingFolder(path.c_str())) << c.name;
        // symlink_status keeps the link case out, so only the other user's folder is checked: a
        // refusal must leave its 0755 mode alone.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
            EXPECT_EQ(mode(path), 0755u) << c.name << ": left as it was";
        }
    }
}

TEST(ProgressCaption, ProgramsModulesAndTheRest)
{
    struct Case {
        const char* url;
        const char* caption;
        bool counter;
    };
    const Case cases[] = {
        {"http://h/files/ZANcd.dll.gz", "신용카드 모듈 다운로드 중...", true},
        {"http://h/files/ZANbank41.dll.gz", "계좌이체 모듈 다운로드 중...", true},
        {"http://h/files/wcplugin41.dll.gz", "계좌이체 모듈 다운로드 중...", true},
        {"http://h/files/ZANcrypto10.dll.gz", "보안처리 모듈 다운로드 중...", true},
        {"http://h/files/KVPvcd.dll.gz", "ISP 모듈 다운로드 중...", true},
        {"http://h/files/KVPvcd41.dll.gz", "잔벨 전자 지갑 모듈 다운로드 중...", true},
        {"http://h/files/zancd.dll.gz", "잔벨 전자 지갑 모듈 다운로드 중...", true},  // names match by case
        {"http://h/files/ZANnemo.dll.gz", "네모 모듈 다운로드 중...", true},
        {"http://h/cgi-bin/info.CGI", "info.CGI 와 통신중...", false},
        {"http://h/shop/mall.jsp", "mall.jsp 와 통신중...", false},
        {"mall.jsp", "mall.jsp 와 통신중...", false},
        {"http://h/ZANcd.dll/x.gz", "잔벨 전자 지갑 모듈 다운로드 중...", true},  // only the last segment counts
    };
    for (const Case& c : cases) {
        // Only the last path segment decides: known module names ending in .gz get their own
        // caption, any other .gz name gets the generic module caption, and names without .gz name
        // the file and hide the byte counter.
        zan::net::ProgressCaption caption = zan::net::CaptionForUrl(c.url);
        EXPECT_EQ(caption.text.str(), c.caption) << c.url;
        EXPECT_EQ(caption.showByteCounter, c.counter) << c.url;
    }
}

class DecompressTest : public ::testing::Test {
protected:
    zantest::TempMachineRoot root;
    BoxRecorder boxes;
    // Declared after root, so it is initialized from the root's path.
    std::string dir = root.path();
};

TEST_F(DecompressTest, EitherNameMayBeGiven)
{
    for (const std::string given : {"/m.dll.gz", "/m.dll"}) {
        WriteAll(dir + "/m.dll.gz", zantest::Gzip("plain bytes"));
        std::filesystem::remove(dir + "/m.dll");
        // Given either m.dll.gz or m.dll, the input read is m.dll.gz and the output is m.dll; the
        // packed file is removed once unpacked.
        EXPECT_TRUE(zan::net::UncompressFile((dir + given).c_str())) << given;
        EXPECT_EQ(ReadAll(dir + "/m.dll"), "plain bytes");
        EXPECT_FALSE(Exists(dir + "/m.dll.gz"));
    }
    EXPECT_TRUE(boxes.boxes().empty());
    // Only the final file is left: no part file beside it.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "m.dll" || name.rfind("m.dll", 0) != 0) << name;
    }
}

TEST_F(DecompressTest, MissingInputFailsAtTheOpen)
{
    // A missing input fails when the packed file is opened, reports one box and creates no output.
    EXPECT_FALSE(zan::net::UncompressFile((dir + "/absent.dll").c_str()));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "UNCOMPRESS FAILED.\n[_gzopen_ in file_uncompress function]");
    EXPECT_FALSE(Exists(dir + "/absent.dll"));
}

TEST_F(DecompressTest, OutputThatCannotBeMadeKeepsTheInput)
{
    WriteAll(dir + "/m.dll.gz", zantest::Gzip("plain bytes"));
    // A folder holding the output name makes the unpack fail at closing; the folder stays and the
    // packed input is gone.
    std::filesystem::create_directory(dir + "/m.dll");  // the output name is taken by a folder
    EXPECT_FALSE(zan::net::UncompressFile((dir + "/m.dll.gz").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/m.dll"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "UNCOMPRESS FAILED.\n[_fclose_ in gz_uncomress function]");
    EXPECT_FALSE(Exists(dir + "/m.dll.gz"));  // unpacking had started
}

TEST(VersionTable, SectionsAreWrittenAndReadBack)
{
    zantest::TempMachineRoot root;
    const std::string path = root.system32() + "/" + zan::kVersionTable;
    EXPECT_EQ(zan::net::VersionTablePath().str(), path);
    // Module versions go under the VERSION section, and certificate versions are read back by
    // their number; one never written reads as empty.
    EXPECT_TRUE(zan::net::WriteVersionEntry(zan::kMainLibrary, "4115"));
    EXPECT_TRUE(zan::net::WriteCertificateVersion("00", "3"));
    EXPECT_EQ(zan::net::CertificateVersion("00").str(), "3");
    EXPECT_EQ(zan::net::CertificateVersion("01").str(), "");
    EXPECT_EQ(fx::ReadProfileString("VERSION", zan::kMainLibrary, "", path.c_str()).str(), "4115");

    // A table someone made read-only is still updated.
    ::chmod(path.c_str(), 0444);
    // The table was made read-only (0444), yet the write succeeds and keeps the earlier entry; the
    // lower-case section and key names still find the new value.
    EXPECT_TRUE(zan::net::WriteVersionEntry(zan::kCryptLibrary, "4112"));
    EXPECT_EQ(fx::ReadProfileString("version", "zancrypt32.dll", "", path.c_str()).str(), "4112");
    EXPECT_EQ(fx::ReadProfileString("VERSION", zan::kMainLibrary, "", path.c_str()).str(), "4115");
}

}  // namespace
