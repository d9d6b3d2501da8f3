#include "skin/SkinDialog.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QWidget>

namespace zan::skin {

bool SkinDialog::SetBackground(int resourceId, int mode)
{
    m_mode = mode;
    const bool loaded = m_background.LoadResource(resourceId);
    ApplyControlColors();
    if (QWidget* w = widget())
        w->update();
    return loaded;
}

void SkinDialog::ApplyControlColors()
{
    QWidget* dialog = widget();
    if (!dialog || !m_background.IsLoaded())
        return;
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A trackbar paints a groove that must stay readable over any picture.
        if (qobject_cast<QSlider*>(child))
            continue;
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) || qobject_cast<QGroupBox*>(child)) {
            child->setAutoFillBackground(false);
            child->setAttribute(Qt::WA_NoSystemBackground, true);
        }
    }
}

void SkinDialog::EraseBackground(QPainter& painter)
{
    QWidget* w = widget();
    if (!w)
        return;
    const QRect client = w->rect();
    const bool loaded = m_background.IsLoaded();
    if (!loaded || m_mode == kDrawCenter)
        painter.fillRect(client, w->palette().window());
    if (!loaded)
        return;
    const int iw = m_background.Width(), ih = m_background.Height();
    if (m_mode == kDrawStretch) {
        m_background.Draw(painter, 0, 0, client.width(), client.height());
    } else if (m_mode == kDrawCenter) {
        // Integer halves, as the platform computes them: a picture larger than
        // the client area starts left of and above its origin.
        const int x = (client.width() - iw) / 2, y = (client.height() - ih) / 2;
        m_background.DrawUnstretched(painter, QRect(x, y, iw, ih), QRect(0, 0, iw, ih));
    } else {
        for (int y = 0; y < client.height(); y += ih)
            for (int x = 0; x < client.width(); x += iw)
                m_background.DrawUnstretched(painter, QRect(x, y, iw, ih), QRect(0, 0, iw, ih));
    }
}

bool SkinDialog::OnEvent(QEvent& event)
{
    if (event.type() == QEvent::Paint) {
        QPainter painter(widget());
        EraseBackground(painter);
        return true;
    }
    if (event.type() == QEvent::ChildPolished)
        ApplyControlColors();
    return Dialog::OnEvent(event);
}

}  // namespace zan::skin
