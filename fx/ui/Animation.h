#pragma once
// An animation control, by its window: plays an animated image resource of
// the module that made the window, looping until stopped.
//     fx::Animation clip(dialog.GetDlgItem(id));
//     if (clip.Open(kClip)) clip.Play();
// The clip belongs to the control and goes with it. Calls on a window of
// another kind (or none) do nothing and answer false.

#include "fx/ui/Window.h"

class QLabel;

namespace fx {

class FX_API Animation {
public:
    explicit Animation(Window* window) : m_window(window) {}

    bool Open(int resourceId);  // replaces the clip shown; false when there is none to show
    void Play();
    void Stop();
    void Close();               // removes the clip
    bool IsPlaying() const;

private:
    QLabel* label() const;
    Window* m_window;
};

}  // namespace fx
