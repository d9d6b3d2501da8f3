/*
 * Tests the wallet's password check file. It is created only when absent and replaced without
 * leaving a staged copy, creation fails when the directory is missing, and reads return only the
 * first line, line feed kept, cut at 511 characters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempMachineRoot.h"
#include "crypt/wallet/PasswordCheckFile.h"
#include "fx/Files.h"

using namespace zan::crypt::wallet;

TEST(PasswordCheckFile, CreatedOnceThenOnlyReplaced)
{
    zantest::TempMachineRoot root;
    CString path((root.path() + "/owner.rnd").c_str());
    // Before creation the read gives an empty result rather than a line.
    EXPECT_FALSE(ReadPasswordCheckLine(path));

    EXPECT_EQ(CreatePasswordCheckFile(path, "first\n"), CreateResult::Created);
    // A wallet that exists is never created over, however it came to be.
    EXPECT_EQ(CreatePasswordCheckFile(path, "second\n"), CreateResult::AlreadyExists);
    EXPECT_EQ(*ReadPasswordCheckLine(path), CString("first\n"));

    EXPECT_TRUE(ReplacePasswordCheckFile(path, "third\n"));
    EXPECT_EQ(*ReadPasswordCheckLine(path), CString("third\n"));

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no staged copy stays behind";

    // A missing directory gives Failed, not AlreadyExists.
    EXPECT_EQ(CreatePasswordCheckFile(CString((root.path() + "/missing/x.rnd").c_str()), "x\n"),
              CreateResult::Failed);
}

TEST(PasswordCheckFile, ReadsTheFirstLineThroughFiveHundredTwelveBytes)
{
    zantest::TempMachineRoot root;
    std::string path = root.path() + "/owner.rnd";
    struct Case {
        std::string content;
        std::string line;
    } cases[] = {
        {"abc\ndef\n", "abc\n"},
        {"no line feed", "no line feed"},
        {"", ""},
        {std::string(600, 'x') + "\n", std::string(511, 'x')},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fx::WriteFileAtomically(path.c_str(), c.content));
        EXPECT_EQ(ReadPasswordCheckLine(path.c_str())->str(), c.line);
    }
}
