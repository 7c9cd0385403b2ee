#pragma once
// The frame's own dialogs: number entry for Go To Line and Set Tab Width, the Open dialog that reports
// every change of the file type at once, and the About box.

#include <QDialog>
#include <QFileDialog>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;

namespace qdx {

// A dialog that reads one whole number. OK takes the number the text begins with (see leadingNumber);
// the caller decides whether it is acceptable.
class IntegerDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { goToLine, tabWidth };

    explicit IntegerDialog(Kind kind, QWidget* parent = nullptr);

    int32_t value() const { return value_; }
    QLineEdit* edit() const { return edit_; }

    void accept() override;

private:
    QLineEdit* edit_;
    int32_t value_ = 0;
};

// Runs the dialog modally: the number on OK, nothing on Cancel.
std::optional<int32_t> askInteger(IntegerDialog::Kind kind, QWidget* parent);

// The file types of the settings' filter text, "description|patterns|description|patterns|" with the
// patterns separated by semicolons, as Qt's name filters "description (pattern pattern)". "*.*" becomes
// "*" so that it matches every file, those without a dot in their name too. Text without one complete
// pair gives the single type "All files (*)".
QStringList nameFiltersFromSettings(std::string_view filterText);

// The Open dialog: Qt's own file dialog (not the desktop's, so that it behaves alike everywhere), open
// mode, starting with file type `pattern` (0-based; one out of range selects the first). Each time the
// user chooses a file type, `typeChanged` gets its index at once, even if the dialog is then cancelled.
// A name that does not exist yet may be chosen, after the user confirms that it is to be created.
class FileOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    using TypeChanged = std::function<void(int)>;

    FileOpenDialog(QWidget* parent, std::string_view filterText, int pattern, TypeChanged typeChanged);

    // Asked before a file that does not exist is chosen; true to take it. Unless replaced, a message box.
    std::function<bool(const QString& path)> confirmCreate;

    // The chosen file as bytes for the editor, after OK.
    std::string chosenPath() const;

    void accept() override;

private:
    TypeChanged typeChanged_;
};

// Runs the Open dialog modally: the chosen path on OK, nothing on Cancel.
std::optional<std::string> runOpenDialog(QWidget* parent, std::string_view filterText, int pattern,
                                         FileOpenDialog::TypeChanged typeChanged);

// The build's revision keywords as the About box shows them: the state word and the date, both empty
// for a production build (state "Prod") or when a keyword is too short to hold them.
struct RevisionTexts {
    std::string state, date;
};
RevisionTexts revisionTexts(std::string_view stateKeyword, std::string_view dateKeyword);

extern const char* const revisionStateKeyword;
extern const char* const revisionDateKeyword;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // `settingsPath` is where the settings file lives (empty when none is kept).
    explicit AboutDialog(const QString& settingsPath, QWidget* parent = nullptr,
                         std::string_view stateKeyword = revisionStateKeyword,
                         std::string_view dateKeyword = revisionDateKeyword);

    QLabel* stateLabel() const { return state_; }
    QLabel* dateLabel() const { return date_; }
    QLabel* iconLabel() const { return icon_; }

private:
    QLabel* state_;
    QLabel* date_;
    QLabel* icon_;
};

}  // namespace qdx
