#pragma once
// The --auto script: one line per modal dialog, page or message box, taken
// in order, so that a run with windows needs nobody at the screen.
//
//   msgbox [OK|CANCEL|YES|NO]
//       answers the next message box (no word: its default button);
//   dialog <template id> [set <control id>=<text>]... [select <control id>=<text>] [click <control id>]
//       fills and clicks in the modal dialog of that template, or in the
//       page of that template shown inside the modal dialog (a method
//       module's page in the payment window's host area). A text runs to the
//       next " set N=", " select N=" or " click N" (or the end of the line)
//       and takes zanpay's escapes (\t, \n, \\, \xHH); it is UTF-8 unless
//       --raw was given. The click is a person's: press and release on the
//       control, which the dialog may refuse or swallow;
//   dump <template id>
//       prints one line per control of that dialog or page, in id order:
//       "control: <template id> <control id> <flags> <text>", the flags
//       v or - (shown), e or - (enabled), c or - (checked), the text the
//       control's window text, escaped as every report line.
//
// A dialog or dump line applies once its window is shown and idle
// (Dialog::IsIdle: a dialog that starts itself has finished starting, and
// no message posted to a window is waiting). Blank lines and lines starting
// with "#" are skipped. When a click leaves the dialog open (its input was
// refused with a message box), the lines that follow answer that box and
// then the same dialog again.
//
// An event the next line does not describe, and every event after the last
// line, gets a line on stderr: a message box takes its default button, a
// dialog is cancelled. A dialog that runs by itself (Dialog::RunsByItself,
// the payment window) is given time: a line for another window waits until
// that window comes, and only when it has not come within the window limit
// (10 s) is the dialog cancelled; a used-up script cancels it at an idle
// point, so that a payment that ends by itself ends with no line at all.
// Nothing ever waits for a person.

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fx/Automation.h"

// The --auto part of every subcommand's --help that takes it.
#define ZANPAY_AUTO_HELP                                                                      \
    "\n"                                                                                      \
    "--auto FILE answers the windows shown during the run, one line each, in order:\n"        \
    "  msgbox [OK|CANCEL|YES|NO]\n"                                                           \
    "      the next message box (no word: its default button);\n"                             \
    "  dialog <id> [set <ctl>=<text>]... [select <ctl>=<text>] [click <ctl>]\n"               \
    "      fills and presses controls of the modal dialog of template <id>, or of\n"          \
    "      the page of template <id> shown inside it (a payment module's page in\n"           \
    "      the payment window 129); a click is a person's, which the window may\n"            \
    "      refuse or ignore; texts take \\t \\n \\\\ \\xHH;\n"                              \
    "  dump <id>\n"                                                                            \
    "      prints 'control: <id> <ctl> <flags> <text>' for each control of that\n"            \
    "      dialog or page in id order, flags v or - (shown), e or - (enabled),\n"             \
    "      c or - (checked).\n"                                                                \
    "Each modal dialog and each page prints 'dialog: <id>' when it is shown. A line\n"        \
    "applies once its window is shown and idle: started, every load, download and\n"         \
    "box the last line started ended, nothing posted to it waiting. The payment\n"           \
    "window waits up to 10 s for the window of the next line, then it is cancelled\n"        \
    "with a line on stderr. A box or dialog the next line does not describe, and\n"         \
    "every one after the last line, gets a line on stderr: a box takes its default\n"       \
    "button, a dialog is cancelled (the payment window at its next idle point, so\n"        \
    "that a payment that ends by itself ends without one). Blank lines and lines\n"          \
    "starting with '#' are skipped.\n"                                                        \
    "example --auto FILE:\n"                                                                  \
    "  dump 129\n"                                                                            \
    "  dialog 129 click 1000\n"

namespace zan::host {

struct AutoLine {
    enum class Kind { MessageBox, Dialog, Dump };
    Kind kind = Kind::MessageBox;
    int lineNumber = 0;
    std::optional<int> answer;                         // msgbox: IDOK, IDCANCEL, IDYES, IDNO
    int templateId = 0;                                // dialog, dump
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
    void OnModalDialogBusy(Dialog& dialog) override;

    const std::deque<AutoLine>& Remaining() const { return m_lines; }
    void SetDiagnostics(std::FILE* stream) { m_diagnostics = stream; }
    // Where "control: ..." lines go: `tag` and a CP949 text to convert and
    // escape (the host's Automation::Report). Without one they are written
    // to standard output, converted as the script's texts are.
    using Reporter = std::function<void(std::string_view tag, std::string_view cp949)>;
    void SetReporter(Reporter reporter) { m_reporter = std::move(reporter); }

    // How long a dialog that runs by itself is given for the window of the
    // next line to come (and to become idle). 10 s; tests make it shorter.
    // (<chrono> cannot be compiled under this tree's execution character set.)
    static constexpr long kDefaultWindowLimitMs = 10000;
    void SetWindowLimitMs(long limit) { m_windowLimitMs = limit; }

private:
    void note(const std::string& text) const;
    void report(std::string_view tag, const std::string& cp949) const;
    void apply(const AutoLine& line, Dialog& dialog) const;
    void dump(const AutoLine& line, Dialog& dialog) const;
    // True when the time for the head line (or, with none left, for the
    // dialog to become idle) is up; starts counting on first ask.
    bool outOfTime(Dialog& dialog);
    std::string limitText() const;
    void giveUp(Dialog& dialog);
    std::deque<AutoLine> m_lines;
    std::FILE* m_diagnostics = stderr;
    bool m_raw = false;
    Reporter m_reporter;
    long m_windowLimitMs = kDefaultWindowLimitMs;
    // The wait that is running: for which line (0: none left) in which dialog, since when.
    struct Waiting {
        const Dialog* dialog = nullptr;
        int line = -1;
        long long sinceMs = 0;  // monotonic clock
    };
    std::optional<Waiting> m_waiting;
};

}  // namespace zan::host
