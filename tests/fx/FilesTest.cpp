/*
 * Tests the file helpers (atomic replace, read, copy that refuses an existing target), the system
 * and temp paths taken from the environment, and the error codes and text that Library reports
 * when a load fails.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "fx/Files.h"
#include "fx/Library.h"
#include "fx/MachineRoot.h"

TEST(Files, AtomicReplaceLeavesNoStagingFile)
{
    // The pid in the folder name keeps concurrent test runs apart.
    auto dir = std::filesystem::temp_directory_path() / ("fxfiles." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "f").string();
    ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), "one"));
    ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), "two"));
    EXPECT_EQ(*fx::ReadFile(path.c_str()), "two");
    // After two atomic writes only "f" is in the folder, so no staging file is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::string copy = (dir / "g").string();
    EXPECT_TRUE(fx::CopyFile(path.c_str(), copy.c_str(), true));
    // With true as the third argument, the copy succeeds while "g" is missing and fails once it
    // exists.
    EXPECT_FALSE(fx::CopyFile(path.c_str(), copy.c_str(), true));
    std::filesystem::remove_all(dir);
}

TEST(MachineRoot, FollowsTheEnvironment)
{
    setenv("ZANVEL_ROOT", "/tmp/zanroot/", 1);
    // The trailing slash of the root is not doubled in the joined path.
    EXPECT_STREQ(fx::SystemDirectory(), "/tmp/zanroot/windows/system32");
    setenv("TMPDIR", "/var/tmp", 1);
    EXPECT_STREQ(fx::TempPath(), "/var/tmp/");
    // Both variables are removed afterwards so later tests do not see these values.
    unsetenv("TMPDIR");
    unsetenv("ZANVEL_ROOT");
}

TEST(Library, ReportsWhyALoadFailed)
{
    auto missing = fx::Library::Load("/nonexistent/ZANnet.dll");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.ErrorCode(), 126);
    std::string junk = std::filesystem::temp_directory_path() / ("junk" + std::to_string(::getpid()) + ".dll");
    fx::WriteFileAtomically(junk.c_str(), "not a library");
    auto bad = fx::Library::Load(junk.c_str());
    EXPECT_FALSE(bad);
    // A missing file and a file that is not a library give different codes.
    EXPECT_EQ(bad.ErrorCode(), 193);
    EXPECT_FALSE(bad.ErrorText().IsEmpty());
    std::filesystem::remove(junk);
}
