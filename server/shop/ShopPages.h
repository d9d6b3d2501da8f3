#pragma once
// The shop's files, built into the server (server/shop/EmbedPages.cmake).

#include <string_view>
#include <vector>

namespace zan::server {

struct ShopPage {
    std::string_view name;   // the file's name in server/shop
    std::string_view bytes;
};

const std::vector<ShopPage>& ShopPages();

}  // namespace zan::server
