/*
 * Runs one payment method through a real zanpay process and reads back what it did. The
 * constructor installs the given module files under "modules/". Script builds the command script:
 * the plugin URL, the fixed merchant fields, any extra request lines, command 4, one command 3 for
 * each key in kMethodResults, and command 1. Pay runs that script and sorts the stdout lines into
 * replies, dialogs, message boxes and controls, taking the results from the end of the replies.
 * ExpectMethodCase chains Script, Pay and Open to check one MethodCase, and FormValue with
 * FormDecode read the form-encoded bodies the loopback service receives.
 */
#include "MethodRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zantest {

namespace {

// rfind starting at position 0 can only match at the start, so this tests the prefix without
// searching the rest of the line.
bool startsWith(const std::string& line, std::string_view prefix) { return line.rfind(prefix, 0) == 0; }

// Returns -1 for anything that is not a hex digit, so FormDecode can keep a malformed escape as
// plain text.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

MethodRig::MethodRig(const std::vector<std::string>& moduleFiles)
{
    for (const std::string& file : moduleFiles)
        rig.root.install("modules/" + file);
}

std::string MethodRig::Script(const std::string& goPayMethod, const std::string& extraRequest) const
{
    // extraRequest is inserted just before command 4 and unchanged, so each of its lines must end
    // in "\n" and use the same "2\tkey\tvalue" form.
    std::string script = "0\t" + rig.PluginUrl() + "\n" +
                         "2\tmid\tshop01\n"
                         "2\tprice\t1000\n"
                         "2\tgoodname\tmouse\n"
                         "2\tgopaymethod\t" + goPayMethod + "\n"
                         "2\tcertsinfo\t00=1\n"
                         "2\treqsign\tnoconfirm\n" +
                         extraRequest + "4\n";
    for (const std::string& key : kMethodResults)
        script += "3\t" + key + "\n";
    return script + "1\n";
}

MethodRun MethodRig::Pay(const std::string& script, const std::string& autoLines) const
{
    MethodRun run;
    run.process = rig.Pay(script, autoLines);
    std::vector<std::string> replies;
    for (const std::string& line : run.process.out) {
        // Reply lines are tested first, so a reply is never also counted as a dialog, box or
        // control. Box lines lose their 8-character "msgbox: " prefix.
        if (auto text = ReplyText(line))
            replies.push_back(*text);
        else if (startsWith(line, "dialog: "))
            run.dialogs.push_back(line);
        else if (startsWith(line, "msgbox: "))
            run.msgboxes.push_back(line.substr(8));
        else if (startsWith(line, "control: "))
            run.controls.push_back(line);
    }
    // Command 4's reply, the results, command 1's reply end the list.
    if (replies.size() >= kMethodResults.size() + 2) {
        // With N result keys, the replies end with command 4's reply, N results and command 1's
        // reply. `at` is command 4's reply, and at+1 to at+5 take the first five results in
        // kMethodResults order. If the list is too short, every field stays empty.
        const size_t at = replies.size() - kMethodResults.size() - 2;
        run.reply = replies[at];
        run.payMethod = replies[at + 1];
        run.bankCode = replies[at + 2];
        run.cardCode = replies[at + 3];
        run.encrypted = replies[at + 4];
        run.sessionKey = replies[at + 5];
    }
    return run;
}

std::string MethodRun::Shown() const
{
    // Builds the text shown when an expectation fails: the exit status, each stdout line indented,
    // then stderr.
    std::string text = "status " + std::to_string(process.status) + "\nstdout:\n";
    for (const std::string& line : process.out)
        text += "  " + line + "\n";
    return text + "stderr:\n" + process.err;
}

void ExpectMethodCase(const MethodRig& rig, const MethodCase& c)
{
    // Window 129 always opens before the case's pages. An empty c.data means the case expects no
    // payment: ERROR, no session key and no certificate request. Otherwise stderr must be empty
    // and the opened envelope must match.
    const MethodRun run = rig.Pay(rig.Script(c.goPayMethod), c.autoLines);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    std::vector<std::string> pages = {"dialog: 129"};
    for (const std::string& page : c.pages)
        pages.push_back("dialog: " + page);
    EXPECT_EQ(run.dialogs, pages) << run.Shown();
    EXPECT_EQ(run.msgboxes, c.msgboxes) << run.Shown();
    EXPECT_EQ(run.payMethod, c.payMethod) << run.Shown();
    EXPECT_EQ(run.cardCode, c.cardCode) << run.Shown();
    for (const std::string& line : c.shows)
        EXPECT_NE(std::find(run.controls.begin(), run.controls.end(), line), run.controls.end()) << line;
    if (c.data.empty()) {
        EXPECT_EQ(run.reply, "ERROR") << run.Shown();
        EXPECT_EQ(run.sessionKey, "") << "nothing was encrypted";
        EXPECT_EQ(rig.rig.RequestsFor(kCertPath), 0u);
        return;
    }
    EXPECT_EQ(run.process.err, "") << run.Shown();
    EXPECT_EQ(run.reply, "SUCCESS") << run.Shown();
    const auto opened = rig.Open(run);
    ASSERT_TRUE(opened) << run.Shown();
    EXPECT_EQ(opened->payMethod, c.envelopeMethod);
    EXPECT_EQ(opened->data, c.data);
}

// '+' becomes a blank. %XX is decoded only when two hex digits follow, so "a%3db" gives "a=b",
// while "%4" or "%zz" stay as typed.
std::string FormDecode(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out.push_back(char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Pairs are split on '&', and each key is decoded before it is compared. The decoded value of the
// first match is returned. Pairs without '=' are skipped, and an absent key gives the same empty
// string as an empty value.
std::string FormValue(std::string_view body, std::string_view key)
{
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && FormDecode(pair.substr(0, eq)) == key)
            return FormDecode(pair.substr(eq + 1));
        if (amp == std::string_view::npos)
            break;
        body = body.substr(amp + 1);
    }
    return {};
}

}  // namespace zantest
