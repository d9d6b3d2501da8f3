#include "fx/ui/Animation.h"

#include <QBuffer>
#include <QLabel>
#include <QMovie>

#include "fx/Resources.h"

namespace fx {

QLabel* Animation::label() const
{
    if (!m_window || m_window->Kind() != ControlKind::Animation)
        return nullptr;
    return qobject_cast<QLabel*>(m_window->widget());
}

bool Animation::Open(int resourceId)
{
    QLabel* view = label();
    if (!view)
        return false;
    Close();
    const ResourceBlob* blob = FindResourceIn(m_window->Module(), resourceId, ResourceKind::Animation);
    if (!blob || !blob->data || blob->size == 0)
        return false;
    // A copy: the clip must not point into a library that may be released.
    // The label owns the clip, so it goes with the control.
    auto* movie = new QMovie(view);
    auto* buffer = new QBuffer(movie);
    buffer->setData(reinterpret_cast<const char*>(blob->data), static_cast<qsizetype>(blob->size));
    buffer->open(QIODevice::ReadOnly);
    movie->setDevice(buffer);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    // An endless loop whatever the clip itself says.
    QObject::connect(movie, &QMovie::finished, movie, &QMovie::start);
    view->setMovie(movie);
    movie->jumpToFrame(0);
    return true;
}

void Animation::Play()
{
    if (QLabel* view = label(); view && view->movie())
        view->movie()->start();
}

void Animation::Stop()
{
    if (QLabel* view = label(); view && view->movie())
        view->movie()->stop();
}

void Animation::Close()
{
    QLabel* view = label();
    if (!view)
        return;
    if (QMovie* movie = view->movie()) {
        view->setMovie(nullptr);
        delete movie;
    }
}

bool Animation::IsPlaying() const
{
    QLabel* view = label();
    return view && view->movie() && view->movie()->state() == QMovie::Running;
}

}  // namespace fx
