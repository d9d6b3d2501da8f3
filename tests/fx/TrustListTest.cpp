// Which URLs a trust list covers: prefixes matched by scheme, host, port and
// whole path segments, after both sides are read the way the transfer reads them.

#include <gtest/gtest.h>

#include "fx/TrustList.h"

namespace {

// Parses each text into a prefix; EXPECT_TRUE rather than ASSERT lets a refused text report its
// reason while the remaining texts are still parsed.
std::vector<fx::TrustPrefix> listOf(std::initializer_list<const char*> prefixes)
{
    std::vector<fx::TrustPrefix> list;
    for (const char* text : prefixes) {
        fx::TrustPrefix prefix;
        std::string why;
        EXPECT_TRUE(fx::ParseTrustPrefix(text, prefix, why)) << text << ": " << why;
        list.push_back(prefix);
    }
    return list;
}

TEST(TrustList, UrlsAgainstPrefixes)
{
    using V = fx::TrustVerdict;
    struct Case {
        const char* url;
        V verdict;
    };
    // The second prefix has a mixed-case host and port 8443, so the cases show that hosts compare
    // without case while ports must match; the other https prefix has no port, and the cases show
    // it matches port 443 only.
    const auto list = listOf({"https://pay.example/app", "https://Pay.Example:8443/", "http://127.0.0.1:8080/plugin/",
                              "http://[::1]/", "http://pay.example/plugin/"});
    // Paths compare by whole segments after dot segments are resolved: /app/../other/x becomes
    // /other/x and is not listed, while /other/../app/x becomes /app/x and is trusted. Userinfo
    // before @ and a fragment after # are not part of the host, so both of those URLs name
    // evil.test. Plain http to pay.example gives PlainHttp whether or not a prefix covers the
    // path, while http to loopback hosts is matched like https.
    const Case cases[] = {
        {"https://pay.example/app/files/ZANcd.dll.gz", V::Trusted},
        {"https://pay.example:443/app/cert/00.cert", V::Trusted},
        {"HTTPS://PAY.EXAMPLE/app/x", V::Trusted},
        {"https://pay.example/app", V::Trusted},
        {"https://pay.example/application/x", V::NotListed},
        {"https://pay.example/App/x", V::NotListed},
        {"https://pay.example/x", V::NotListed},
        {"https://pay.example/app/../other/x", V::NotListed},
        {"https://pay.example/other/../app/x", V::Trusted},
        {"https://pay.example/app/%2e%2e/other/x", V::NotListed},
        {"https://pay.example/app/..%2Fother/x", V::NotListed},
        {"https://pay.example/app\\..\\x", V::NotListed},
        {"https://pay.example:444/app/x", V::NotListed},
        {"https://pay.example:8443/anything", V::Trusted},
        {"https://pay.example.evil.test/app/x", V::NotListed},
        {"https://pay.example@evil.test/app/x", V::NotListed},
        {"https://evil.test#@pay.example/app/x", V::NotListed},
        {"http://pay.example/plugin/x", V::PlainHttp},
        {"http://pay.example:443/app/x", V::PlainHttp},
        {"http://127.0.0.1:8080/plugin/files/x", V::Trusted},
        {"http://127.0.0.1:8081/plugin/files/x", V::NotListed},
        {"http://127.0.0.2:8080/plugin/files/x", V::NotListed},
        {"http://[::1]:80/x", V::Trusted},
        {"http://[::1]:81/x", V::NotListed},
        {"ftp://pay.example/app/x", V::NotListed},
        {"pay.example/app/x", V::NotListed},
        {"", V::NotListed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx::CheckTrust(c.url, list), c.verdict) << c.url;
    // A null URL gets the same verdict as the empty string.
    EXPECT_EQ(fx::CheckTrust(nullptr, list), V::NotListed);
}

TEST(TrustList, LoopbackHosts)
{
    for (const char* host : {"localhost", "127.0.0.1", "127.255.1.2", "[::1]", "::1", "[::ffff:127.0.0.1]"})
        EXPECT_TRUE(fx::IsLoopbackHost(host)) << host;
    for (const char* host : {"localhost.example", "128.0.0.1", "10.0.0.1", "[::2]", "[::ffff:10.0.0.1]", "", "evil"})
        EXPECT_FALSE(fx::IsLoopbackHost(host)) << host;
}

TEST(TrustList, MissingFileTrustsNothing)
{
    // A file that cannot be opened yields an empty list, not an error.
    EXPECT_TRUE(fx::ReadTrustList("/nonexistent/ZANtrust.ini").empty());
}

}  // namespace
