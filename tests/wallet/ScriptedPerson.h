#pragma once
// Answers the wallet's dialogs and message boxes for the person, in a given
// order, through the runtime's automation seam. Every box and dialog seen is
// recorded; anything out of order is cancelled and noted, so a test fails
// instead of waiting.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "fx/Automation.h"
#include "fx/ui/Dialog.h"

namespace wallettest {

class ScriptedPerson : public fx::AutomationObserver {
public:
    ScriptedPerson();   // installs itself
    ~ScriptedPerson() override;

    using Act = std::function<void(Dialog&)>;
    // The next dialog must be `templateId`; `act` fills and clicks.
    ScriptedPerson& OnDialog(int templateId, Act act);
    // The next message box is answered with `answer`.
    ScriptedPerson& OnBox(int answer = fx::IDOK);

    // Common acts.
    static Act Type(std::vector<std::pair<int, std::string>> fields, int click);  // texts in CP949
    static Act Click(int id);
    static Act Choose(const std::string& alias, int click);  // selects in the alias list

    // What happened, in order: "dialog <id>" and "box <text>".
    const std::vector<std::string>& Seen() const { return m_seen; }
    std::vector<std::string> Boxes() const;
    const std::vector<unsigned>& BoxStyles() const { return m_boxStyles; }
    // Out-of-order events and steps left unused.
    std::vector<std::string> Problems() const;

    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override;
    fx::DialogAnswer OnModalDialog(Dialog& dialog, int round) override;

private:
    struct Step {
        bool box;
        int templateId;
        Act act;
        int answer;
    };
    std::deque<Step> m_steps;
    std::vector<std::string> m_seen;
    std::vector<unsigned> m_boxStyles;
    std::vector<std::string> m_problems;
    fx::AutomationObserver* m_previous;
};

}  // namespace wallettest
