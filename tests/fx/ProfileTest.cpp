#include <gtest/gtest.h>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fx/Files.h"
#include "fx/Profile.h"

namespace {
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("fxprofile." + std::to_string(::getpid()) + "." +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / "t.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string read(const char* s, const char* k, const char* def = "", int size = 260)
    {
        std::string buf(size_t(size), '\x7f');
        int n = fx::GetPrivateProfileString(s, k, def, buf.data(), size, path.c_str());
        return std::string(buf.data(), size_t(n));
    }
    std::filesystem::path dir;
    std::string path;
};
}  // namespace

TEST_F(ProfileTest, WriteCreatesFileAndSection)
{
    ASSERT_TRUE(fx::WritePrivateProfileString("VERSION", "ZANmain.dll", "4115", path.c_str()));
    EXPECT_EQ(*fx::ReadFile(path.c_str()), "[VERSION]\nZANmain.dll=4115\n");
    EXPECT_EQ(read("version", "zanmain.DLL"), "4115");
    EXPECT_EQ(read("VERSION", "other", "dflt  "), "dflt");
}

TEST_F(ProfileTest, KeepsOtherLinesAndReplacesInPlace)
{
    ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), "; comment\r\n[A]\r\nx = 1\r\ny=2\r\n\r\n[B]\r\nx=3\r\n"));
    ASSERT_TRUE(fx::WritePrivateProfileString("a", "X", "9", path.c_str()));
    ASSERT_TRUE(fx::WritePrivateProfileString("A", "z", "new", path.c_str()));
    EXPECT_EQ(*fx::ReadFile(path.c_str()), "; comment\n[A]\nX=9\ny=2\nz=new\n\n[B]\nx=3\n");
    EXPECT_EQ(read("B", "x"), "3");
}

TEST_F(ProfileTest, ValueCutToBufferSize)
{
    fx::WritePrivateProfileString("S", "k", "0123456789", path.c_str());
    struct Case { int size; const char* want; } cases[] = {{11, "0123456789"}, {5, "0123"}, {1, ""}};
    for (auto c : cases)
        EXPECT_EQ(read("S", "k", "", c.size), c.want) << c.size;
}

TEST_F(ProfileTest, DeletesKeysAndSections)
{
    fx::WritePrivateProfileString("S", "a", "1", path.c_str());
    fx::WritePrivateProfileString("S", "b", "2", path.c_str());
    fx::WritePrivateProfileString("T", "c", "3", path.c_str());
    fx::WritePrivateProfileString("S", "a", nullptr, path.c_str());
    EXPECT_EQ(read("S", "a", "gone"), "gone");
    fx::WritePrivateProfileString("S", nullptr, nullptr, path.c_str());
    EXPECT_EQ(*fx::ReadFile(path.c_str()), "[T]\nc=3\n");
}

TEST_F(ProfileTest, ListsSectionsAndKeys)
{
    fx::WritePrivateProfileString("one", "a", "1", path.c_str());
    fx::WritePrivateProfileString("two", "b", "2", path.c_str());
    fx::WritePrivateProfileString("two", "c", "3", path.c_str());
    EXPECT_EQ(read(nullptr, nullptr), std::string("one\0two\0", 8));
    EXPECT_EQ(read("two", nullptr), std::string("b\0c\0", 4));
    auto names = fx::ProfileSectionNames(path.c_str());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[1], "two");
    // A list cut to a small buffer ends with two NULs inside the buffer.
    char small[6];
    int n = fx::GetPrivateProfileString(nullptr, nullptr, "", small, 6, path.c_str());
    EXPECT_EQ(n, 4);
    EXPECT_EQ(small[4], 0);
    EXPECT_EQ(small[5], 0);
}

TEST_F(ProfileTest, MissingFileGivesDefaultAndUnwritableFails)
{
    EXPECT_EQ(read("S", "k", "d"), "d");
    std::string bad = (dir / "no" / "such" / "t.ini").string();
    EXPECT_FALSE(fx::WritePrivateProfileString("S", "k", "v", bad.c_str()));
}

