/*
 * Drives modal dialogs and message boxes from a line-based script, so a run can go on without a
 * person. Parse turns the text into a queue of msgbox, dialog and dump lines, and the window each
 * line names consumes it in order. OnMessageBox answers boxes from the head line. OnModalDialog
 * fills in, selects, clicks or dumps the matching dialog or one of its pages. When the head names
 * another window, it cancels a dialog that cannot change by itself, or waits until a per-line time
 * limit, shared with OnModalDialogBusy, cancels it. Mismatches become notes on the diagnostics
 * stream rather than stopping the run.
 */
#include "host/AutoScript.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <sstream>

#include "fx/Codepage.h"
#include "fx/Files.h"
#include "fx/ui/Button.h"
#include "fx/ui/ComboBox.h"
#include "fx/ui/Dialog.h"
#include "host/Escape.h"

namespace zan::host {

namespace {

std::string trim(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool readId(const std::string& text, int& id)
{
    // At most nine digits and no sign, so std::stoi cannot overflow an int (999999999 fits) and
    // never throws; "0012" reads as 12.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    id = std::stoi(text);
    return true;
}

const char* answerWord(int answer)
{
    switch (answer) {
    case fx::IDOK: return "OK";
    case fx::IDCANCEL: return "CANCEL";
    case fx::IDYES: return "YES";
    // IDNO and any other value read "NO"; the script only ever holds these four answers.
    default: return "NO";
    }
}

bool boxHas(unsigned style, int answer)
{
    // Box types other than OK/Cancel and Yes/No are taken to offer only an OK button.
    switch (style & fx::MB_TYPEMASK) {
    case fx::MB_OKCANCEL: return answer == fx::IDOK || answer == fx::IDCANCEL;
    case fx::MB_YESNO: return answer == fx::IDYES || answer == fx::IDNO;
    default: return answer == fx::IDOK;
    }
}

// Where a clause starts at `at`: "set N=", "select N=" (the id in `id`, the
// text after `textAt`), or "click N" closing the line.
enum class Clause { None, Set, Select, Click };

// Tries each keyword at `at`; a keyword needs a blank after it, so "setup" or a bare "set" at the
// very end is no clause. "set" never matches inside "select" because their third letters differ.
Clause clauseAt(const std::string& text, size_t at, int& id, size_t& textAt)
{
    struct Word {
        const char* word;
        Clause clause;
    };
    for (const Word w : {Word{"set", Clause::Set}, Word{"select", Clause::Select}, Word{"click", Clause::Click}}) {
        const size_t length = std::strlen(w.word);
        if (text.compare(at, length, w.word) != 0)
            continue;
        size_t p = at + length;
        if (p >= text.size() || !std::isspace(static_cast<unsigned char>(text[p])))
            continue;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        const size_t digits = p;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            ++p;
        // No digits means the keyword is plain text and the next keyword is tried; digits that
        // readId rejects (ten or more) still make a clause, but with id -1, so parseClauses
        // reports a range error instead of a syntax error.
        if (p == digits || !readId(text.substr(digits, p - digits), id)) {
            id = -1;  // a clause with a bad id
            if (p == digits)
                continue;
        }
        // A click must close the line: "click 7" matches, but "click 7 now" does not, and those
        // words then stay part of the text before them.
        if (w.clause == Clause::Click) {
            while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
                ++p;
            if (p != text.size())
                continue;
        } else if (p >= text.size() || text[p] != '=') {
            continue;
        }
        // For a click, textAt lands one past the end and is never read.
        textAt = p + 1;
        return w.clause;
    }
    return Clause::None;
}

// The clauses after "dialog <id>": each starts with its keyword; a text ends
// where the next clause begins (after a blank).
bool parseClauses(const std::string& rest, bool raw, AutoLine& line, std::string& why)
{
    // Clauses must come as sets, then at most one select, then at most one click; the click breaks
    // the loop, so any words after it have already failed clauseAt.
    enum { Sets, Selected, Clicked } stage = Sets;
    size_t at = 0;
    while (at < rest.size()) {
        int id = 0;
        size_t textAt = 0;
        const Clause clause = clauseAt(rest, at, id, textAt);
        if (clause == Clause::None || stage == Clicked) {
            why = "expected set <id>=<text>, select <id>=<text> or click <id> at \"" + rest.substr(at) + "\"";
            return false;
        }
        if (id < 0) {
            why = "control id out of range";
            return false;
        }
        if (clause == Clause::Click) {
            line.click = id;
            stage = Clicked;
            break;
        }
        // The text runs to the next blank that begins a clause.
        size_t end = textAt;
        size_t next = rest.size();
        // Splits only at a blank that is followed by a clause: in "set 5=a b set 6=c" the text of
        // 5 is "a b", while "set 5=click 3" keeps "click 3" as its text, because no blank comes
        // before that keyword.
        for (size_t p = textAt; p < rest.size(); ++p) {
            if (!std::isspace(static_cast<unsigned char>(rest[p])))
                continue;
            size_t q = p;
            while (q < rest.size() && std::isspace(static_cast<unsigned char>(rest[q])))
                ++q;
            int ignored = 0;
            size_t ignoredAt = 0;
            if (q < rest.size() && clauseAt(rest, q, ignored, ignoredAt) != Clause::None) {
                end = p;
                next = q;
                break;
            }
        }
        // No later clause was found, so the text runs to the end; rest was trimmed, so no trailing
        // blanks remain in it.
        if (next == rest.size())
            end = rest.size();
        std::string value = Unescape(rest.substr(textAt, end - textAt));
        // Unless raw, script texts are UTF-8 and are turned into CP949, the code page the windows
        // hold.
        if (!raw)
            value = fx::Utf8ToCp949(value);
        if (clause == Clause::Set) {
            if (stage != Sets) {
                why = "set comes before select and click";
                return false;
            }
            line.sets.emplace_back(id, value);
        } else {
            if (stage != Sets) {
                why = "only one select, before click";
                return false;
            }
            line.select = std::make_pair(id, value);
            stage = Selected;
        }
        at = next;
    }
    return true;
}

bool parseLine(const std::string& text, bool raw, AutoLine& line, std::string& why)
{
    std::istringstream words(text);
    std::string keyword;
    words >> keyword;
    if (keyword == "msgbox") {
        line.kind = AutoLine::Kind::MessageBox;
        std::string word, extra;
        words >> word >> extra;
        if (!extra.empty()) {
            why = "msgbox takes one word";
            return false;
        }
        // A bare msgbox leaves answer empty, and OnMessageBox then answers with the box's default
        // button.
        if (word.empty())
            return true;
        // Answers are case-insensitive: "yes" and "Yes" both give IDYES.
        const std::string w = upper(word);
        if (w == "OK")
            line.answer = fx::IDOK;
        else if (w == "CANCEL")
            line.answer = fx::IDCANCEL;
        else if (w == "YES")
            line.answer = fx::IDYES;
        else if (w == "NO")
            line.answer = fx::IDNO;
        else {
            why = "msgbox answers OK, CANCEL, YES or NO, not \"" + word + "\"";
            return false;
        }
        return true;
    }
    if (keyword == "dump") {
        line.kind = AutoLine::Kind::Dump;
        std::string id, extra;
        words >> id >> extra;
        if (!readId(id, line.templateId)) {
            why = "dump needs a template id";
            return false;
        }
        if (!extra.empty()) {
            why = "dump takes one template id";
            return false;
        }
        return true;
    }
    if (keyword == "dialog") {
        line.kind = AutoLine::Kind::Dialog;
        std::string id;
        words >> id;
        if (!readId(id, line.templateId)) {
            why = "dialog needs a template id";
            return false;
        }
        std::string rest;
        // A dialog line may have no clauses; it then only waits for that dialog and does nothing
        // to it.
        std::getline(words, rest);
        return parseClauses(trim(rest), raw, line, why);
    }
    why = "expected msgbox, dialog or dump, not \"" + keyword + "\"";
    return false;
}

// The window a line waits for, as notes name it.
std::string expected(const AutoLine& line)
{
    switch (line.kind) {
    case AutoLine::Kind::MessageBox: return "msgbox";
    case AutoLine::Kind::Dump: return "dump " + std::to_string(line.templateId);
    default: return "dialog " + std::to_string(line.templateId);
    }
}

long long monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The monotonic clock keeps the wait limit unaffected by changes to the wall clock.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string lineName(const AutoLine& line) { return "line " + std::to_string(line.lineNumber); }

}  // namespace

std::unique_ptr<AutoScript> AutoScript::Parse(std::string_view text, bool raw, std::string& error)
{
    auto script = std::make_unique<AutoScript>();
    script->m_raw = raw;
    std::istringstream lines{std::string(text)};
    std::string raw_line;
    // Numbers count every line, blank and comment lines too, so errors and notes point at the
    // file's own lines.
    for (int number = 1; std::getline(lines, raw_line); ++number) {
        const std::string line = trim(raw_line);
        // Only lines whose first non-blank character is '#' are comments.
        if (line.empty() || line[0] == '#')
            continue;
        AutoLine parsed;
        parsed.lineNumber = number;
        std::string why;
        // The first bad line rejects the whole script, so no part of it runs.
        if (!parseLine(line, raw, parsed, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return nullptr;
        }
        script->m_lines.push_back(std::move(parsed));
    }
    return script;
}

std::unique_ptr<AutoScript> AutoScript::Load(const std::string& path, bool raw, std::string& error)
{
    // A directory or a read error is reported like a missing file, never
    // taken for an empty script.
    std::optional<std::string> text = fx::ReadFile(path.c_str());
    if (!text) {
        error = "cannot read " + path;
        return nullptr;
    }
    auto script = Parse(*text, raw, error);
    if (!script)
        error = path + ": " + error;
    return script;
}

void AutoScript::note(const std::string& text) const
{
    // Notes are dropped when no diagnostics stream is set; the flush keeps them in order with
    // report lines written to stdout.
    if (m_diagnostics) {
        std::fprintf(m_diagnostics, "zanpay --auto: %s\n", text.c_str());
        std::fflush(m_diagnostics);
    }
}

std::optional<int> AutoScript::OnMessageBox(const fx::MessageBoxEvent& box)
{
    // The answer used whenever the script cannot supply one, taken from the box's style.
    const int fallback = fx::DefaultAnswer(box.style);
    if (m_lines.empty()) {
        note("script used up: message box answered with its default button");
        return fallback;
    }
    // A box the head line does not expect leaves that line in place, so a later dialog can still
    // consume it.
    if (m_lines.front().kind != AutoLine::Kind::MessageBox) {
        note(lineName(m_lines.front()) + " expects " + expected(m_lines.front()) +
             ": message box answered with its default button");
        return fallback;
    }
    const AutoLine line = m_lines.front();
    // The msgbox line is used up even when its answer is missing or the box lacks that button.
    m_lines.pop_front();
    if (!line.answer)
        return fallback;
    if (!boxHas(box.style, *line.answer)) {
        note("line " + std::to_string(line.lineNumber) + ": the message box has no " + answerWord(*line.answer) +
             " button: answered with its default button");
        return fallback;
    }
    return *line.answer;
}

void AutoScript::apply(const AutoLine& line, Dialog& dialog) const
{
    const std::string where = "line " + std::to_string(line.lineNumber) + ": dialog " + std::to_string(line.templateId);
    // Sets run first, then the select, then the click, so the click acts on the filled-in values;
    // a missing control is noted and the remaining steps still run.
    for (const auto& [id, text] : line.sets) {
        if (Window* control = dialog.GetDlgItem(id))
            control->SetWindowText(text.c_str());
        else
            note(where + " has no control " + std::to_string(id));
    }
    if (line.select) {
        Window* control = dialog.GetDlgItem(line.select->first);
        if (!control)
            note(where + " has no control " + std::to_string(line.select->first));
        else if (fx::ComboBox(control).SelectExact(line.select->second.c_str()) < 0)
            note(where + ": control " + std::to_string(line.select->first) + " has no item \"" +
                 fx::Cp949ToUtf8(line.select->second) + "\"");
    }
    if (line.click && !dialog.ClickDlgItem(*line.click))
        note(where + " has no shown and enabled control " + std::to_string(*line.click) + " to click");
}

void AutoScript::report(std::string_view tag, const std::string& cp949) const
{
    // A caller-set reporter gets the CP949 text unchanged; otherwise the line is escaped and,
    // unless raw, converted to UTF-8 for stdout.
    if (m_reporter) {
        m_reporter(tag, cp949);
        return;
    }
    const std::string line = std::string(tag) + ": " + Escape(m_raw ? cp949 : fx::Cp949ToUtf8(cp949)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void AutoScript::dump(const AutoLine& line, Dialog& dialog) const
{
    std::vector<Window*> controls = dialog.Controls();
    // The sort is stable, so controls sharing an id keep their template order. Each report reads
    // like "100 1001 ve- OK": template, control id, the visible, enabled and checked flags, then
    // the text.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Window* a, const Window* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    for (Window* control : controls) {
        std::string text = std::to_string(line.templateId) + " " + std::to_string(control->GetDlgCtrlID()) + " ";
        text += control->IsWindowVisible() ? 'v' : '-';
        text += control->IsWindowEnabled() ? 'e' : '-';
        text += fx::Button(control).GetCheck() ? 'c' : '-';
        text += ' ';
        text += control->GetWindowText().view();
        report("control", text);
    }
}

std::string AutoScript::limitText() const
{
    // 5000 gives "5 s", and 2500 gives "2500 ms".
    const long ms = m_windowLimitMs;
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

bool AutoScript::outOfTime(Dialog& dialog)
{
    const int line = m_lines.empty() ? 0 : m_lines.front().lineNumber;
    const long long now = monotonicMs();
    if (!m_waiting || m_waiting->dialog != &dialog || m_waiting->line != line) {
        m_waiting = Waiting{&dialog, line, now};
        return false;
    }
    return now - m_waiting->sinceMs >= m_windowLimitMs;
}

void AutoScript::giveUp(Dialog& dialog)
{
    const std::string name = "dialog " + std::to_string(dialog.TemplateId());
    m_waiting.reset();
    if (m_lines.empty()) {
        note("script used up: " + name + " cancelled");
    } else {
        const AutoLine& head = m_lines.front();
        std::string why;
        // When the head names this very dialog, only the busy path can arrive here, because
        // OnModalDialog would already have acted on it.
        if (head.kind == AutoLine::Kind::MessageBox)
            why = "no message box came";
        else if (head.templateId == dialog.TemplateId())
            why = name + " was not idle";
        else
            why = "dialog " + std::to_string(head.templateId) + " did not come";
        note(lineName(head) + ": " + why + " within " + limitText() + ": " + name + " cancelled");
    }
    dialog.EndDialog(fx::IDCANCEL);
}

fx::DialogAnswer AutoScript::OnModalDialog(Dialog& dialog, int)
{
    const std::string name = "dialog " + std::to_string(dialog.TemplateId());
    if (m_lines.empty()) {
        m_waiting.reset();
        note("script used up: " + name + " cancelled");
        dialog.EndDialog(fx::IDCANCEL);
        return fx::DialogAnswer::Acted;
    }
    const AutoLine& head = m_lines.front();
    if (head.kind != AutoLine::Kind::MessageBox) {
        // The head may name the dialog itself or one of its pages, which FindPage looks up by
        // template id.
        Dialog* target = head.templateId == dialog.TemplateId() ? &dialog : dialog.FindPage(head.templateId);
        if (target) {
            // Taken off before it acts: a click may show boxes that read the next lines.
            const AutoLine line = head;
            m_lines.pop_front();
            // Acting ends any wait, so the next line's limit starts fresh.
            m_waiting.reset();
            if (line.kind == AutoLine::Kind::Dump)
                dump(line, *target);
            else
                apply(line, *target);
            return fx::DialogAnswer::Acted;
        }
    }
    if (!dialog.RunsByItself()) {
        // Nothing more comes by itself: the line waits for another window.
        note(lineName(head) + " expects " + expected(head) + ": " + name + " cancelled");
        dialog.EndDialog(fx::IDCANCEL);
        return fx::DialogAnswer::Acted;
    }
    // The dialog stays open and is asked again; only the time limit ends the wait.
    if (outOfTime(dialog))
        giveUp(dialog);
    return fx::DialogAnswer::Wait;
}

void AutoScript::OnModalDialogBusy(Dialog& dialog)
{
    // Runs while the dialog is busy, so no line is consumed here; only the time limit is checked.
    if (outOfTime(dialog))
        giveUp(dialog);
}

}  // namespace zan::host
