#pragma once
// A looping animated GIF (what the progress window's animation control
// plays), written from indexed frames that share one colour table.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace zan::resgen {

// Every frame is Format_Indexed8 with the same size and colour table;
// `transparentIndex` (or -1) marks see-through pixels.
QByteArray EncodeLoopingGif(const QList<QImage>& frames, int delayCentiseconds, int transparentIndex);

}  // namespace zan::resgen
