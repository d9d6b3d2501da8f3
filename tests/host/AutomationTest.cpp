// The host's observer: every box becomes one report line and is answered.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "fx/MessageBox.h"
#include "host/Automation.h"

namespace {

// Gives the Automation a real FILE* to write its report into; std::tmpfile creates an anonymous
// file that is removed when it is closed.
struct TempFile {
    TempFile() : file(std::tmpfile()) {}
    ~TempFile() { std::fclose(file); }
    std::string text() const
    {
        // The flush makes buffered report lines visible, and the rewind reads from the start;
        // text() reads in 256-byte chunks until fread returns 0.
        std::fflush(file);
        std::rewind(file);
        std::string out;
        char buf[256];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;)
            out.append(buf, n);
        return out;
    }
    std::FILE* file;
};

// "한글" in code page 949 and in UTF-8.
const char kCp949[] = "\xc7\xd1\xb1\xdb";
const char kUtf8[] = "\xed\x95\x9c\xea\xb8\x80";

TEST(Automation, ReportsBoxesAndAnswersTheDefaultButton)
{
    TempFile out;
    // The first argument false asks for text converted to UTF-8; the Automation's lifetime bounds
    // the test, since each box below is answered by it.
    zan::host::Automation automation(false, out.file);
    EXPECT_EQ(fx::AfxMessageBox("Not Initialized."), fx::IDOK);
    // The default button of MB_YESNO answers IDYES, and in the report the newline in the text is
    // written as a backslash and n before the tab and caption.
    EXPECT_EQ(fx::MessageBox(nullptr, (std::string(kCp949) + "\n2").c_str(), kCp949, fx::MB_YESNO), fx::IDYES);
    // MB_DEFBUTTON2 makes the second button the default, so OK/Cancel answers IDCANCEL; an empty
    // caption still gets its tab, while AfxMessageBox's line has none.
    EXPECT_EQ(fx::MessageBox(nullptr, "sure?", "", fx::MB_OKCANCEL | fx::MB_DEFBUTTON2), fx::IDCANCEL);
    EXPECT_EQ(out.text(), std::string("msgbox: Not Initialized.\n") + "msgbox: " + kUtf8 + "\\n2\t" + kUtf8 + "\n" +
                              "msgbox: sure?\t\n");
}

TEST(Automation, RawKeepsTheBytes)
{
    TempFile out;
    // With raw set to true, the code page 949 bytes reach the report unconverted.
    zan::host::Automation automation(true, out.file);
    fx::AfxMessageBox(kCp949);
    EXPECT_EQ(out.text(), std::string("msgbox: ") + kCp949 + "\n");
}

TEST(Automation, ScriptIsAskedFirstAndTheObserverIsRestored)
{
    struct AlwaysNo : fx::AutomationObserver {
        std::optional<int> OnMessageBox(const fx::MessageBoxEvent&) override { return fx::IDNO; }
    };
    // Records the observer in place before the Automation exists, so the check after the block
    // shows the destructor put it back.
    fx::AutomationObserver* before = fx::CurrentAutomationObserver();
    {
        TempFile out;
        zan::host::Automation automation(false, out.file);
        automation.SetScript(std::make_unique<AlwaysNo>());
        // The script's IDNO wins over the default IDYES, yet the box is still reported.
        EXPECT_EQ(fx::MessageBox(nullptr, "q", "c", fx::MB_YESNO), fx::IDNO);
        EXPECT_EQ(out.text(), "msgbox: q\tc\n");
        std::string error;
        EXPECT_TRUE(automation.LoadScript("/nonexistent", error) == false && !error.empty());
    }
    EXPECT_EQ(fx::CurrentAutomationObserver(), before);
}

}  // namespace
