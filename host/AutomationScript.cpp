// The answer script of an Automation (--auto FILE). Apart from the rest of
// Automation, because the script drives dialogs: in zanpay these two come from
// its window part (host/WindowLink.cpp), so that a run without a script loads
// no window code.
#include "host/AutoScript.h"
#include "host/Automation.h"

namespace zan::host {

bool Automation::LoadScript(const std::string& path, std::string& error)
{
    auto script = AutoScript::Load(path, m_raw, error);
    if (!script)
        return false;
    SetScript(std::move(script));
    return true;
}

void Automation::SetScript(std::unique_ptr<fx::AutomationObserver> script)
{
    m_script = std::move(script);
    if (auto* auto_script = dynamic_cast<AutoScript*>(m_script.get()))
        auto_script->SetReporter([this](std::string_view tag, std::string_view text) { Report(tag, text); });
}

}  // namespace zan::host