namespace {

// Names as they reach the file: blanks around them are dropped, single-byte
// letters match in either case, a double-byte character only itself.
TEST_F(ProfileTest, NamesMatchByCharacterNotByByte)
{
    struct Case {
        const char* written;
        const char* asked;
        bool same;
    } cases[] = {
        {"Sec", "sEC", true},
        {"\x81\x41", "\x81\x61", false},          // two syllables, not one in two cases
        {"\x81\x61", "\x81\x41", false},
        {"\xB0\xA1", "\xB0\xA1", true},           // the same syllable
        {"a\x81\x41", "A\x81\x41", true},         // the letter folds, the syllable stays
        {"\x81\x41" "A", "\x81\x41" "a", true},   // a letter after a syllable still folds
        {"A\x81\x41", "a\x81\x61", false},
        {"x\x81", "X\x81", true},                 // a lone lead byte at the end is one byte
        {"Sec", "Se", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        ASSERT_TRUE(fx::WritePrivateProfileString(c.written, c.written, "1", path.c_str())) << c.written;
        EXPECT_EQ(read(c.asked, c.asked, "no"), c.same ? "1" : "no") << c.asked;
        // A second write under the other name replaces the line or adds its own.
        ASSERT_TRUE(fx::WritePrivateProfileString(c.asked, c.asked, "2", path.c_str()));
        // (A replaced line takes the key as written last, the header stays.)
        std::string want = c.same ? std::string("[") + c.written + "]\n" + c.asked + "=2\n"
                                  : std::string("[") + c.written + "]\n" + c.written + "=1\n[" + c.asked + "]\n" +
                                        c.asked + "=2\n";
        EXPECT_EQ(fx::ReadFile(path.c_str()).value_or("<none>"), want) << c.asked;
    }
}

TEST_F(ProfileTest, DoubleByteKeysInOneSectionStayApart)
{
    ASSERT_TRUE(fx::WritePrivateProfileString("S", "\x81\x41", "upper", path.c_str()));
    ASSERT_TRUE(fx::WritePrivateProfileString("s", "\x81\x61", "lower", path.c_str()));
    EXPECT_EQ(*fx::ReadFile(path.c_str()), "[S]\n\x81\x41=upper\n\x81\x61=lower\n");
    EXPECT_EQ(read("S", "\x81\x41"), "upper");
    EXPECT_EQ(read("S", "\x81\x61"), "lower");
    ASSERT_TRUE(fx::WritePrivateProfileString("S", "\x81\x61", nullptr, path.c_str()));
    EXPECT_EQ(*fx::ReadFile(path.c_str()), "[S]\n\x81\x41=upper\n");
}

TEST_F(ProfileTest, NamesAreWrittenWithoutTheBlanksAroundThem)
{
    struct Step {
        const char* section;
        const char* key;
        const char* value;
        const char* file;  // the whole file after the step
    } steps[] = {
        {"  Sec ", " key\t", "v", "[Sec]\nkey=v\n"},
        {"\tSec", "key  ", "w", "[Sec]\nkey=w\n"},          // replaced, not added twice
        {"Sec", "  other", "x", "[Sec]\nkey=w\nother=x\n"},
        {" Sec ", " key ", nullptr, "[Sec]\nother=x\n"},      // deleted under a blank-padded name
        {" \xB0\xA1 ", " \x81\x41 ", "1", "[Sec]\nother=x\n[\xB0\xA1]\n\x81\x41=1\n"},
        {"  Sec", nullptr, nullptr, "[\xB0\xA1]\n\x81\x41=1\n"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(fx::WritePrivateProfileString(s.section, s.key, s.value, path.c_str())) << s.section;
        EXPECT_EQ(fx::ReadFile(path.c_str()).value_or("<none>"), s.file) << '"' << s.section << '"';
    }
    EXPECT_EQ(read(" \xB0\xA1", "\x81\x41  "), "1");
    EXPECT_EQ(read("\xB0\xA1", "\x81\x41"), "1");
    EXPECT_EQ(read("  \xB0\xA1  ", nullptr), std::string("\x81\x41\0", 3));
}

}  // namespace

namespace {

// A write never replaces a file that is there but cannot be read: the version
// table's certificate entries would be lost to the one entry being written.
// What stands in the file's place is one of these; each check says it is
// still there as it was.
class UnreadableProfileTest : public ProfileTest {
protected:
    static constexpr const char* kContent = "[CERTIFICATE]\n00=1\n01=2\n";
    static constexpr uid_t kNobody = 65534;

    // The three kinds of write, each answering false: none may touch the file.
    static std::vector<bool> writeAll(const char* file)
    {
        return {fx::WritePrivateProfileString("VERSION", "ZANmain.dll", "4115", file),
                fx::WritePrivateProfileString("CERTIFICATE", "00", nullptr, file),
                fx::WritePrivateProfileString("CERTIFICATE", nullptr, nullptr, file)};
    }

    // Nothing beside the file either (no staged copy left behind).
    void expectAloneInDirectory()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"t.ini"});
    }
};

