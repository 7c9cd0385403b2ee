#include "shell/shell_state.h"

#include <QApplication>
#include <QMessageBox>

namespace qdx {
namespace {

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

void ShellState::beep(BeepKind kind) {
    if (beeps) {
        beeps(kind);
    } else {
        QApplication::beep();
    }
}

Answer ShellState::message(QWidget* parent, const std::string& text, const std::string& caption, Icon icon,
                           Buttons buttons) {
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
        case Buttons::yesNoDefaultNo:
            qb = QMessageBox::Yes | QMessageBox::No;
            break;
        case Buttons::yesNoCancel:
            qb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
    }
    QMessageBox box(qtIcon(icon), QString::fromStdString(caption), QString::fromStdString(text), qb, parent);
    if (buttons == Buttons::yesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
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
        case Buttons::yesNoDefaultNo:
            return Answer::no;
        case Buttons::ok:
            break;
    }
    return Answer::ok;
}

}  // namespace qdx
