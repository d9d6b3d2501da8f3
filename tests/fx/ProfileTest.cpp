#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
