/*
 * Implements the WindowPort of one FileEditor on a QAbstractScrollArea. Qt events reach the editor
 * through event, viewportEvent, eventFilter and the scroll bars' actions, each inside guarded.
 * Calls back from the editor become viewport updates, scrolls, a self-drawn XOR caret and
 * scroll-bar settings. Two timers run on their own: blink_ toggles the caret phase, and drag_
 * repeats dragTimer while the editor asks for it.
 */
#include "shell/editor_view.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include "editor/guard.h"
#include "shell/main_frame.h"
#include "shell/search_dialogs.h"
#include "shell/shell_state.h"
#include "shell/status_bar.h"

namespace qdx {
namespace {

// Adapts the editor's Canvas to a QPainter. Text is clipped at `right`, the viewport width. invert
// XORs white over the rectangle, so inverting the same rectangle twice restores it.
class QtCanvas : public Canvas {
public:
    QtCanvas(QPainter& p, const EditorFont& font, int32_t right) : p_(p), font_(font), right_(right) {}
    void drawText(int32_t x, int32_t y, std::string_view text, int32_t tabOrigin, int32_t tabStop) override {
        font_.draw(p_, x, y, text, tabOrigin, tabStop, right_);
    }
    void invert(const Rect& r) override {
        p_.save();
        p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // Rect edges right and bottom are exclusive, so the width is right - left.
        p_.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), Qt::white);
        p_.restore();
    }

private:
    QPainter& p_;
    const EditorFont& font_;
    int32_t right_;
};

// Maps a slider action to the editor's scroll code; any other action, such as SliderNoAction,
// becomes endScroll.
ScrollCode scrollCodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollCode::lineDown;
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollCode::lineUp;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollCode::pageDown;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollCode::pageUp;
        case QAbstractSlider::SliderToMinimum:
            return ScrollCode::top;
        case QAbstractSlider::SliderToMaximum:
            return ScrollCode::bottom;
        case QAbstractSlider::SliderMove:
            return ScrollCode::thumbTrack;
        default:
            return ScrollCode::endScroll;
    }
}

}  // namespace

EditorView::EditorView(ShellState& shell, QWidget* parent) : QAbstractScrollArea(parent), shell_(shell) {
    setFocusPolicy(Qt::StrongFocus);
    // Without an input method, typed characters arrive as key presses with text, which keyPress
    // reads.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { scrollAction(ScrollBar::vertical, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { scrollAction(ScrollBar::horizontal, action); });
    // The caret blinks at half the system's flash time, at least 100 ms: a 1000 ms flash time
    // gives 500 ms. Each tick repaints only the caret rectangle.
    blink_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretBlinkOn_ = !caretBlinkOn_;
        viewport()->update(caretRect());
    });
    drag_.setInterval(100);
    connect(&drag_, &QTimer::timeout, this, [this] { guarded(*this, [&] { editor_->dragTimer(); }); });
    // The editor is created last. editor_ is still null while FileEditor's constructor runs, so
    // callbacks such as setScrollRange must check it.
    editor_ = std::make_unique<FileEditor>(*shell_.shared, *this);
}

EditorView::~EditorView() = default;

QWidget* EditorView::mdiWindow() const {
    // Inside an MDI subwindow, title, geometry and window state belong to the subwindow; otherwise
    // they belong to the view itself.
    return qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : const_cast<EditorView*>(this);
}

Answer EditorView::message(const std::string& text, const std::string& caption, Icon icon, Buttons buttons) {
    return shell_.message(this, text, caption, icon, buttons);
}

void EditorView::beep(BeepKind kind) {
    shell_.beep(kind);
}

Size EditorView::clientSize() const {
    return Size{viewport()->width(), viewport()->height()};
}

