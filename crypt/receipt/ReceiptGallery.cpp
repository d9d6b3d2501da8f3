// Built with the ordinary execution character set: Qt's headers need it,
// and the receipt's texts all come from the samples and the derivation.

#include <memory>
#include <string>

#include "crypt/receipt/Receipt.h"
#include "crypt/receipt/ReceiptDialog.h"
#include "crypt/receipt/ReceiptSamples.h"
#include "crypt/receipt/ReceiptTexts.h"
#include "fx/ui/Application.h"
#include "zan/Records.h"

namespace zan::crypt::receipt {

int RenderGallery(const char* dir)
{
    if (!dir)
        return 0;
    fx::EnsureApplication();
    int written = 0;
    for (const ReceiptSample& sample : ReceiptSamples()) {
        auto session = std::make_unique<PaySession>();
        sample.fill(*session);
        ReceiptDialog dialog(DeriveReceiptTexts(*session, sample.plainData), nullptr);
        if (!dialog.Create())
            continue;
        const std::string path = std::string(dir) + "/" + sample.file;
        if (dialog.SaveImage(path.c_str()))
            ++written;
        dialog.DestroyWindow();
    }
    return written;
}

}  // namespace zan::crypt::receipt
