#include "ModuleRig.h"

#include "host/Escape.h"

namespace zantest {

std::string ModulePay::Shown() const
{
    std::string text = "status " + std::to_string(run.status) + "\nstdout:\n";
    for (const std::string& line : run.out)
        text += "  " + line + "\n";
    return text + "stderr:\n" + run.err;
}

ModuleRig::ModuleRig(const std::string& file) { rig.root.install("modules/" + file + ".dll"); }

ModulePay ModuleRig::Pay(const std::string& price, const std::vector<std::pair<std::string, std::string>>& request,
                         const std::vector<std::string>& results, const std::string& autoLines) const
{
    std::string script = "0\t" + rig.PluginUrl() + "\n2\tmid\tshop01\n2\tprice\t" + price +
                         "\n2\tgoodname\tmouse\n2\tcertsinfo\t00=1\n2\treqsign\tnoconfirm\n";
    for (const auto& [key, value] : request)
        script += "2\t" + key + "\t" + value + "\n";
    script += "4\n";
    for (const std::string& key : results)
        script += "3\t" + key + "\n";
    script += "1\n";

    ModulePay pay;
    pay.run = rig.Pay(script, autoLines);
    std::vector<std::string> replies;
    for (const std::string& line : pay.run.out) {
        if (auto text = ReplyText(line))
            replies.push_back(*text);
        else if (line.rfind("msgbox: ", 0) == 0)
            pay.boxes.push_back(zan::host::Unescape(std::string_view(line).substr(8, line.find('\t') - 8)));
        else if (line.rfind("dialog: ", 0) == 0)
            pay.dialogs.push_back(line);
    }
    if (replies.size() >= results.size() + 2) {
        const size_t at = replies.size() - results.size() - 2;
        pay.answer = replies[at];
        for (size_t i = 0; i < results.size(); ++i)
            pay.results[results[i]] = replies[at + 1 + i];
    }
    return pay;
}

}  // namespace zantest
