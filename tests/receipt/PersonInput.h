#pragma once
// The keyboard and the mouse on a window, as the person would use them.

class Window;

void PressEscape(Window& window);
// The pointer comes over the window, or leaves it.
void MouseEnter(Window& window);
void MouseLeave(Window& window);
// The left button pressed and released inside the window.
void MouseClick(Window& window);
