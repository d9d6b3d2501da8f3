// `zanpay cipher FILE` as an integrator runs it: the output lines decrypt
// with the test key like the exports' own results.

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "CryptLibrary.h"

namespace zantest {
namespace {

class CipherCommandTest : public CryptLibraryTest {
protected:
    struct Run {
        int status = -1;
        std::vector<std::string> lines;
        std::map<std::string, std::string> fields;  // "<field>: <value>" lines
    };

    Run Cipher(const std::string& fileText, const std::string& options = "")
    {
        std::string file = root.path() + "/session.txt";
        WriteFile(file, fileText);
        std::string command = TempMachineRoot::buildOutputDir() + "/zanpay cipher --root " + root.path() + " " +
                              options + " " + file + " 2>&1";
        Run run;
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        run.status = WEXITSTATUS(pclose(pipe));
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) {
            run.lines.push_back(line);
            if (size_t colon = line.find(": "); colon != std::string::npos)
                run.fields[line.substr(0, colon)] = line.substr(colon + 2);
        }
        return run;
    }

    // The escaped line form back to bytes (only what Base64 lines need).
    static std::string Unescaped(std::string text)
    {
        for (size_t at; (at = text.find("\\n")) != std::string::npos;)
            text.replace(at, 2, "\n");
        return text;
    }
};

TEST_F(CipherCommandTest, PrintsTheResultAndTheChangedFields)
{
    TestKey server;
    std::filesystem::create_directories(CertDirectory());
    WriteFile(CertDirectory() + "/plugin.cert", server.CertificatePem());
    WriteFile(VersionTable(), "[CERTIFICATE]\n00=1\n");

    // The file is UTF-8 (narrow literals here are code page 949).
    const std::u8string name = u8"홍길동";
    Run run = Cipher("# a card payment\npayMethod=Card\nencrypted=cardno=4111&name=" +
                     std::string(name.begin(), name.end()) +
                     "\\tx\nreqSign=noconfirm\ncertsInfo=00=1\nprice=1000\nocbCardNumber=9430\n");
    ASSERT_EQ(run.status, 0) << testing::PrintToString(run.lines);
    ASSERT_GE(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[0], "result: 1");
    EXPECT_EQ(run.lines[1].rfind("encrypted: Version=4.1&PayMethod=Card&", 0), 0u) << "record order";
    EXPECT_EQ(run.fields["ocbPayOption"], "OCBplus");
    EXPECT_EQ(run.fields.count("payMethod"), 0u) << "unchanged fields are not printed";

    auto key = server.PrivateDecrypt(FromBase64(Unescaped(run.fields["sessionKey"])).value_or(""));
    ASSERT_TRUE(key);
    auto data = EnvelopeField(Unescaped(run.fields["encrypted"]), "Data");
    ASSERT_TRUE(data);
    // The server receives code page 949.
    EXPECT_EQ(Rc4(*key, FromBase64(*data).value_or("")),
              "cardno=4111&name=홍길동\tx&payoption=OCBplus&price1=1000&price2=0&ocbnumber=9430&ocbpasswd=");
}

TEST_F(CipherCommandTest, FailedRunAndBadInput)
{
    Run failed = Cipher("payMethod=Card\nencrypted=x\nreqSign=noconfirm\n");
    EXPECT_EQ(failed.status, 0);
    EXPECT_EQ(failed.lines.back(), "result: 0") << "no certificate and no server: nothing changes";

    Run malformed = Cipher("payMethod=Card\nnoSuchField=1\nnoInterest=yes\nno equals sign\n");
    EXPECT_EQ(malformed.status, 2);
    EXPECT_EQ(malformed.lines.size(), 3u);

    std::filesystem::remove(root.system32() + "/" + zan::kCryptLibrary);
    EXPECT_EQ(Cipher("payMethod=Card\n").status, 1);
}

}  // namespace
}  // namespace zantest
