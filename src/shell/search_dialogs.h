#pragma once
// The search dialogs: the modeless find and replace dialog of the frame, and the small modal
// "Find Regular Expression" dialog a window opens for vi's / and ?. Neither searches itself: the find
// and replace dialog tells the frame what was asked, the other returns the pattern confirmed.

#include <QDialog>
#include <string>
#include <vector>

#include "editor/find_replace.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qdx {

// A text field that keeps to one line: line breaks and NULs, which no line of text can hold, are taken
// out of whatever is typed or pasted into it.
void keepToOneLine(QLineEdit* field);

// One dialog for Find and for Replace, as desktop editors have them: "Find what", for Replace "Replace
// with", the direction, and Find Next (the default button), Replace and Replace All (Replace only),
// Cancel and Help. There is no whole-word or match-case choice: patterns are case-sensitive.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { find, replace };

    // Starts with `pattern` in "Find what", an empty "Replace with" and Down chosen when `down`.
    FindReplaceDialog(Kind kind, const std::string& pattern, bool down, QWidget* parent);

    Kind kind() const { return kind_; }
    QLineEdit* findField() const { return find_; }
    QLineEdit* replaceField() const { return replace_; }  // null in the Find dialog
    QRadioButton* upButton() const { return up_; }
    QRadioButton* downButton() const { return down_; }
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* replaceButton() const { return replaceOne_; }
    QPushButton* replaceAllButton() const { return replaceAll_; }
    QPushButton* helpButton() const { return help_; }

    // Cancel, Escape and the title bar's close: the closing notice.
    void reject() override;

signals:
    // A button was pressed, or the dialog is closing, with the texts and the direction it shows.
    void notice(const qdx::SearchNotice& notice);
    void helpRequested();

private:
    void send(SearchNotice::Action action);

    Kind kind_;
    QLineEdit* find_;
    QLineEdit* replace_ = nullptr;
    QRadioButton* up_;
    QRadioButton* down_;
    QPushButton* findNext_;
    QPushButton* replaceOne_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    QPushButton* help_;
};

// "Find Regular Expression": one editable box with the pattern, all of it selected, and the recent
// patterns in its list. No buttons: Enter confirms, Escape cancels. It shows itself at the left and top
// of `place` and keeps `place` its window rectangle while it is shown and moved.
class PatternDialog : public QDialog {
    Q_OBJECT
public:
    PatternDialog(const std::string& pattern, const std::vector<std::string>& history, Rect& place,
                  QWidget* parent);

    QComboBox* box() const { return box_; }
    // The text confirmed, as the editor's bytes.
    std::string pattern() const;

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void keepPlace();

    QComboBox* box_;
    Rect& place_;
};

}  // namespace qdx
