#pragma once
// The strip along the bottom of the frame: the active window's caret position, vi state, modified mark,
// count, pending key and operator and current buffer, and the time and date. It keeps none of these
// values: every paint reads them from the active window, and the windows ask for single fields to be
// repainted when a value changes.

#include <QFont>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "editor/window_port.h"

namespace qdx {

class FileEditor;
class SharedState;

class StatusBar : public QWidget {
    Q_OBJECT
public:
    // `activeEditor` gives the window the fields describe, or null when there is none.
    using ActiveEditor = std::function<const FileEditor*()>;

    StatusBar(const SharedState& shared, ActiveEditor activeEditor, QWidget* parent = nullptr);

    // The bar's height: the text's height and the room for the sunken fields.
    int barHeight() const { return textHeight_ + 10; }
    // A field's box in the bar's coordinates, right and bottom exclusive. Its sunken frame is drawn on
    // the left and top edges and on the right and bottom ones just outside.
    Rect fieldRect(StatusField f) const { return fields_[static_cast<size_t>(f)]; }
    // What a repaint of the field invalidates: the box without its left and top frame lines.
    QRect repaintRect(StatusField f) const;
    const QFont& textFont() const { return font_; }

    // Repaints one field, or the fields that describe the active window (all but time and date).
    void repaintField(StatusField f);
    void repaintWindowFields();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void layoutFields();
    QColor grayedColor() const;

    const SharedState& shared_;
    ActiveEditor activeEditor_;
    QFont font_;
    int textHeight_ = 0;
    int avgCharWidth_ = 0;
    std::array<Rect, 9> fields_;
    QTimer clock_;
};

}  // namespace qdx
