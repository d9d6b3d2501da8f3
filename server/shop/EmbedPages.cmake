# Writes OUT, a C++ source holding the files FILES (relative to DIR) as byte
# arrays: the shop's pages are UTF-8 and must reach the browser unchanged, so
# they never pass through the compiler's execution character set.
set(body "// Generated from server/shop by EmbedPages.cmake; do not edit.\n#include \"server/shop/ShopPages.h\"\n\nnamespace zan::server {\n\nnamespace {\n")
set(table "")
set(index 0)
foreach(name IN LISTS FILES)
  file(READ ${DIR}/${name} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kFile${index}[] = {${bytes}};\n")
  string(APPEND table "    {\"${name}\", {reinterpret_cast<const char*>(kFile${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\n}  // namespace\n\nconst std::vector<ShopPage>& ShopPages()\n{\n    static const std::vector<ShopPage> pages{\n${table}    };\n    return pages;\n}\n\n}  // namespace zan::server\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
