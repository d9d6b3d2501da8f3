/*
 * Runs a payment module through the payment process and sorts what it prints. ModuleRig installs
 * the named libraries, writes the merchant's command script and runs it with the auto-lines. Pay
 * splits the output into replies, dialogs, message boxes and control lines, then takes the reply
 * and the results from the end of the replies. ModuleRun answers queries over those lists.
 * ExpectMethodCase checks one table row against them and opens the encrypted envelope when data is
 * expected; FormFields and FormValue read a form body.
 */
#include "ModuleRig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fx/Codepage.h"
#include "host/Escape.h"
#include "server/FormFields.h"

namespace zantest {

namespace {

// rfind starting at position 0 can only match at the very start, so this tests the prefix without
// searching the rest.
bool startsWith(const std::string& line, std::string_view prefix) { return line.rfind(prefix, 0) == 0; }

}  // namespace

// A key that was not asked for or not answered reads as "", so tests can compare absent results
// directly.
std::string ModuleRun::Result(const std::string& key) const
{
    auto found = results.find(key);
    return found == results.end() ? std::string() : found->second;
}

// Counts whole "dialog: <id>" lines, so "3100" never matches "31000".
size_t ModuleRun::TimesShown(const std::string& id) const
{
    return size_t(std::count(dialogs.begin(), dialogs.end(), "dialog: " + id));
}

// Takes CP949 text and converts it, since boxes hold UTF-8.
size_t ModuleRun::TimesSaid(std::string_view cp949) const
{
    return size_t(std::count(boxes.begin(), boxes.end(), fx::Cp949ToUtf8(cp949)));
}

bool ModuleRun::Printed(const std::string& controlLine) const
{
    return std::find(controls.begin(), controls.end(), controlLine) != controls.end();
}

std::string ModuleRun::Shown() const { return zantest::Shown(process); }

// Each name is installed as modules/<name>.dll, in the order given.
ModuleRig::ModuleRig(std::initializer_list<std::string> files)
{
    for (const std::string& file : files)
        rig.root.install("modules/" + file + ".dll");
}

// One command per line, fields separated by tabs: 0 with the plug-in URL, 2 with a field and
// value, then 4, then 3 for each result key, then 1. The fixed merchant fields come first and the
// request's fields are written after them.
std::string ModuleRig::Script(const MerchantRequest& request) const
{
    std::string script = "0\t" + rig.PluginUrl() + "\n2\tmid\tshop01\n2\tprice\t" + request.price +
                         "\n2\tgoodname\tmouse\n2\tcertsinfo\t00=1\n2\treqsign\tnoconfirm\n";
    for (const auto& [key, value] : request.fields)
        script += "2\t" + key + "\t" + value + "\n";
    script += "4\n";
    for (const std::string& key : request.results)
        script += "3\t" + key + "\n";
    return script + "1\n";
}

ModuleRun ModuleRig::Pay(const MerchantRequest& request, const std::string& autoLines) const
{
    ModuleRun run;
    run.process = rig.Pay(Script(request), autoLines);
    std::vector<std::string> replies;
    // A line that ReplyText recognises is a reply; other lines are sorted by prefix, and lines
    // matching none are ignored.
    for (const std::string& line : run.process.out) {
        if (auto text = ReplyText(line)) {
            replies.push_back(*text);
        } else if (startsWith(line, "dialog: ")) {
            run.dialogs.push_back(line);
        } else if (startsWith(line, "msgbox: ")) {
            // msgboxes keeps text and caption as printed, while boxes keeps only the unescaped
            // text before the tab. With no tab, find gives npos, and substr takes the rest of the
            // line.
            run.msgboxes.push_back(line.substr(8));
            run.boxes.push_back(zan::host::Unescape(std::string_view(line).substr(8, line.find('\t') - 8)));
        } else if (startsWith(line, "control: ")) {
            run.controls.push_back(line);
        }
    }
    // Command 4's reply, the results, command 1's reply end the list.
    const std::vector<std::string>& results = request.results;
    // The replies are counted from the end. With three results and seven replies, at = 7 − 3 − 2 =
    // 2: reply 2 answers command 4, replies 3 to 5 are the results, and reply 6 answers command 1.
    // With too few replies, reply and results stay empty.
    if (replies.size() >= results.size() + 2) {
        const size_t at = replies.size() - results.size() - 2;
        run.reply = replies[at];
        for (size_t i = 0; i < results.size(); ++i)
            run.results[results[i]] = replies[at + 1 + i];
    }
    return run;
}

void ExpectMethodCase(const ModuleRig& rig, const MethodCase& c)
{
    // Only gopaymethod is set; the price and other fields are the script's defaults.
    const ModuleRun run = rig.Pay({.fields = {{"gopaymethod", c.goPayMethod}}}, c.autoLines);
    ASSERT_EQ(run.process.status, 0) << run.Shown();
    // The main window 129 is always expected first, followed by the case's pages in order.
    std::vector<std::string> pages = {"dialog: 129"};
    for (const std::string& page : c.pages)
        pages.push_back("dialog: " + page);
    EXPECT_EQ(run.dialogs, pages) << run.Shown();
    EXPECT_EQ(run.msgboxes, c.msgboxes) << run.Shown();
    EXPECT_EQ(run.Result("paymethod"), c.payMethod) << run.Shown();
    EXPECT_EQ(run.Result("cardcode"), c.cardCode) << run.Shown();
    for (const std::string& line : c.shows)
        EXPECT_TRUE(run.Printed(line)) << line;
    // Empty data marks a refused run: ERROR, no session key, and no request to the certificate
    // path, so encryption never started.
    if (c.data.empty()) {
        EXPECT_EQ(run.reply, "ERROR") << run.Shown();
        EXPECT_EQ(run.Result("sessionkey"), "") << "nothing was encrypted";
        EXPECT_EQ(rig.rig.RequestsFor(kCertPath), 0u);
        return;
    }
    EXPECT_EQ(run.process.err, "") << run.Shown();
    EXPECT_EQ(run.reply, "SUCCESS") << run.Shown();
    // Open decrypts the run's results; the data must come back exactly as the module built it.
    const auto opened = rig.Open(run);
    ASSERT_TRUE(opened) << run.Shown();
    EXPECT_EQ(opened->payMethod, c.envelopeMethod);
    EXPECT_EQ(opened->data, c.data);
}

// A body that does not parse gives an empty map rather than an error.
std::map<std::string, std::string> FormFields(std::string_view body)
{
    return zan::server::ParseForm(body).value_or(zan::server::FormFields{});
}

// A missing key reads as "".
std::string FormValue(std::string_view body, const std::string& key)
{
    const auto fields = FormFields(body);
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

}  // namespace zantest
