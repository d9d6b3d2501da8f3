#pragma once
// The Escape key pressed on a window, as the person would press it.

class Window;

void PressEscape(Window& window);
