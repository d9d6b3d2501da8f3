// The demo server's parts with rules of their own: form bodies, the
// merchants file and the reply the window reads from it, services.ini, and
// which request paths reach which files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ServerProcess.h"
#include "TempMachineRoot.h"
#include "server/FormFields.h"
#include "server/Init.h"
#include "server/Merchants.h"
#include "server/PluginFolder.h"
#include "server/ServiceSettings.h"

namespace {

namespace fs = std::filesystem;
using zan::server::FormFields;

// One body for ParseForm and the fields it must give. std::nullopt in `expected` means the whole
// body is refused, not read in part.
struct FormCase {
    const char* name;
    const char* body;
    std::optional<FormFields> expected;
};

// '&' splits pairs, and empty parts before, between or after them are skipped. '+' reads as a
// space, and %XX becomes one byte in keys and values alike, so "a%26b" is the key "a&b" and does
// not split. A repeated key, a part without '=', an empty key, or a '%' without two hex digits
// after it refuses the body.
TEST(FormBody, ReadsPercentEncodedPairsAndRefusesWhatItCannotReadWhole)
{
    const FormCase cases[] = {
        {"plain pairs", "mid=demo001&price=1000", FormFields{{"mid", "demo001"}, {"price", "1000"}}},
        {"escapes and blanks", "name=%C8%AB+%B1%E6&a%26b=%3D", FormFields{{"name", "\xC8\xAB \xB1\xE6"}, {"a&b", "="}}},
        {"empty value", "code=", FormFields{{"code", ""}}},
        {"empty parts skipped", "&a=1&&b=2&", FormFields{{"a", "1"}, {"b", "2"}}},
        {"empty body", "", FormFields{}},
        {"a key twice", "tid=1&tid=2", std::nullopt},
        {"no equals sign", "mid", std::nullopt},
        {"empty key", "=1", std::nullopt},
        {"escape cut short", "a=%4", std::nullopt},
        {"escape at the end", "a=%", std::nullopt},
        {"escape not hex", "a=%zz", std::nullopt},
    };
    // EXPECT_EQ keeps going after a mismatch, so every failing case is reported by its name.
    for (const FormCase& c : cases)
        EXPECT_EQ(zan::server::ParseForm(c.body), c.expected) << c.name;
}

TEST(MerchantsFile, TheSampleMerchantsReadBackAsTheWindowReadsThem)
{
    std::string error;
    // On refusal Parse gives a value that tests false and puts the reason in `error`, which the
    // ASSERT prints.
    auto book = zan::server::MerchantBook::Parse(zan::server::SampleMerchantsIni(), error);
    ASSERT_TRUE(book) << error;
    // The sample holds four merchants. demo002 is checked through the reply built from it, and
    // demo003 only through its stored field.
    ASSERT_EQ(book->size(), 4u);
    const zan::server::Merchant* books = book->Find("demo002");
    ASSERT_NE(books, nullptr);
    const std::string reply = zan::server::MerchantInfoReply(*books);
    EXPECT_EQ(zan::server::ReadReplyValue(reply, "option"), "1");
    EXPECT_EQ(zan::server::ReadReplyValue(reply, "paymethod"), "Card:Vcard:HPP");
    EXPECT_EQ(zan::server::ReadReplyValue(reply, "acceptmethod"), "VERIFY:NOSELF");
    // The names are Korean, sent in code page 949 (two bytes a syllable).
    EXPECT_EQ(zan::server::ReadReplyValue(reply, "name").size(), 4u + 1u + 4u);
    EXPECT_EQ(book->Find("demo003")->acceptmethod, "VERIFY:NOSELF:OCB");
    // An id that is not in the book gives a null pointer.
    EXPECT_EQ(book->Find("nobody"), nullptr);
}

// A merchants text that must be refused, and a piece of text that the error must contain.
struct BadMerchantCase {
    const char* name;
    const char* text;
    const char* errorPart;
};

// Ids clash regardless of case (m1 and M1). An id of 33 characters is refused, as is one that
// names a path. A value holding a '|' or another key's name is refused as misread, and a line that
// is neither a section nor key=value is reported by its line number.
TEST(MerchantsFile, RefusesAFileThatWouldBeServedWrong)
{
    const BadMerchantCase cases[] = {
        {"a bar in a value", "[m1]\nname=A|B\n", "misread name"},
        {"a key's name in an earlier value", "[m1]\nname=Our url shop\nurl=about:blank\n", "misread url"},
        {"an unknown key", "[m1]\ntitle=Shop\n", "unknown key title"},
        {"option not a number", "[m1]\noption=yes\n", "option is a decimal number"},
        {"an id that names a path", "[../keys]\nname=Shop\n", "an id is"},
        {"an id too long", "[abcdefghijabcdefghijabcdefghijabc]\n", "an id is"},
        {"a merchant twice", "[m1]\n[M1]\n", "named twice"},
        {"a line of no kind", "[m1]\njust words\n", "line 2"},
        {"text code page 949 lacks", "[m1]\nname=\xF0\x9F\x98\x80\n", "code page 949"},
    };
    for (const BadMerchantCase& c : cases) {
        std::string error;
        EXPECT_FALSE(zan::server::MerchantBook::Parse(c.text, error)) << c.name;
        // Only a substring of the reason is matched, so the wording around it may change.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
}

// A services.ini text, whether it must parse, and the ARS delay in milliseconds it must give when
// it does.
struct SettingsCase {
    const char* text;
    bool ok;
    long long arsDelayMs;
};

// arsdelay is written in seconds and kept in milliseconds: 0.25 gives 250, 3600 gives 3600000, and
// an empty text gives 1000. Section and key names match in any case. Values over 3600, finer than
// a millisecond, negative, empty or with a unit are refused, and so is an empty isp password.
TEST(ServicesFile, ReadsTheSettingsWithTheirDefaults)
{
    const SettingsCase cases[] = {
        {"", true, 1000},
        {"[hp]\narsdelay=0\n", true, 0},
        {"[hp]\narsdelay=0.25\n", true, 250},
        {"[HP]\nArsDelay=3600\n", true, 3600000},
        {"[hp]\narsdelay=3600.001\n", false, 0},
        {"[hp]\narsdelay=0.0001\n", false, 0},
        {"[hp]\narsdelay=-1\n", false, 0},
        {"[hp]\narsdelay=\n", false, 0},
        {"[hp]\narsdelay=1s\n", false, 0},
        {"[isp]\npassword=\n", false, 0},
    };
    for (const SettingsCase& c : cases) {
        std::string error;
        auto settings = zan::server::ServiceSettings::Parse(c.text, error);
        // ASSERT ends the test at the first case whose parse result differs from `ok`, printing
        // the text and the error.
        ASSERT_EQ(settings.has_value(), c.ok) << c.text << error;
        if (settings) {
            EXPECT_EQ(settings->arsDelay.count(), c.arsDelayMs) << c.text;
        }
    }
    std::string error;
    // The built-in default text must itself parse, and it must give these values.
    auto defaults = zan::server::ServiceSettings::Parse(zan::server::DefaultServicesIni(), error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->ispPassword, "1234");
    EXPECT_EQ(defaults->bankPassword, "1234");
    EXPECT_EQ(defaults->hpCode, "123456");
    EXPECT_EQ(defaults->arsDelay.count(), 1000);
}

// A request path and the file below DIR it must resolve to, compared after fs::canonical.
struct PathCase {
    const char* path;
    const char* served;  // the file below DIR, or nullptr
};

// Only a plain name directly inside files/, cert/ or special/ is served. The links show that a
// link is followed and then judged by where it lands. A link to a file in the same folder is
// served as its target, while links out of the folder, out of DIR or through a linked folder are
// refused.
TEST(PluginFolder, OnlyPlainFileNamesOfTheThreeFoldersAreServed)
{
    zantest::TempMachineRoot temp;
    const fs::path dir = fs::path(temp.path()) / "srv";
    for (const char* folder : {"files", "cert", "special", "keys", "files/sub"})
        fs::create_directories(dir / folder);
    zantest::WriteFile(dir / "files/ZANcd.dll.gz", "module");
    zantest::WriteFile(dir / "files/sub/inner", "inner");
    zantest::WriteFile(dir / "cert/plugin.cert", "cert");
    zantest::WriteFile(dir / "special/PI2.priv.gz", "special");
    zantest::WriteFile(dir / "keys/plugin.key", "secret");
    zantest::WriteFile(dir / "merchants.ini", "merchants");
    zantest::WriteFile(fs::path(temp.path()) / "outside", "outside");
    // A relative link resolves against its own folder, so this one lands in keys/.
    fs::create_symlink("../keys/plugin.key", dir / "files/key.gz");
    fs::create_symlink(fs::path(temp.path()) / "outside", dir / "cert/outside.cert");
    fs::create_symlink("ZANcd.dll.gz", dir / "files/alias.gz");
    fs::create_directory_symlink("../keys", dir / "special/keys");

    const PathCase cases[] = {
        {"/files/ZANcd.dll.gz", "files/ZANcd.dll.gz"},
        {"/cert/plugin.cert", "cert/plugin.cert"},
        {"/special/PI2.priv.gz", "special/PI2.priv.gz"},
        {"/files/alias.gz", "files/ZANcd.dll.gz"},  // a link that stays in its folder
        {"/files/missing.gz", nullptr},
        {"/files/", nullptr},
        {"/files/sub", nullptr},
        {"/files/sub/inner", nullptr},
        {"/files/..", nullptr},
        {"/files/../merchants.ini", nullptr},
        {"/files/../keys/plugin.key", nullptr},
        {"/files/key.gz", nullptr},             // a link out of the folder
        {"/cert/outside.cert", nullptr},        // a link out of DIR
        {"/special/keys/plugin.key", nullptr},  // through a linked folder
        {"/files/..\\keys\\plugin.key", nullptr},
        {"/keys/plugin.key", nullptr},
        {"/merchants.ini", nullptr},
        {"/files//etc/passwd", nullptr},
        {"files/ZANcd.dll.gz", nullptr},
        {"", nullptr},
    };
    for (const PathCase& c : cases) {
        auto file = zan::server::ResolveServedFile(dir, c.path);
        if (c.served) {
            ASSERT_TRUE(file) << c.path;
            // A served link gives the path of its target, so the expected path is made canonical
            // too.
            EXPECT_EQ(*file, fs::canonical(dir / c.served)) << c.path;
        } else {
            // gtest builds this message only on failure, when `file` holds a value, so the
            // dereference runs only then.
            EXPECT_FALSE(file) << c.path << " gave " << file->string();
        }
    }
    // 21 bytes: the 19 of a served path, then a NUL and 'x'. A path with a NUL inside is refused
    // even though the bytes before it name a real file.
    EXPECT_FALSE(zan::server::ResolveServedFile(dir, std::string("/files/ZANcd.dll.gz\0x", 21))) << "a NUL";
}

}  // namespace
