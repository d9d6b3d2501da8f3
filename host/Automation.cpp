/*
 * Reports each message box and each shown dialog as one escaped line on m_out, then hands the
 * event to the optional script first. A message box falls back to its style's default button when
 * the script gives no answer, and a modal dialog is NotHandled when there is no script. Render
 * converts before escaping, so escapes apply to the output bytes.
 */
#include "host/Automation.h"

#include "fx/Codepage.h"
#include "fx/ui/Dialog.h"
#include "host/Escape.h"

namespace zan::host {

// Members are built in declaration order, so m_installed, declared last, registers this object
// only after m_raw, m_out and m_script are set.
Automation::Automation(bool raw, std::FILE* out)
    : m_raw(raw), m_out(out), m_installed(this)
{
}

Automation::~Automation() = default;

std::string Automation::Render(std::string_view cp949) const
{
    // Raw output keeps the CP949 bytes as they are; otherwise they become UTF-8 first, and then a
    // TAB in the text becomes the two characters "\t".
    return Escape(m_raw ? std::string(cp949) : fx::Cp949ToUtf8(cp949));
}

void Automation::Report(std::string_view tag, std::string_view text, const std::string_view* detail)
{
    std::string line(tag);
    line += ": ";
    line += Render(text);
    if (detail) {
        line += '\t';
        line += Render(*detail);
    }
    line += '\n';
    // Flushed line by line so that each report is already out before the event is answered.
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fflush(m_out);
}

std::optional<int> Automation::OnMessageBox(const fx::MessageBoxEvent& box)
{
    std::string_view caption = box.caption.view();
    // The caption is passed as the detail only when the box has its own; the local view keeps that
    // pointer valid for the call.
    Report("msgbox", box.text.view(), box.hasOwnCaption ? &caption : nullptr);
    if (m_script)
        if (auto answer = m_script->OnMessageBox(box))
            return answer;
    return fx::DefaultAnswer(box.style);
}

void Automation::OnDialogShown(Dialog& dialog)
{
    Report("dialog", std::to_string(dialog.TemplateId()));
    if (m_script)
        m_script->OnDialogShown(dialog);
}

fx::DialogAnswer Automation::OnModalDialog(Dialog& dialog, int round)
{
    return m_script ? m_script->OnModalDialog(dialog, round) : fx::DialogAnswer::NotHandled;
}

void Automation::OnModalDialogBusy(Dialog& dialog)
{
    if (m_script)
        m_script->OnModalDialogBusy(dialog);
}

}  // namespace zan::host
