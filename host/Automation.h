#pragma once
// The host's answer to every box and window shown during a run: it reports
// each one as a line of its own ("msgbox: <text>" with a TAB and the caption
// when the box has its own caption) and answers for the person. A script
// given with --auto is consulted first; without one, or when the script has
// nothing to say, the box's default button is the answer.
//
// Texts are the system's CP949 bytes; lines are UTF-8 unless raw output was
// asked for, and escaped so that one report is one line.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fx/Automation.h"

namespace zan::host {

class Automation : public fx::AutomationObserver {
public:
    // Installs itself as the runtime's observer; the destructor puts back
    // the observer it replaced.
    explicit Automation(bool raw, std::FILE* out = stdout);
    ~Automation() override;
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // Loads an answer script (--auto FILE, host/AutoScript.h), read as UTF-8
    // unless raw texts were asked for.
    bool LoadScript(const std::string& path, std::string& error);
    // Sets the script consulted first; null removes it. An AutoScript writes
    // its report lines ("control: ...") through Report.
    void SetScript(std::unique_ptr<fx::AutomationObserver> script);
    fx::AutomationObserver* Script() const { return m_script.get(); }

    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override;
    // Reports "dialog: <template id>" when a modal dialog or a page is shown.
    void OnDialogShown(Dialog& dialog) override;
    // The script answers the dialog; without one the dialog runs as it would.
    fx::DialogAnswer OnModalDialog(Dialog& dialog, int round) override;
    void OnModalDialogBusy(Dialog& dialog) override;

    // Writes "<tag>: <text>" (and, when given, TAB and `detail`), both texts
    // CP949, converted and escaped as every report line is.
    void Report(std::string_view tag, std::string_view text, const std::string_view* detail = nullptr);
    // The form a CP949 text takes on the output: converted (unless raw) and escaped.
    std::string Render(std::string_view cp949) const;
    bool Raw() const { return m_raw; }

private:
    bool m_raw;
    std::FILE* m_out;
    std::unique_ptr<fx::AutomationObserver> m_script;
    fx::ScopedAutomationObserver m_installed;
};

}  // namespace zan::host
