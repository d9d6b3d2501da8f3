#pragma once
// A progress bar, by its window: fx::ProgressBar(dialog.GetDlgItem(id)).SetPos(40).
// Calls on a window of another kind (or none) do nothing and answer 0.

#include "fx/ui/Window.h"

class QProgressBar;

namespace fx {

class FX_API ProgressBar {
public:
    explicit ProgressBar(Window* window) : m_window(window) {}

    void SetRange(int lower, int upper);
    void SetPos(int position);  // kept within the range
    int GetPos() const;

private:
    QProgressBar* bar() const;
    Window* m_window;
};

}  // namespace fx
