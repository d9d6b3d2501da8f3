// Without "noconfirm" the cipher step asks the buyer on the receipt: its
// answer is the step's result, after the message has been built.

#include <filesystem>
#include <vector>

#include "CryptLibrary.h"
#include "fx/ui/Dialog.h"

namespace zantest {
namespace {

// kReceiptDialog is the dialog id that the observer answers. For Card and VCard alike, a receipt
// answered OK makes LoadDLL return 1 and one answered Cancel makes it return 0. The message is
// already built when the buyer is asked.
constexpr int kReceiptDialog = 130;

class ReceiptStepTest : public CryptLibraryTest {
protected:
    void SetUp() override
    {
        CryptLibraryTest::SetUp();
        std::filesystem::create_directories(CertDirectory());
        WriteFile(CertDirectory() + "/plugin.cert", server.CertificatePem());
        WriteFile(VersionTable(), "[CERTIFICATE]\n00=1\n");
    }
    TestKey server;
};

TEST_F(ReceiptStepTest, TheBuyersAnswerIsTheResult)
{
    struct Case {
        int answer;
        intptr_t result;
    };
    for (const Case c : {Case{fx::IDOK, 1}, Case{fx::IDCANCEL, 0}}) {
        SCOPED_TRACE(c.answer);
        UiObserver buyer;
        for (const char* method : {"Card", "VCard"}) {
            // A handler answers one dialog only, so one is set before each run, and none may be
            // left over once both runs are done.
            buyer.onDialog(kReceiptDialog, [&](Dialog& dialog) { dialog.EndDialog(c.answer); });
            auto s = NewSession();
            s->payMethod = method;
            s->encrypted = "cardno=4111";
            s->certsInfo = "00=1";
            s->reqSign = "confirm";
            EXPECT_EQ(LoadDLL(*s), c.result) << method;
            EXPECT_NE(s->encrypted.str(), "cardno=4111") << "the message is built before the buyer is asked";
        }
        EXPECT_EQ(buyer.openedDialogs(), (std::vector<int>{kReceiptDialog, kReceiptDialog}));
        EXPECT_EQ(buyer.pendingDialogActions(), 0u);
    }
}

}  // namespace
}  // namespace zantest
