/*
 * Serves the demo shop under /shop: its static pages, a checkout description for one product, and
 * an order route that hands the posted results to the approval. Products, the buyer and the shop's
 * messages come from the embedded catalog.json, which is parsed once on first use. /shop/checkout
 * gives the request pairs for the plugin and the result keys it may write. /shop/order takes those
 * results back, and approveForm rebuilds the approval form with the merchant id and price taken
 * from the shop's own records. order then passes the approver's JSON answer on in a shorter form.
 */
#include "server/shop/ShopRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <set>

#include "server/Charset.h"
#include "server/FormFields.h"
#include "server/shop/ShopPages.h"

namespace zan::server {

namespace {

using Json = nlohmann::ordered_json;

// The result keys the page reads with command 3 and may post back: those the
// approval takes for a single payment.
const char* const kResultKeys[] = {
    "paymethod",  "sessionkey", "encrypted", "uid",       "sid",       "realbankcode", "quotainterest",
    "cardcode",   "cardquota",  "buyername", "buyertel",  "buyeremail", "recvname",    "recvtel",
    "recvpost",   "recvaddr",   "reserved1", "reserved2", "reserved3", "reserved4",    "reserved5",
};

// Pairs a served file with its content type; the bytes are looked up by name among the embedded
// pages on each request.
struct StaticFile {
    const char* name;
    const char* contentType;
};
const StaticFile kStaticFiles[] = {
    {"index.html", "text/html; charset=utf-8"},
    {"shop.js", "text/javascript; charset=utf-8"},
    {"shop.css", "text/css; charset=utf-8"},
};

// A linear search over the embedded pages. An unknown name gives an empty view, which would be
// served as an empty body.
std::string_view pageBytes(std::string_view name)
{
    for (const ShopPage& page : ShopPages())
        if (page.name == name)
            return page.bytes;
    return {};
}

// The shop's records: its products, the buyer it fills in, its messages.
const Json& catalog()
{
    // A function-local static, so the catalog is parsed once, on first use, and that first use is
    // thread-safe across request threads.
    static const Json parsed = Json::parse(pageBytes("catalog.json"));
    return parsed;
}

std::string message(const char* key) { return catalog()["messages"][key].get<std::string>(); }

void answerJson(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

void refuse(httplib::Response& res, int status, const std::string& reason)
{
    // Every refusal has the same shape: approved is false, and a reason is given.
    answerJson(res, status, Json{{"approved", false}, {"reason", reason}});
}

Json checkout(const ShopSettings& settings, const std::string& host, const std::string& productId)
{
    const Json& product = catalog()["products"][productId];
    // The request is an ordered list of [key, value] pairs: the merchant id, the product's price
    // and name, and the currency. The catalog's buyer pairs follow as written, and certsinfo is
    // added only when the settings have one.
    Json request = Json::array({
        Json::array({"mid", settings.mid}),
        Json::array({"price", product["price"]}),
        Json::array({"goodname", product["goodname"]}),
        Json::array({"currency", "WON"}),
    });
    for (const Json& pair : catalog()["buyer"])
        request.push_back(pair);
    if (!settings.certsInfo.empty())
        request.push_back(Json::array({"certsinfo", settings.certsInfo}));
    // The plugin URL is built from this request's Host header, so it names the server as the
    // client reached it. `results` gives the page the same keys that approveForm will accept.
    return Json{{"product", productId},
                {"goodname", product["goodname"]},
                {"price", product["price"]},
                {"pluginUrl", settings.scheme + "://" + host + "/"},
                {"request", request},
                {"results", kResultKeys}};
}

// An empty id is refused before the catalog lookup.
bool knownProduct(const std::string& id) { return !id.empty() && catalog()["products"].contains(id); }

// The approval form from what the page posted: the results it read, in code
// page 949, with the merchant id and the price from the shop's own records.
// Nothing when a key is unknown or a text is not UTF-8.
std::optional<ApproveForm> approveForm(const FormFields& posted, const ShopSettings& settings,
                                       const std::string& productId)
{
    // Built once from kResultKeys, so the keys the page is told to read are exactly the keys it
    // may post.
    static const std::set<std::string> allowed(std::begin(kResultKeys), std::end(kResultKeys));
    ApproveForm form;
    // product is the one extra key, and order reads it itself. Any other key outside the list
    // refuses the whole form.
    for (const auto& [key, value] : posted) {
        if (key == "product")
            continue;
        if (!allowed.count(key))
            return std::nullopt;
        auto bytes = Utf8ToCp949(value);
        if (!bytes)
            return std::nullopt;
        if (!bytes->empty())  // a result the method did not write
            form.emplace(key, *bytes);
    }
    // Neither mid nor price is an allowed key, so these two always come from the settings and the
    // catalog, never from the page.
    form.emplace("mid", settings.mid);
    form.emplace("price", catalog()["products"][productId]["price"].get<std::string>());
    return form;
}

void order(const httplib::Request& req, httplib::Response& res, const ShopSettings& settings,
           const ShopApproval& approve)
{
    // A form with a key twice or a broken escape is refused whole.
    const auto posted = ParseForm(req.body);
    if (!posted)
        return refuse(res, 400, message("badForm"));
    const auto product = posted->find("product");
    // A missing product gives an empty id, which knownProduct refuses as an unknown product.
    const std::string productId = product == posted->end() ? "" : product->second;
    if (!knownProduct(productId))
        return refuse(res, 400, message("unknownProduct"));
    auto form = approveForm(*posted, settings, productId);
    if (!form)
        return refuse(res, 400, message("badForm"));

    const ApproveAnswer answer = approve(*form);
    // The non-throwing parse: a body that is not JSON becomes a discarded value, which is not an
    // object, so it ends as badAnswer.
    const Json body = Json::parse(answer.json, nullptr, false);
    if (!body.is_object() || !body.value("approved", false)) {
        std::string reason = message("badAnswer");
        if (body.is_object() && body.contains("reason") && body["reason"].is_string())
            reason = body["reason"].get<std::string>();  // UTF-8 already
        // The approver's status is kept when it is 400 or above; any other refusal is reported as
        // 502. For example, status 200 with approved false, or 200 with unreadable JSON, both
        // become 502.
        return refuse(res, answer.status >= 400 ? answer.status : 502, reason);
    }
    // Only these four fields reach the page; a missing one reads as an empty string.
    answerJson(res, 200,
               Json{{"approved", true},
                    {"approval", body.value("approval", "")},
                    {"amount", body.value("amount", "")},
                    {"method", body.value("method", "")}});
}

}  // namespace

void RegisterShopRoutes(httplib::Server& server, const ShopSettings& settings, ShopApproval approve)
{
    // A bare /shop redirects to /shop/, where index.html is served.
    server.Get("/shop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/shop/"); });
    for (const StaticFile& file : kStaticFiles) {
        // index.html is served at /shop/ itself, and each other file at /shop/NAME.
        const std::string path = file.name == std::string("index.html") ? "/shop/" : std::string("/shop/") + file.name;
        // file is captured by value. Its pointers name string literals, which last for the whole
        // run.
        server.Get(path, [file](const httplib::Request&, httplib::Response& res) {
            const std::string_view bytes = pageBytes(file.name);
            res.set_content(bytes.data(), bytes.size(), file.contentType);
        });
    }
    server.Get("/shop/checkout", [settings](const httplib::Request& req, httplib::Response& res) {
        const std::string productId = req.get_param_value("product");
        if (!knownProduct(productId))
            return refuse(res, 404, message("unknownProduct"));
        answerJson(res, 200, checkout(settings, req.get_header_value("Host"), productId));
    });
    // settings is copied and approve is moved into the handler, so the route keeps its own copies
    // once registration returns.
    server.Post("/shop/order", [settings, approve = std::move(approve)](const httplib::Request& req,
                                                                      httplib::Response& res) {
        order(req, res, settings, approve);
    });
}

}  // namespace zan::server
