/*
 * Plays a person who answers the wallet's dialogs and message boxes from a queue of scripted
 * steps. Constructing it installs it as the automation observer, and destroying it puts the
 * previous observer back, so nested instances unwind in order. OnDialog and OnBox append steps,
 * and OnModalDialog and OnMessageBox consume the front step only when it matches what appeared.
 * Anything out of turn is noted and cancelled. Problems reports those notes plus every step left
 * unused, and Boxes gives the texts of the boxes seen.
 */
#include "ScriptedPerson.h"

#include "fx/ui/Window.h"

namespace wallettest {

ScriptedPerson::ScriptedPerson() : m_previous(fx::SetAutomationObserver(this)) {}

ScriptedPerson::~ScriptedPerson() { fx::SetAutomationObserver(m_previous); }

ScriptedPerson& ScriptedPerson::OnDialog(int templateId, Act act)
{
    // A dialog step: the box flag is false and the step matches by template id; its answer field
    // goes unused.
    m_steps.push_back({false, templateId, std::move(act), 0});
    return *this;
}

ScriptedPerson& ScriptedPerson::OnBox(int answer)
{
    m_steps.push_back({true, 0, {}, answer});
    return *this;
}

ScriptedPerson::Act ScriptedPerson::Type(std::vector<std::pair<int, std::string>> fields, int click)
{
    return [fields = std::move(fields), click](Dialog& dialog) {
        for (const auto& [id, text] : fields)
            dialog.SetDlgItemText(id, text.c_str());
        dialog.ClickDlgItem(click);
    };
}

ScriptedPerson::Act ScriptedPerson::Click(int id)
{
    return [id](Dialog& dialog) { dialog.ClickDlgItem(id); };
}

ScriptedPerson::Act ScriptedPerson::Choose(const std::string& alias, int click)
{
    return [alias, click](Dialog& dialog) {
        if (Window* list = dialog.GetDlgItem(1025))
            list->SelectExact(alias.c_str());
        dialog.ClickDlgItem(click);
    };
}

std::vector<std::string> ScriptedPerson::Boxes() const
{
    std::vector<std::string> boxes;
    for (const auto& s : m_seen)
        if (s.rfind("box ", 0) == 0)
            boxes.push_back(s.substr(4));
    return boxes;
}

std::vector<std::string> ScriptedPerson::Problems() const
{
    std::vector<std::string> problems = m_problems;
    for (const auto& step : m_steps)
        problems.push_back(step.box ? "unused box answer" : "unused dialog step " + std::to_string(step.templateId));
    return problems;
}

std::optional<int> ScriptedPerson::OnMessageBox(const fx::MessageBoxEvent& box)
{
    m_seen.push_back("box " + box.text.str());
    m_boxStyles.push_back(box.style);
    if (m_steps.empty() || !m_steps.front().box) {
        m_problems.push_back("unexpected box: " + box.text.str());
        // An unexpected Yes/No box gets No and any other box gets Cancel, so the operation backs
        // out instead of waiting for a person.
        return (box.style & fx::MB_TYPEMASK) == fx::MB_YESNO ? fx::IDNO : fx::IDCANCEL;
    }
    int answer = m_steps.front().answer;
    m_steps.pop_front();
    return answer;
}

fx::DialogAnswer ScriptedPerson::OnModalDialog(Dialog& dialog, int round)
{
    // A dialog is logged only on round 0, so later rounds of the same dialog add nothing to the
    // seen list.
    if (round == 0)
        m_seen.push_back("dialog " + std::to_string(dialog.TemplateId()));
    if (m_steps.empty() || m_steps.front().box || m_steps.front().templateId != dialog.TemplateId()) {
        m_problems.push_back("unexpected dialog " + std::to_string(dialog.TemplateId()));
        dialog.EndDialog(fx::IDCANCEL);
        return fx::DialogAnswer::Acted;
    }
    // The action is moved out and its step popped before it runs, so any box or dialog the action
    // triggers meets the next step.
    Act act = std::move(m_steps.front().act);
    m_steps.pop_front();
    act(dialog);
    return fx::DialogAnswer::Acted;
}

}  // namespace wallettest
