#pragma once
// The banner's browser view, by its window:
//     fx::BrowserView(dialog.GetDlgItem(id)).Navigate(url);
// A light view of one page fetched with an HTTP GET; it runs no scripts and
// fetches nothing else the page names. Calls on a window of another kind (or
// none) do nothing.

#include "fx/ui/Window.h"

namespace fx {

class FX_API BrowserView {
public:
    explicit BrowserView(Window* window) : m_window(window) {}

    // Shows the page at url ("about:blank" and "" are empty); the window's
    // text becomes the url.
    void Navigate(const char* url);

private:
    Window* m_window;
};

}  // namespace fx
