#pragma once
// The Qt window of one open file: a scroll area whose viewport shows a FileEditor. It carries Qt's
// events to the editor's handlers, inside the editor's exception guard, and does on screen what the
// editor asks of its WindowPort.

#include <QAbstractScrollArea>
#include <QTimer>
#include <memory>

#include "editor/file_editor.h"

namespace qdx {

struct ShellState;

class EditorView : public QAbstractScrollArea, public WindowPort {
    Q_OBJECT
public:
    explicit EditorView(ShellState& shell, QWidget* parent = nullptr);
    ~EditorView() override;

    FileEditor& editor() { return *editor_; }

    // WindowPort
    Answer message(const std::string& text, const std::string& caption, Icon icon, Buttons buttons) override;
    void beep(BeepKind kind) override;
    Size clientSize() const override;
    Rect frameRect() const override;
    bool hasFocus() const override;
    bool isMinimized() const override;
    bool isMaximized() const override;
    void restoreWindow() override;
    void setTitle(const std::string& title) override;
    void invalidate(const Rect& r) override;
    void invalidateAll() override;
    void scrollPixels(int32_t dx, int32_t dy) override;
    void updateNow() override {}
    void createCaret(int32_t width, int32_t height) override;
    void destroyCaret() override;
    void setCaretPos(int32_t x, int32_t y) override;
    void showCaret(bool visible) override;
    void setScrollRange(ScrollBar bar, int32_t min, int32_t max) override;
    void setScrollPos(ScrollBar bar, int32_t pos) override;
    void repaintStatus(StatusField field) override;
    void repaintWindowStatus() override;
    void setBusy(bool busy) override;
    void discardPendingClick() override;
    void captureMouse(bool) override {}
    void setDragTimer(bool running) override;
    Point pointer() const override;
    void postMessage(const std::string& text, const std::string& caption, Icon icon) override;
    std::optional<std::string> askSaveAsPath(const std::string& initialName) override;
    std::optional<std::string> askSearchPattern(const std::string& initial,
                                                const std::vector<std::string>& history,
                                                Rect& place) override;

    bool eventFilter(QObject* watched, QEvent* e) override;

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int, int) override {}

private:
    void keyPress(class QKeyEvent* e);
    void paint(class QPaintEvent* e);
    void scrollAction(ScrollBar bar, int action);
    QWidget* mdiWindow() const;
    QRect caretRect() const;
    QRect textArea() const;
    // The status bar shows the active window; the others' changes need no repaint.
    bool isActiveView() const;

    ShellState& shell_;
    std::unique_ptr<FileEditor> editor_;
    bool caretExists_ = false, caretShown_ = false, caretBlinkOn_ = true;
    QSize caretSize_;
    QPoint caretPos_;
    QTimer blink_, drag_;
    bool swallowClick_ = false;
    int busyDepth_ = 0;
};

}  // namespace qdx