Rect EditorView::frameRect() const {
    const QRect g = mdiWindow()->geometry();
    // QRect's right() and bottom() are inclusive, hence the +1 for exclusive edges.
    return Rect{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

bool EditorView::hasFocus() const {
    return QWidget::hasFocus();
}

bool EditorView::isMinimized() const {
    return mdiWindow()->isMinimized();
}

bool EditorView::isMaximized() const {
    return mdiWindow()->isMaximized();
}

void EditorView::restoreWindow() {
    mdiWindow()->showNormal();
}

void EditorView::setTitle(const std::string& title) {
    mdiWindow()->setWindowTitle(QString::fromStdString(title));
}

void EditorView::invalidate(const Rect& r) {
    viewport()->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void EditorView::invalidateAll() {
    viewport()->update();
}

// The client area without its margins: text is drawn and moved only there, so that no part of a line
// scrolled out of view lingers in a margin.
QRect EditorView::textArea() const {
    const QRect all = viewport()->rect();
    // Only the left and top margins are cut off.
    return all.adjusted(SharedState::leftMargin, SharedState::topMargin, 0, 0);
}

void EditorView::scrollPixels(int32_t dx, int32_t dy) {
    // The caret is XOR-drawn in paint and must not travel with the scrolled pixels, so its old
    // area is repainted.
    viewport()->update(caretRect());  // the caret is drawn by us, not part of the moved pixels' meaning
    viewport()->scroll(dx, dy, textArea());
}

QRect EditorView::caretRect() const {
    return QRect(caretPos_, caretSize_);
}

void EditorView::createCaret(int32_t width, int32_t height) {
    caretExists_ = true;
    // The caret stays hidden until showCaret(true), since caretShown_ starts false; its position
    // is kept from before.
    caretSize_ = QSize(width, height);
    caretBlinkOn_ = true;
    blink_.start();
}

void EditorView::destroyCaret() {
    // The old rectangle is repainted before the flag is cleared, so that the caret disappears from
    // the screen.
    viewport()->update(caretRect());
    caretExists_ = false;
    blink_.stop();
}

void EditorView::setCaretPos(int32_t x, int32_t y) {
    viewport()->update(caretRect());
    caretPos_ = QPoint(x, y);
    // Both the old and the new rectangle are repainted, and the blink phase is reset so that the
    // caret shows at once where it moved.
    caretBlinkOn_ = true;
    viewport()->update(caretRect());
}

void EditorView::showCaret(bool visible) {
    caretShown_ = visible;
    viewport()->update(caretRect());
}

void EditorView::setScrollRange(ScrollBar bar, int32_t min, int32_t max) {
    QScrollBar* b = bar == ScrollBar::vertical ? verticalScrollBar() : horizontalScrollBar();
    b->setRange(min, max);
    if (bar == ScrollBar::vertical) {
        // One vertical scroll unit is vScrollScale rows, so a page is visibleRows divided by it:
        // 40 rows at scale 4 gives 10. Both quotients are kept at least 1.
        b->setPageStep(std::max(1, editor_ ? editor_->visibleRows / std::max(1, editor_->vScrollScale) : 1));
    } else {
        b->setPageStep(std::max(1, editor_ ? editor_->visibleCols : 1));
    }
}

void EditorView::setScrollPos(ScrollBar bar, int32_t pos) {
    QScrollBar* b = bar == ScrollBar::vertical ? verticalScrollBar() : horizontalScrollBar();
    b->setValue(pos);
    b->setSliderPosition(pos);  // also when called while the bar reports an action
}

void EditorView::repaintStatus(StatusField field) {
    // Only the active view repaints a single field; the window fields are repainted for any view.
    if (shell_.frame && isActiveView()) shell_.frame->statusStrip()->repaintField(field);
}

void EditorView::repaintWindowStatus() {
    if (shell_.frame) shell_.frame->statusStrip()->repaintWindowFields();
}

bool EditorView::isActiveView() const {
    return shell_.frame && shell_.frame->activeEditor() == this;
}

void EditorView::setBusy(bool busy) {
    if (busy) {
        // Busy calls nest: the wait cursor is pushed on the first one and popped when the last one
        // ends. An unmatched false at depth 0 is ignored.
        if (busyDepth_++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
        QGuiApplication::restoreOverrideCursor();
    }
}

// The click that gives a window the focus reaches it in the same dispatch as the focus change, before
// the event loop runs again; a click after that is an ordinary one.
void EditorView::discardPendingClick() {
    swallowClick_ = true;
    // The zero timeout runs once the event loop regains control, so only the click in the current
    // dispatch is swallowed.
    QTimer::singleShot(0, this, [this] { swallowClick_ = false; });
}

void EditorView::setDragTimer(bool running) {
    if (running) {
        drag_.start();
    } else {
        drag_.stop();
    }
}

Point EditorView::pointer() const {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return Point{p.x(), p.y()};
}

void EditorView::postMessage(const std::string& text, const std::string& caption, Icon icon) {
    // The message is shown from the event loop rather than from inside the current handler. text
    // and caption are copied into the lambda, so the caller's strings need not outlive the call.
    QTimer::singleShot(0, this, [this, text, caption, icon] { message(text, caption, icon, Buttons::ok); });
}

std::optional<std::string> EditorView::askSaveAsPath(const std::string& initialName) {
    // The dialog asks before replacing a file and only offers folders that exist.
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), QString::fromStdString(initialName));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> EditorView::askSearchPattern(const std::string& initial,
                                                        const std::vector<std::string>& history,
                                                        Rect& place) {
    PatternDialog dialog(initial, history, place, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.pattern();
}

void EditorView::scrollAction(ScrollBar bar, int action) {
    QScrollBar* b = bar == ScrollBar::vertical ? verticalScrollBar() : horizontalScrollBar();
    const ScrollCode code = scrollCodeOf(action);
    // The slider position is read before the call, so that for thumbTrack the editor gets where
    // the user dragged.
    const int pos = b->sliderPosition();
    guarded(*this, [&] {
        if (bar == ScrollBar::vertical) {
            editor_->vScroll(code, pos);
        } else {
            editor_->hScroll(code, pos);
        }
    });
}

bool EditorView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget()) {
        if (e->type() == QEvent::Move) guarded(*this, [&] { editor_->moved(); });
        // When the shell itself is closing down, the editor is not asked. If queryClose throws,
        // mayClose stays false and the window stays open.
        if (e->type() == QEvent::Close && !shell_.closingDown) {
            bool mayClose = false;
            guarded(*this, [&] { mayClose = editor_->queryClose(); });
            if (!mayClose) {
                e->ignore();
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

bool EditorView::event(QEvent* e) {
    // Only key presses are consumed here. Focus events are forwarded to the editor and then still
    // passed to the base class.
    bool handled = false;
    guarded(*this, [&] {
        switch (e->type()) {
            case QEvent::KeyPress:
                keyPress(static_cast<QKeyEvent*>(e));
                handled = true;
                break;
            case QEvent::FocusIn:
                editor_->focusIn();
                break;
            case QEvent::FocusOut:
                editor_->focusOut();
                break;
            default:
                break;
        }
    });
    if (handled) return true;
    return QAbstractScrollArea::event(e);
}

bool EditorView::viewportEvent(QEvent* e) {
    // Every listed case counts as handled and skips the base class; the default case clears the
    // flag.
    bool handled = true;
    guarded(*this, [&] {
        switch (e->type()) {
            case QEvent::Paint:
                paint(static_cast<QPaintEvent*>(e));
                break;
            case QEvent::Resize: {
                const QSize s = viewport()->size();
                const QWidget* w = mdiWindow();
                const SizeKind kind = w->isMinimized()   ? SizeKind::minimized
                                      : w->isMaximized() ? SizeKind::maximized
                                                         : SizeKind::restored;
                editor_->resize(kind, s.width(), s.height());
                break;
            }
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                // The swallowed click is consumed whatever its button.
                if (swallowClick_) {
                    swallowClick_ = false;  // the click that activated the window
                } else if (m->button() == Qt::LeftButton) {
                    editor_->mouseDown(m->position().toPoint().x(), m->position().toPoint().y());
                } else if (m->button() == Qt::MiddleButton) {
                    editor_->pasteSelectionAt(m->position().toPoint().x(), m->position().toPoint().y());
                } else if (m->button() == Qt::RightButton) {
                    // A right click during a left-button drag goes to the editor; otherwise it
                    // opens the frame's context menu, if there is a frame.
                    if ((m->buttons() & Qt::LeftButton) && editor_->dragging) {
                        editor_->rightDown(true);
                    } else if (shell_.frame) {
                        shell_.frame->contextMenu()->popup(m->globalPosition().toPoint());
                    }
                }
                break;
            }
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                editor_->mouseMove(m->position().toPoint().x(), m->position().toPoint().y(),
                                   m->buttons() & Qt::LeftButton);
                break;
            }
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() == Qt::LeftButton)
                    editor_->mouseUp(m->position().toPoint().x(), m->position().toPoint().y());
                break;
            }
            case QEvent::MouseButtonDblClick: {
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() == Qt::LeftButton) {
                    editor_->doubleClick(m->position().toPoint().x(), m->position().toPoint().y());
                }
                break;
            }
            case QEvent::Wheel: {
                auto* w = static_cast<QWheelEvent*>(e);
                // A notch of 120 gives 3 steps. Positive y, the wheel turned away from the user,
                // scrolls up: -120 gives three lineDown calls. A delta under 40 amounts to 0
                // steps.
                const int steps = w->angleDelta().y() / 40;  // three lines a notch
                for (int i = 0; i < std::abs(steps); ++i) {
                    editor_->vScroll(steps < 0 ? ScrollCode::lineDown : ScrollCode::lineUp, 0);
                }
                break;
            }
            default:
                handled = false;
        }
    });
    return handled || QAbstractScrollArea::viewportEvent(e);
}

void EditorView::paint(QPaintEvent* e) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const QRect r = e->rect();
    // The painted rectangle is passed with exclusive edges. Clipping to textArea keeps the margins
    // free of text.
    QtCanvas canvas(p, *shell_.editorFont, viewport()->width());
    p.setClipRect(textArea(), Qt::IntersectClip);
    editor_->paint(canvas, Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    p.setClipping(false);
    // The caret is drawn after clipping is lifted. It is drawn only while it exists, is shown, is
    // in its on phase and the view has focus.
    if (caretExists_ && caretShown_ && caretBlinkOn_ && QWidget::hasFocus()) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(caretRect(), Qt::white);
    }
}

