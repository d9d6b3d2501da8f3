// ZANcrypt32's window part (ZANcrypt32-window.so): the receipt a cipher step
// shows unless the merchant asked for none, the wallet's operations with their
// dialogs, and the pictures of both for `zanpay gallery`. ZANcrypt32.dll loads
// it the first time one of them is needed. Every entry runs with the
// library's own resources and lets no exception out.

#include "crypt/receipt/Receipt.h"
#include "crypt/res/Resources.h"
#include "crypt/wallet/WalletGallery.h"
#include "crypt/wallet/WalletOperation.h"
#include "fx/Export.h"
#include "fx/Resources.h"
#include "zan/Records.h"

ZAN_EXPORT int ZanWindowShowReceipt(Window* placeOver, const PaySession* session, const CString* plainData)
{
    fx::ModuleGuard guard(zan::crypt::kResources);
    try {
        return zan::crypt::receipt::ShowReceipt(placeOver, *session, *plainData);
    } catch (...) {
        return 0;
    }
}

ZAN_EXPORT int ZanWindowWalletOperation(PaySession* session, BuyerInfo* buyer, int operation)
{
    fx::ModuleGuard guard(zan::crypt::kResources);
    try {
        return zan::crypt::wallet::RunOperation(session, buyer, operation) != 0 ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

ZAN_EXPORT int ZanWindowRenderGallery(const char* dir)
{
    fx::ModuleGuard guard(zan::crypt::kResources);
    try {
        if (!dir)
            return 0;
        return zan::crypt::receipt::RenderGallery(dir) + zan::crypt::wallet::RenderGallery(dir);
    } catch (...) {
        return 0;
    }
}
