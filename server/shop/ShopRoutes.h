#pragma once
// The demo shop at /shop/ of the demo payment server: a product page whose
// script pays through the buyer's zanvel extension, and the shop's own
// server side, which asks the payment server's approval for what the page
// posts, with the merchant id and the price from the shop's own records.
// The shop lives on the payment server itself, so the plug-in address it
// gives the page is that server's root as the page reached it.
//
//   GET  /shop/            the product page (also shop.js, shop.css)
//   GET  /shop/checkout?product=P
//        the payment request the page feeds the client, as JSON:
//        {"product","goodname","price","pluginUrl","request":[[key,value],..],
//         "results":[key,..]}
//   POST /shop/order       form (UTF-8): product=P and the result keys
//        the page read with command 3. Answers JSON
//        {"approved":true,"approval":"..","amount":"..","method":".."} or, with
//        the approval's own status, {"approved":false,"reason":".."} (UTF-8).

#include <functional>
#include <string>

#include "server/approve/Approve.h"

namespace httplib {
class Server;
}

namespace zan::server {

struct ShopSettings {
    std::string mid;         // the shop's merchant id on this payment server
    std::string scheme;      // "http" or "https": the payment server's own
    std::string certsInfo;   // the certificate versions the server announces ("certsinfo")
};

// The approval the order handler asks for (POST /approve's handler, in process).
using ShopApproval = std::function<ApproveAnswer(const ApproveForm&)>;

void RegisterShopRoutes(httplib::Server& server, const ShopSettings& settings, ShopApproval approve);

}  // namespace zan::server