// Mode 0200 keeps the owner from reading but not from replacing the file
// through its folder. Root reads it anyway, so under root the writes run in
// a child process that has given up root for an ordinary user owning both.
TEST_F(UnreadableProfileTest, WriteOnlyFileIsLeftAlone)
{
    ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), kContent));
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    // One bit for each write that answered success, or 77 when the case
    // cannot be made here.
    auto writeUnreadable = [&]() -> int {
        if (asRoot && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                       ::setresuid(kNobody, kNobody, kNobody) != 0))
            return 77;
        // The folder must let the writer replace the file, or nothing is shown.
        if (fx::ReadFile(path.c_str()) || ::access(dir.c_str(), W_OK | X_OK) != 0)
            return 77;
        int answered = 0;
        std::vector<bool> results = writeAll(path.c_str());
        for (size_t i = 0; i < results.size(); ++i)
            answered |= results[i] ? 1 << i : 0;
        return answered;
    };
    int answered = 0;
    if (asRoot) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            std::_Exit(writeUnreadable());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        answered = WEXITSTATUS(status);
    } else {
        answered = writeUnreadable();
    }
    if (answered == 77)
        GTEST_SKIP() << "no ordinary user to give up root for, or the folder is not writable by it";
    EXPECT_EQ(answered, 0) << "writes that answered success, one bit each";
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0200u);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(fx::ReadFile(path.c_str()).value_or("<unreadable>"), kContent);
    expectAloneInDirectory();
}

// Things in the file's place that nobody, root included, can read as a file.
TEST_F(UnreadableProfileTest, OtherThingsInTheFilesPlaceAreLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> unchanged;
    } cases[] = {
        {"directory",
         [](const std::string& p) {
             std::filesystem::create_directory(p);
             ASSERT_TRUE(fx::WriteFileAtomically((p + "/inside").c_str(), kContent));
         },
         [](const std::string& p) {
             return std::filesystem::is_directory(p) && fx::ReadFile((p + "/inside").c_str()) == kContent;
         }},
        {"socket",  // opening it for reading fails with ENXIO
         [](const std::string& p) {
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(fd, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             ASSERT_LT(p.size(), sizeof addr.sun_path);
             std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
             EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(fd);
         },
         [](const std::string& p) {
             struct stat st{};
             return ::lstat(p.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path);
        c.make(path);
        ASSERT_FALSE(fx::ReadFile(path.c_str()));
        EXPECT_EQ(writeAll(path.c_str()), (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(c.unchanged(path));
        expectAloneInDirectory();
        // Readers see an empty file, as for any file they cannot read.
        EXPECT_EQ(read("CERTIFICATE", "00", "none"), "none");
    }
}

// Only a missing file is made from nothing.
TEST_F(UnreadableProfileTest, MissingFileIsCreated)
{
    ASSERT_TRUE(fx::WritePrivateProfileString("VERSION", "ZANmain.dll", "4115", path.c_str()));
    EXPECT_EQ(fx::ReadFile(path.c_str()).value_or("<none>"), "[VERSION]\nZANmain.dll=4115\n");
    std::filesystem::remove(path);
    // Deleting from a missing file succeeds and makes nothing.
    EXPECT_TRUE(fx::WritePrivateProfileString("VERSION", "ZANmain.dll", nullptr, path.c_str()));
    EXPECT_TRUE(fx::WritePrivateProfileString("VERSION", nullptr, nullptr, path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
