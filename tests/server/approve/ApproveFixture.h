#pragma once
// The payment server's approval against the real client: the cipher library
// (ZANcrypt32 through LoadDLL, from a temporary machine root that holds the
// server's certificates and special-mode files as the client would have
// fetched them) makes each message; the server's keys come from
// server/make-demo-keys, once for the whole suite.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "CryptLibrary.h"
#include "server/approve/Approve.h"
#include "server/ledger/Ledger.h"

namespace zantest {

// A folder removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zan-approve-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The server's folder with its keys, made once: key generation takes a while.
class ServerFolder {
public:
    static const ServerFolder& Shared()
    {
        static ServerFolder folder;
        return folder;
    }
    const std::filesystem::path& dir() const { return m_dir.path(); }
    bool ok() const { return m_ok; }

private:
    ServerFolder()
    {
        std::string command = "sh '" ZAN_SOURCE_DIR "/server/make-demo-keys' '" + m_dir.path().string() +
                              "' demo001 demo002 spec001 >/dev/null";
        m_ok = std::system(command.c_str()) == 0;
    }
    TempFolder m_dir;
    bool m_ok = false;
};

// The helpers are public: tables of cases use them.
class ApproveTest : public CryptLibraryTest {
public:
    // Before any fixture points TMPDIR into its own machine root, which
    // goes with the test: the server's folder outlives every test.
    static void SetUpTestSuite() { ServerFolder::Shared(); }

    void SetUp() override
    {
        CryptLibraryTest::SetUp();
        const ServerFolder& server = ServerFolder::Shared();
        ASSERT_TRUE(server.ok()) << "make-demo-keys failed";
        // What the client holds after its first payments: both certificates,
        // the special-mode private key and the special merchant's key file.
        std::filesystem::create_directories(CertDirectory() + "/Special");
        std::filesystem::copy_file(server.dir() / "cert/plugin.cert", CertDirectory() + "/plugin.cert");
        std::filesystem::copy_file(server.dir() / "cert/bank39.cert", CertDirectory() + "/bank39.cert");
        std::filesystem::copy_file(server.dir() / "keys/PI2.priv", CertDirectory() + "/Special/PI2.priv");
        std::filesystem::copy_file(server.dir() / "keys/spec001.wrapped", CertDirectory() + "/Special/spec001");
        WriteFile(VersionTable(), "[CERTIFICATE]\n00=1\n20=1\n39=1\n");

        std::string error;
        keys = zan::server::ServerKeys::Load(server.dir(), error);
        ASSERT_TRUE(keys) << error;
        ledger = zan::server::Ledger::Open(ledgerDir.path(), error);
        ASSERT_TRUE(ledger) << error;
    }

    // A payment record as the window leaves it for the cipher step.
    std::unique_ptr<PaySession> Session(const char* method, const char* mid, const char* price,
                                        const char* moduleData) const
    {
        auto s = NewSession();
        s->payMethod = method;
        s->mid = mid;
        s->price = price;
        s->encrypted = moduleData;
        s->reqSign = "noconfirm";
        s->certsInfo = "00=1&20=1&39=1";
        return s;
    }

    // The cipher step, then the results a merchant page reads with command 3
    // and posts with its own mid and price.
    zan::server::ApproveForm Results(PaySession& s, const std::string& mid, const std::string& price)
    {
        EXPECT_EQ(LoadDLL(s), 1) << "the client's cipher step";
        std::string method = s.payMethod.str();
        std::string cardCode = method == "ZANcard" ? s.cyberMoneyKind.str()
                               : method == "Card"  ? s.cardCode.str()
                               : method == "VCard" ? s.vCardCode.str()
                                                   : std::string();
        return {{"paymethod", method},          {"sessionkey", s.sessionKey.str()},
                {"encrypted", s.encrypted.str()}, {"uid", s.uid.str()},
                {"realbankcode", s.resultBankCode.str()}, {"cardcode", cardCode},
                {"cardquota", s.cardQuota.str()}, {"quotainterest", s.quotaInterest.str()},
                {"mid", mid},                     {"price", price}};
    }

    zan::server::ApproveAnswer Post(const zan::server::ApproveForm& form)
    {
        return zan::server::Approve(form, *keys, merchants, *ledger);
    }

    static nlohmann::json Json(const zan::server::ApproveAnswer& answer)
    {
        auto json = nlohmann::json::parse(answer.json, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << answer.json;
        return json;
    }

    // The ledger's payments as (approval, mid, method, amount, fields).
    std::vector<std::string> Recorded() const
    {
        std::vector<std::string> rows;
        for (const auto& p : ledger->Payments())
            rows.push_back(p.approval + "|" + p.mid + "|" + p.method + "|" + p.amount + "|" + p.fields);
        return rows;
    }

    static void Set(zan::server::ApproveForm& form, const std::string& key, const std::string& value)
    {
        form.erase(key);
        form.emplace(key, value);
    }
    static std::string Get(const zan::server::ApproveForm& form, const std::string& key)
    {
        auto it = form.find(key);
        return it == form.end() ? std::string() : it->second;
    }

    zan::server::MerchantLookup merchants = [](std::string_view mid) -> std::optional<zan::server::MerchantTerms> {
        static const std::map<std::string, std::string, std::less<>> known = {
            {"demo001", "Card:HPP"}, {"demo002", ""}, {"spec001", "Card:SPECIAL"}};
        auto it = known.find(mid);
        if (it == known.end())
            return std::nullopt;
        return zan::server::MerchantTerms{it->second};
    };
    TempFolder ledgerDir;
    std::unique_ptr<zan::server::ServerKeys> keys;
    std::unique_ptr<zan::server::Ledger> ledger;
};

}  // namespace zantest
