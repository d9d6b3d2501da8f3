#pragma once
// The --auto script: one line per modal dialog or message box, taken in
// order, so that a run with windows needs nobody at the screen.
//
//   msgbox [OK|CANCEL|YES|NO]
//       answers the next message box (no word: its default button);
//   dialog <template id> [set <control id>=<text>]... [select <control id>=<text>] [click <control id>]
//       fills and clicks in the modal dialog of that template that is open
//       now or opens next. A text runs to the next " set N=", " select N="
//       or " click N" (or the end of the line) and takes zanpay's escapes
//       (\t, \n, \\, \xHH); it is UTF-8 unless --raw was given.
//
// Blank lines and lines starting with "#" are skipped. When a click leaves
// the dialog open (its input was refused with a message box), the lines
// that follow answer that box and then the same dialog again. An event the
// next line does not describe, and every event after the last line, gets a
// line on stderr: a message box takes its default button, a dialog is
// cancelled. Nothing ever waits for a person.

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fx/Automation.h"

namespace zan::host {

struct AutoLine {
    enum class Kind { MessageBox, Dialog };
    Kind kind = Kind::MessageBox;
    int lineNumber = 0;
    std::optional<int> answer;                         // msgbox: IDOK, IDCANCEL, IDYES, IDNO
    int templateId = 0;                                // dialog
    std::vector<std::pair<int, std::string>> sets;     // CP949 texts
    std::optional<std::pair<int, std::string>> select;
    std::optional<int> click;
};

class AutoScript : public fx::AutomationObserver {
public:
    // Null with `error` set ("line N: why") when a line cannot be read.
    static std::unique_ptr<AutoScript> Parse(std::string_view text, bool raw, std::string& error);
    static std::unique_ptr<AutoScript> Load(const std::string& path, bool raw, std::string& error);

    std::optional<int> OnMessageBox(const fx::MessageBoxEvent& box) override;
    fx::DialogAnswer OnModalDialog(Dialog& dialog, int round) override;

    const std::deque<AutoLine>& Remaining() const { return m_lines; }
    void SetDiagnostics(std::FILE* stream) { m_diagnostics = stream; }

private:
    void note(const std::string& text) const;
    void apply(const AutoLine& line, Dialog& dialog) const;
    std::deque<AutoLine> m_lines;
    std::FILE* m_diagnostics = stderr;
};

}  // namespace zan::host
