/*
 * Drives a QProgressBar through a Window. Each call looks the bar up again, so a missing window or
 * widget, or a control of another kind, turns every call into a no-op.
 */
#include "fx/ui/ProgressBar.h"

#include <QProgressBar>

#include <algorithm>

namespace fx {

QProgressBar* ProgressBar::bar() const { return m_window ? qobject_cast<QProgressBar*>(m_window->widget()) : nullptr; }

void ProgressBar::SetRange(int lower, int upper)
{
    if (QProgressBar* b = bar())
        b->setRange(lower, upper);
}

void ProgressBar::SetPos(int position)
{
    if (QProgressBar* b = bar())
        b->setValue(std::clamp(position, b->minimum(), b->maximum()));
}

int ProgressBar::GetPos() const
{
    QProgressBar* b = bar();
    return b ? b->value() : 0;
}

}  // namespace fx
