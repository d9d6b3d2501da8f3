#pragma once
// An image button drawn by itself: an "in" image (pressed, checked, or a push
// button under the mouse) and an "out" image, each shown through a mask made
// from its transparent colour; flat with hover tracking by default;
// optionally a check box, an auto-repeating button or a link.
//
// Attach it to a button of a dialog made from a template; from then on the
// dialog's GetDlgItem(id) answers this object.

#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "fx/ui/Window.h"

class QAbstractButton;
class QPainter;

namespace zan::skin {

// Image alignment against the text.
constexpr int kAlignHorizontal = 0;       // image left of the text, 3-pixel margin
constexpr int kAlignVertical = 1;         // image above the text
constexpr int kAlignHorizontalRight = 2;  // image right of the text

// Colour slots.
constexpr int kColorBackgroundIn = 0;   // background while the mouse is over
constexpr int kColorForegroundIn = 1;   // text while the mouse is over
constexpr int kColorBackgroundOut = 2;  // background otherwise
constexpr int kColorForegroundOut = 3;  // text otherwise
constexpr int kColorSlots = 4;

// Answers of SetImages and SetColor.
constexpr int kOk = 0;
constexpr int kInvalidResource = 1;  // an image that cannot be loaded or measured
constexpr int kFailedMask = 2;
constexpr int kInvalidIndex = 3;

class SkinButton : public Window {
public:
    SkinButton();
    ~SkinButton() override;

    // Takes over button `id` of `parent`. Its template style decides the rest:
    // the default-push type makes it the default button, the check-box types
    // (check box or automatic check box, or a check-box control) make it a
    // check box. Any other type, owner-drawn included, is a push button.
    bool Attach(int id, Window* parent);

    // Bitmaps of the current library; an id of 0 leaves that image out.
    int SetImages(int inId, fx::COLORREF inTransparent, int outId = 0, fx::COLORREF outTransparent = 0);
    int SetColor(int slot, fx::COLORREF color, bool redraw = true);
    fx::COLORREF GetColor(int slot) const;
    void SetAlign(int align, bool redraw = true);
    void SetFlat(bool flat, bool redraw = true);
    // Frame and fill: the background colour and the flat border. Off, the
    // button shows only its image over whatever lies under it.
    void SetDrawBorder(bool on, bool redraw = true);
    // Draws the parent's own pixels under the button as its background
    // (copied once, dropped when the system colours change).
    void SetDrawTransparent(bool on, bool redraw = true);
    // Only in check-box mode.
    void SetCheck(int state, bool redraw = true);
    int GetCheck() const;
    void SetTooltipText(const char* text, bool activate = true);
    void SetCursor(int resourceId);
    void SetAutoRepeat(bool on, unsigned periodMs = 100);
    void SetUrl(const char* url);

    bool IsCheckBox() const { return m_checkBox; }
    bool IsDefault() const { return m_default; }
    bool IsMouseOver() const { return m_mouseOver; }
    bool IsFlat() const { return m_flat; }
    const std::string& Url() const { return m_url; }

    enum class Shown { None, In, Out };
    // The image the button draws in its present state.
    Shown ShownImage() const;

    // How links are opened; by default the desktop's opener (xdg-open).
    // Answers whether the opener was started.
    using UrlOpener = std::function<bool(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);

    bool OnEvent(QEvent& event) override;

private:
    struct Picture {
        QImage image;  // with the transparent colour's pixels see-through
        QImage mask;   // one bit a pixel: set where the image shows
        int width = 0, height = 0;
    };
    static int LoadPicture(int id, fx::COLORREF transparent, Picture* out);

    QAbstractButton* button() const;
    bool IsPressed() const;
    void Paint();
    void DrawPicture(QPainter& painter, const Picture& picture, const QRect& client, bool pressed);
    void SetMouseOver(bool over);
    void Clicked();
    void Redraw(bool redraw);

    Picture m_in, m_out;
    fx::COLORREF m_colors[kColorSlots];
    int m_align = kAlignHorizontal;
    bool m_flat = true;
    bool m_drawBorder = true;
    bool m_transparent = false;
    bool m_checkBox = false;
    bool m_default = false;
    bool m_mouseOver = false;
    bool m_checkAtPress = false;
    bool m_autoRepeat = false;
    unsigned m_repeatPeriod = 100;
    std::string m_url;
    std::string m_tooltip;
    // The copied background and the links to the button's signals.
    struct Links;
    std::unique_ptr<Links> m_links;
};

}  // namespace zan::skin
