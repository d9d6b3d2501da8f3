/*
 * Checks CString behaviour: copies share storage until one is written, construction stops at the
 * first NUL, cuts clamp out-of-range arguments, searches return offsets or -1, case folding and
 * trimming, Format, direct buffer access, and appending a string to itself.
 */
#include <gtest/gtest.h>

#include "fx/CString.h"

TEST(CString, SharesUntilWritten)
{
    CString a("abc");
    CString b(a);
    // Equal c_str pointers show that the copy shares the original's storage.
    EXPECT_EQ(a.c_str(), b.c_str());
    b += "d";
    EXPECT_STREQ(a, "abc");
    EXPECT_STREQ(b, "abcd");
    b.SetAt(0, 'X');
    EXPECT_STREQ(b, "Xbcd");
    EXPECT_STREQ(a, "abc");
}

TEST(CString, EndsAtFirstNul)
{
    // The length argument is 5, but the embedded NUL ends the string at 2.
    CString s("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 2);
    CString n(static_cast<const char*>(nullptr));
    EXPECT_TRUE(n.IsEmpty());
    EXPECT_STREQ(n, "");
}

TEST(CString, ClampedCuts)
{
    CString s("hello");
    // {-3,2} moves the start to 0 and gives "he"; {1,100} shortens the count to 4; a start at or
    // past the end, or a negative count, gives "".
    struct Case { int first, count; const char* want; } cases[] = {
        {-3, 2, "he"}, {1, 100, "ello"}, {5, 1, ""}, {9, 1, ""}, {2, -1, ""}, {0, 5, "hello"},
    };
    for (auto c : cases)
        EXPECT_STREQ(s.Mid(c.first, c.count), c.want) << c.first << "," << c.count;
    EXPECT_STREQ(s.Left(99), "hello");
    EXPECT_STREQ(s.Right(3), "llo");
    EXPECT_STREQ(s.Right(-1), "");
}

TEST(CString, FindAndReplace)
{
    CString s("gopaymethod=X|paymethod=Y");
    // "paymethod" first matches inside "gopaymethod" at 2; searching from 3 finds the standalone
    // one at 14.
    EXPECT_EQ(s.Find("paymethod"), 2);
    EXPECT_EQ(s.Find("paymethod", 3), 14);
    EXPECT_EQ(s.Find('|'), 13);
    EXPECT_EQ(s.Find('|', 99), -1);
    EXPECT_EQ(s.ReverseFind('='), 23);
    EXPECT_EQ(s.Replace("=", "=="), 2);
    EXPECT_STREQ(s, "gopaymethod==X|paymethod==Y");
}

TEST(CString, CaseAndTrim)
{
    CString s("  MiXeD\t\r\n");
    s.Trim();
    EXPECT_STREQ(s, "MiXeD");
    s.MakeLower();
    EXPECT_STREQ(s, "mixed");
    EXPECT_EQ(s.CompareNoCase("MIXED"), 0);
    EXPECT_NE(s.Compare("MIXED"), 0);
    // The second byte of a double-byte character is not a letter to fold.
    CString korean("\xB0\x41");
    // The test expects the byte 0x41 after lead byte 0xB0 to become 0x61.
    korean.MakeLower();
    EXPECT_EQ((unsigned char)korean[1], 0x61);  // documented ASCII-only folding
}

TEST(CString, FormatAndBuffer)
{
    CString s;
    s.Format("ip=%s&mac=%s", "10.0.0.1", "00-11-22-33-44-55");
    EXPECT_STREQ(s, "ip=10.0.0.1&mac=00-11-22-33-44-55");
    // GetBuffer(300) leaves room for the NUL at index 300; ReleaseBuffer then sets the length from
    // the first NUL, so 300 here and 0 after the next buffer starts with NUL.
    char* buf = s.GetBuffer(300);
    for (int i = 0; i < 300; ++i)
        buf[i] = 'x';
    buf[300] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 300);
    s.GetBuffer(10)[0] = 0;
    s.ReleaseBuffer();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, LargeValuesAndSelfAppend)
{
    std::string big(1 << 20, 'v');
    CString s(big);
    EXPECT_EQ(s.GetLength(), 1 << 20);
    CString t("ab");
    // The string appends itself, then its own c_str: "ab" becomes "abab", then "abababab".
    t += t;
    t += t.c_str();
    EXPECT_STREQ(t, "abababab");
}
