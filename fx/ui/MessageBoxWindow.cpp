// The message box as the window layer shows it, for the runtime core's
// fx::MessageBox once no observer has answered.
#include "fx/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <string>

#include "fx/Automation.h"
#include "fx/Codepage.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "fx/ui/Window.h"

namespace fx {

namespace {

QString qt(const CString& text) { return QString::fromStdString(Cp949ToUtf8(text.view())); }

// A box without a caption of its own carries the name of the library that
// shows it, as the framework's application title did.
QString applicationCaption()
{
    std::string name = "ZANvel";
    if (const ModuleResources* module = CurrentModule(); module && module->name && *module->name) {
        name = module->name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
            name.resize(name.size() - 4);
    }
    return QString::fromStdString(name);
}

int showBox(const MessageBoxEvent& box)
{
    QWidget* parent = nullptr;
    if (box.owner && box.owner->widget())
        parent = box.owner->widget()->window();
    QMessageBox dialog(parent);
    dialog.setWindowTitle(box.hasOwnCaption ? qt(box.caption) : applicationCaption());
    dialog.setText(qt(box.text));
    switch (box.style & MB_ICONMASK) {
    case MB_ICONSTOP: dialog.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: dialog.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: dialog.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: dialog.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    switch (box.style & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    const int defaultAnswer = DefaultAnswer(box.style);
    for (const Choice& c : choices) {
        QPushButton* button = dialog.addButton(c.button);
        if (c.answer == defaultAnswer)
            dialog.setDefaultButton(button);
    }
    dialog.exec();
    const QMessageBox::StandardButton pressed = dialog.standardButton(dialog.clickedButton());
    for (const Choice& c : choices)
        if (c.button == pressed)
            return c.answer;
    // Closed without a button: what Escape means for this set.
    return (box.style & MB_TYPEMASK) == MB_OKCANCEL ? IDCANCEL : defaultAnswer;
}

}  // namespace

}  // namespace fx

// Shows the box when a display exists; headless, answers its default button
// with a line on stderr, so that nothing ever waits for a person not there.
extern "C" FX_API int ZanfxuiPresentMessageBox(const fx::MessageBoxEvent* box)
{
    using namespace fx;
    if (!IsHeadless())
        return showBox(*box);
    std::string text = Cp949ToUtf8(box->text.view());
    std::fprintf(stderr, "message box (answered with its default button): %s\n", text.c_str());
    return DefaultAnswer(box->style);
}