void EditorView::keyPress(QKeyEvent* e) {
    const Qt::KeyboardModifiers qm = e->modifiers();
    // Alt combinations are not passed to the editor at all.
    if (qm & Qt::AltModifier) return;  // Alt goes to the menus
    Modifiers mods = noModifier;
    if (qm & Qt::ShiftModifier) mods |= shift;
    if (qm & Qt::ControlModifier) mods |= control;
    const bool keypad = qm & Qt::KeypadModifier;
    Key key = Key::other;
    int ch = -1;  // the character the key types, if any
    switch (e->key()) {
        case Qt::Key_PageUp:
            key = Key::pageUp;
            break;
        case Qt::Key_PageDown:
            key = Key::pageDown;
            break;
        case Qt::Key_End:
            key = Key::end;
            break;
        case Qt::Key_Home:
            key = Key::home;
            break;
        case Qt::Key_Left:
            key = Key::left;
            break;
        case Qt::Key_Up:
            key = Key::up;
            break;
        case Qt::Key_Right:
            key = Key::right;
            break;
        case Qt::Key_Down:
            key = Key::down;
            break;
        case Qt::Key_Insert:
            key = Key::insert;
            break;
        case Qt::Key_Delete:
            key = Key::del;
            break;
        case Qt::Key_Escape:
            key = Key::escape;
            ch = 27;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = Key::enter;
            ch = 13;
            break;
        case Qt::Key_Backspace:
            key = Key::backspace;
            ch = 8;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            key = Key::tab;
            // Ctrl+Tab is a key for the editor but types no character.
            ch = (mods & control) ? -1 : 9;
            break;
        case Qt::Key_Asterisk:
            key = keypad ? Key::keypadMultiply : Key::other;
            break;
        case Qt::Key_Plus:
            key = keypad ? Key::keypadPlus : Key::other;
            break;
        case Qt::Key_Minus:
            key = keypad ? Key::keypadMinus : Key::other;
            break;
        default:
            break;
    }
    // Navigation keys, Insert and Delete type nothing. Ctrl+letter gives its control code, so
    // Ctrl+C gives 'C'-'A'+1 = 3. Otherwise the event's text is used when it is a single
    // character, and one above 0xFF becomes 0x80. Keypad and other keys also reach the text
    // branch.
    if (ch < 0 && key != Key::insert && key != Key::del && !(key >= Key::pageUp && key <= Key::down)) {
        if ((mods & control) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
            ch = e->key() - Qt::Key_A + 1;
        } else if ((mods & control) && e->key() == Qt::Key_BracketLeft) {
            ch = 27;
        } else {
            const QString t = e->text();
            if (t.size() == 1) ch = t.at(0).unicode() <= 0xFF ? t.at(0).unicode() : 0x80;
        }
    }
    // keyDown sees every key first; a true result suppresses the character.
    const bool discard = editor_->keyDown(key, mods);
    if (ch >= 0 && !discard) editor_->charTyped(static_cast<unsigned char>(ch));
}

}  // namespace qdx
