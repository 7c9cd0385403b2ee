/*
 * Shows message boxes and beeps for the shell, unless the hooks answerMessages or beeps are set,
 * in which case those are called instead. makeMessageBox builds a plain-text QMessageBox and, for
 * a long caption or one with a slash, repeats the caption in the body where it can be selected.
 * message maps Buttons to Qt's standard buttons, runs the box modally and maps the clicked button
 * back to an Answer. When no button was clicked, it falls back to the answer that changes nothing.
 */
#include "shell/shell_state.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace qdx {
namespace {

// Warning and exclamation share Qt's Warning icon; none gives no icon.
QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::error:
            return QMessageBox::Critical;
        case Icon::warning:
        case Icon::exclamation:
            return QMessageBox::Warning;
        case Icon::information:
            return QMessageBox::Information;
        case Icon::question:
            return QMessageBox::Question;
        case Icon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const std::string& text,
                                            const std::string& caption, Icon icon,
                                            QMessageBox::StandardButtons buttons) {
    const QString title = QString::fromStdString(caption);
    auto box =
        std::make_unique<QMessageBox>(qtIcon(icon), title, QString::fromStdString(text), buttons, parent);
    box->setTextFormat(Qt::PlainText);  // a path may hold what looks like markup
    // A title bar cuts a long caption (a path) short: the box says it in full, to be read and copied.
    constexpr size_t kShortCaption = 24;
    // The caption is repeated when it is longer than 24 bytes or has a slash: "notes.txt" stays
    // only in the title, while "/tmp/notes.txt" is also shown in the box.
    if (caption.size() > kShortCaption || caption.find('/') != std::string::npos) {
        box->setInformativeText(title);
        // The label is found by its Qt object name. If it is not found, the informative text is
        // still shown, only without these settings.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
    }
    return box;
}

void ShellState::beep(BeepKind kind) {
    // When set, the hook replaces the system beep.
    if (beeps) {
        beeps(kind);
    } else {
        QApplication::beep();
    }
}

Answer ShellState::message(QWidget* parent, const std::string& text, const std::string& caption, Icon icon,
                           Buttons buttons) {
    // With the hook set, no box is shown and the hook's answer is returned as it is.
    if (answerMessages) return answerMessages(text, caption, icon, buttons);
    QMessageBox::StandardButtons qb = QMessageBox::Ok;
    switch (buttons) {
        case Buttons::ok:
            qb = QMessageBox::Ok;
            break;
        case Buttons::okCancel:
            qb = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case Buttons::yesNo:
            qb = QMessageBox::Yes | QMessageBox::No;
            break;
        case Buttons::yesNoCancel:
            qb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
    }
    const std::unique_ptr<QMessageBox> box = makeMessageBox(parent, text, caption, icon, qb);
    // exec returns the standard button that was clicked; any other value falls through to the
    // fallback below.
    switch (box->exec()) {
        case QMessageBox::Yes:
            return Answer::yes;
        case QMessageBox::No:
            return Answer::no;
        case QMessageBox::Cancel:
            return Answer::cancel;
        case QMessageBox::Ok:
            return Answer::ok;
        default:
            break;
    }
    // No button was chosen (the program is being ended while the box waits): the answer that changes
    // nothing, never a Yes that would save a file.
    switch (buttons) {
        case Buttons::okCancel:
        case Buttons::yesNoCancel:
            return Answer::cancel;
        case Buttons::yesNo:
            return Answer::no;
        case Buttons::ok:
            break;
    }
    // With only OK offered, OK is the only answer there is.
    return Answer::ok;
}

}  // namespace qdx
