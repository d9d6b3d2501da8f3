#include "crypt/receipt/Receipt.h"

#include "crypt/receipt/ReceiptDialog.h"
#include "crypt/receipt/ReceiptTexts.h"
#include "fx/ui/Application.h"

namespace zan::crypt::receipt {

int ShowReceipt(Window* placeOver, const PaySession& session, const CString& plainData)
{
    fx::EnsureApplication();
    ReceiptDialog dialog(DeriveReceiptTexts(session, plainData), placeOver);
    // A receipt that cannot be shown is not a confirmation.
    return dialog.DoModal() == fx::IDOK ? 1 : 0;
}

}  // namespace zan::crypt::receipt
