#pragma once
// What an editor window needs from the screen, as plain C++: the Qt view implements it, tests record it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompt.h"

namespace qdx {

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

struct Size {
    int32_t width = 0, height = 0;
};

struct Point {
    int32_t x = 0, y = 0;
};

enum class ScrollBar { horizontal, vertical };

// A scroll bar's request; for the horizontal bar "up" is left and "down" is right.
enum class ScrollCode {
    lineUp,
    lineDown,
    pageUp,
    pageDown,
    thumbPosition,
    thumbTrack,
    top,
    bottom,
    endScroll
};

// How the window's size changed.
enum class SizeKind { restored, minimized, maximized };

// The status bar's fields, left to right.
enum class StatusField { position = 0, vi, modified, count, motion, operation, buffer, time, date };

// Where painting draws: text with tab stops, and inversion of pixels for the selection.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Draws `text` with its top left at (x, y), tabs advancing to stops every `tabStop` pixels counted
    // from `tabOrigin`. Opaque text also paints its background.
    virtual void drawText(int32_t x, int32_t y, std::string_view text, int32_t tabOrigin,
                          int32_t tabStop) = 0;
    // Inverts the pixels of a rectangle.
    virtual void invert(const Rect& r) = 0;
};

class WindowPort : public Prompt {
public:
    // The client area.
    virtual Size clientSize() const = 0;
    // The window's rectangle in the coordinates of the area that holds the windows.
    virtual Rect frameRect() const = 0;
    virtual bool hasFocus() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isMaximized() const = 0;
    virtual void restoreWindow() = 0;
    virtual void setTitle(const std::string& title) = 0;

    // Asks for a repaint of part or all of the client area; painting happens later.
    virtual void invalidate(const Rect& r) = 0;
    virtual void invalidateAll() = 0;
    // Moves the client area's pixels; what is uncovered gets repainted.
    virtual void scrollPixels(int32_t dx, int32_t dy) = 0;
    // Paints what is invalid now, where the platform allows it.
    virtual void updateNow() = 0;

    virtual void createCaret(int32_t width, int32_t height) = 0;
    virtual void destroyCaret() = 0;
    virtual void setCaretPos(int32_t x, int32_t y) = 0;
    virtual void showCaret(bool visible) = 0;

    virtual void setScrollRange(ScrollBar bar, int32_t min, int32_t max) = 0;
    virtual void setScrollPos(ScrollBar bar, int32_t pos) = 0;

    // The status bar repaints one field, or the fields that describe the active window.
    virtual void repaintStatus(StatusField field) = 0;
    virtual void repaintWindowStatus() = 0;

    // A drag holds the mouse: all its input comes to this window, and a timer ticks every 100 ms.
    virtual void captureMouse(bool capture) = 0;
    virtual void setDragTimer(bool running) = 0;
    // Where the mouse pointer is now, in client coordinates.
    virtual Point pointer() const = 0;

    // The hourglass while a long operation runs.
    virtual void setBusy(bool busy) = 0;
    // The click that gave this window the focus is not also a click into the text.
    virtual void discardPendingClick() = 0;
    // The Save As dialog, starting with `initialName`; nothing when it is cancelled.
    virtual std::optional<std::string> askSaveAsPath(const std::string& initialName) = 0;
    // The regular-expression dialog, modal: `initial` in its field, all selected, and `history` in its
    // list. It shows its top-left corner at the left and top of `place` and keeps `place` its window
    // rectangle (screen coordinates) as it is shown and moved. The text confirmed; nothing when
    // cancelled.
    virtual std::optional<std::string> askSearchPattern(const std::string& initial,
                                                        const std::vector<std::string>& history,
                                                        Rect& place) = 0;
    // Shows a message once the current event is over (for failures while painting).
    virtual void postMessage(const std::string& text, const std::string& caption, Icon icon) = 0;
};

// Shows the hourglass for as long as it lives.
class BusyCursor {
public:
    explicit BusyCursor(WindowPort& port) : port_(port) { port_.setBusy(true); }
    ~BusyCursor() { port_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    WindowPort& port_;
};

}  // namespace qdx
