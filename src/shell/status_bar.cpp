#include "shell/status_bar.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "editor/file_editor.h"
#include "editor/status_texts.h"

namespace qdx {
namespace {

// The text whose width sets each field's width; null for the fields that are 15 characters wide.
constexpr const char* sampleText[9] = {"0000000.0000", "VI",     "M",     "Count: 000000", nullptr,
                                       nullptr,        "Buf: W", "00:00", "00/00"};

constexpr int clockInterval = 15000;

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    return now;
}

}  // namespace

StatusBar::StatusBar(const SharedState& shared, ActiveEditor activeEditor, QWidget* parent)
    : QWidget(parent),
      shared_(shared),
      activeEditor_(std::move(activeEditor)),
      font_(QFontDatabase::systemFont(QFontDatabase::GeneralFont)),
      clock_(this) {
    const QFontMetrics fm(font_);
    textHeight_ = fm.height();
    avgCharWidth_ = fm.averageCharWidth();
    layoutFields();
    setFont(font_);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedHeight(barHeight());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&clock_, &QTimer::timeout, this, [this] {
        repaintField(StatusField::time);
        repaintField(StatusField::date);
    });
    clock_.start(clockInterval);
}

void StatusBar::layoutFields() {
    const QFontMetrics fm(font_);
    int left = 7;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int width = sampleText[i] ? avgCharWidth_ + fm.horizontalAdvance(QLatin1String(sampleText[i]))
                                        : 15 * avgCharWidth_;
        fields_[i] = Rect{left, 2, left + width, textHeight_ + 5};
        left = fields_[i].right + 3;
    }
}

QSize StatusBar::sizeHint() const {
    return QSize(fields_.back().right + 1 + 7, barHeight());
}

QSize StatusBar::minimumSizeHint() const {
    return QSize(0, barHeight());
}

QRect StatusBar::repaintRect(StatusField f) const {
    const Rect r = fieldRect(f);
    return QRect(r.left + 1, r.top + 1, r.right - r.left - 1, r.bottom - r.top - 1);
}

void StatusBar::repaintField(StatusField f) {
    update(repaintRect(f));
}

void StatusBar::repaintWindowFields() {
    for (StatusField f : {StatusField::position, StatusField::vi, StatusField::modified, StatusField::count,
                          StatusField::motion, StatusField::operation, StatusField::buffer})
        repaintField(f);
}

QColor StatusBar::grayedColor() const {
    const QPalette& pal = palette();
    const QColor normal = pal.color(QPalette::ButtonText);
    const QColor disabled = pal.color(QPalette::Disabled, QPalette::ButtonText);
    if (std::abs(qGray(disabled.rgb()) - qGray(normal.rgb())) >= 48) return disabled;
    // Styles whose disabled text looks like normal text: half way to the background.
    const QColor back = pal.color(QPalette::Button);
    return QColor((normal.red() + back.red()) / 2, (normal.green() + back.green()) / 2,
                  (normal.blue() + back.blue()) / 2);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    // The only border line of the bar that shows: the one along its top.
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(0, 0, width() - 1, 0);

    const StatusTexts texts =
        statusTexts(activeEditor_ ? activeEditor_() : nullptr, shared_.currentBuffer, localNow());
    const QColor normal = pal.color(QPalette::ButtonText), grayed = grayedColor();
    p.setFont(font_);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const auto f = static_cast<StatusField>(i);
        const int left = fields_[i].left, top = fields_[i].top, right = fields_[i].right,
                  bottom = fields_[i].bottom;
        p.save();
        // A text too long for its field (a count of many digits) is cut off rather than drawn over the
        // next field, which would not be repainted when this one shrinks.
        p.setClipRect(repaintRect(f));
        p.setPen(texts[i].grayed ? grayed : normal);
        p.drawText(QRect(left + 2, top + 2, right - left, textHeight_), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromLatin1(texts[i].text.data(), static_cast<int>(texts[i].text.size())));
        p.restore();

        // Sunken: shadow up the left edge and along the top, light down the right edge and along the
        // bottom, each line stopping short of its end point.
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(left, bottom, left, top + 1);
        p.drawLine(left, top, right - 1, top);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(right, top, right, bottom - 1);
        p.drawLine(right, bottom, left + 1, bottom);
    }
}

}  // namespace qdx
