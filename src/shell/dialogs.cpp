/*
 * Builds the frame's small modal dialogs and the functions that run them: one reads an integer for
 * Go To Line or the tab width, one opens files with types taken from the settings text, and About
 * shows the program's facts. The two runners make their dialog on the stack, run it with exec and
 * return an empty optional when it is not accepted. The Open dialog turns the settings'
 * description|patterns pairs into Qt name filters and reports each type the user picks through a
 * callback. It also asks before a name that does not exist is accepted.
 */
#include "shell/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>
#include <utility>

#include "platform/leading_number.h"
#include "shell/program_icon.h"

namespace qdx {
namespace {

// The patterns of one file type: the semicolon-separated list with blanks trimmed and empties dropped.
QStringList splitPatterns(const QString& patterns, const QString& separators) {
    QStringList out;
    QString current;
    // The first separator is appended so the last pattern is flushed like the others: "*.c; *.h"
    // with separators ";" gives "*.c" and "*.h".
    for (QChar c : patterns + separators.front()) {
        if (separators.contains(c)) {
            current = current.trimmed();
            // Trimming drops blanks around a pattern, and an empty piece such as the one between
            // ";;" is skipped.
            if (!current.isEmpty()) out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

// The description without a trailing "(patterns)" that merely repeats `patterns`.
QString descriptionOnly(QString desc, const QStringList& patterns) {
    desc = desc.trimmed();
    if (desc.endsWith(QLatin1Char(')'))) {
        const qsizetype open = desc.lastIndexOf(QLatin1Char('('));
        if (open >= 0) {
            // The text between the last '(' and the final ')': for "Text (*.txt)", open is 5 and
            // the size 12, so mid(6, 5) gives "*.txt".
            const QString inside = desc.mid(open + 1, desc.size() - open - 2);
            // The inside is split on semicolons and blanks, so "(*.c *.h)" still equals the
            // patterns *.c and *.h; only the same list in the same order removes it.
            if (splitPatterns(inside, QStringLiteral("; ")) == patterns) desc = desc.left(open).trimmed();
        }
    }
    return desc;
}

}  // namespace

// --- IntegerDialog ---

IntegerDialog::IntegerDialog(Kind kind, QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
    const bool line = kind == Kind::goToLine;
    setWindowTitle(line ? tr("Go To Line") : tr("Set Tab Width"));
    auto* label = new QLabel(line ? tr("Line") : tr("New Tab Width"), this);
    label->setBuddy(edit_);
    // Room for a line number, or for a few digits of a tab width.
    const int chars = line ? 12 : 4;
    // Average character width times 12 (or 4), plus 12 pixels: at 7 pixels a character, Go To Line
    // gets 96.
    edit_->setMinimumWidth(QFontMetrics(edit_->font()).averageCharWidth() * chars + 12);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edit_, 0, 1);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(cancel, 1, 2);
    grid->setColumnStretch(1, 1);
    setLayout(grid);
    edit_->setFocus();
}

void IntegerDialog::accept() {
    // The number is taken when OK is pressed; value() reads it back after exec returns.
    value_ = leadingNumber(edit_->text().toStdString());
    QDialog::accept();
}

std::optional<int32_t> askInteger(IntegerDialog::Kind kind, QWidget* parent) {
    IntegerDialog dlg(kind, parent);
    // Any outcome but Accepted, such as Cancel or closing the window, gives no number.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.value();
}

// --- The Open dialog ---

QStringList nameFiltersFromSettings(std::string_view filterText) {
    const QStringList parts = QString::fromUtf8(filterText.data(), static_cast<qsizetype>(filterText.size()))
                                  .split(QLatin1Char('|'));
    QStringList filters;
    // Pairs of description and patterns; an unpaired description at the end is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = splitPatterns(parts[i + 1], QStringLiteral(";"));
        // A type without patterns still takes its place, so that the indices stay those of the text.
        QStringList qtPatterns;
        if (patterns.isEmpty()) qtPatterns << QStringLiteral("*");
        for (const QString& p : patterns)
            qtPatterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        QString desc = descriptionOnly(parts[i], patterns);
        // "(*.txt)" alone leaves an empty description, and the item then reads "*.txt (*.txt)".
        if (desc.isEmpty()) desc = qtPatterns.join(QLatin1Char(' '));
        filters << desc + QStringLiteral(" (") + qtPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    // The list is never empty, which the constructor's indexing of filters relies on.
    if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
    return filters;
}

FileOpenDialog::FileOpenDialog(QWidget* parent, std::string_view filterText, int pattern,
                               TypeChanged typeChanged)
    : QFileDialog(parent), typeChanged_(std::move(typeChanged)) {
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(tr("Open"));
    setAcceptMode(QFileDialog::AcceptOpen);
    // Any name: one that does not exist yet opens an empty window, after confirmCreate agrees.
    setFileMode(QFileDialog::AnyFile);
    const QStringList filters = nameFiltersFromSettings(filterText);
    setNameFilters(filters);
    // A stored index out of range, negative or past the last type, falls back to the first type.
    selectNameFilter(filters[pattern >= 0 && pattern < filters.size() ? pattern : 0]);
    // Only a choice of the user is reported; the selection just made is not.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        const int index = static_cast<int>(nameFilters().indexOf(filter));
        // indexOf gives the type's place in the settings text, since every pair kept its index; a
        // missing callback is not called.
        if (index >= 0 && typeChanged_) typeChanged_(index);
    });
    confirmCreate = [this](const QString& path) {
        return QMessageBox::question(this, windowTitle(),
                                     tr("%1\nThis file does not exist.\nCreate the file?")
                                         .arg(QDir::toNativeSeparators(path))) == QMessageBox::Yes;
    };
}

std::string FileOpenDialog::chosenPath() const {
    const QStringList files = selectedFiles();
    // Empty when nothing is selected; otherwise the first selected name in the file system's local
    // encoding.
    return files.isEmpty() ? std::string() : QFile::encodeName(files.front()).toStdString();
}

void FileOpenDialog::accept() {
    const QStringList files = selectedFiles();
    // Only a single selected name is checked; otherwise QFileDialog's own accept decides.
    if (files.size() == 1) {
        const QFileInfo info(files.front());
        if (!info.exists()) {
            // A new file needs an existing folder: without one the warning shows and the dialog
            // stays open for another path.
            if (!QFileInfo(info.absolutePath()).isDir()) {
                QMessageBox::warning(this, windowTitle(),
                                     tr("%1\nThe folder does not exist.\nCheck the path.")
                                         .arg(QDir::toNativeSeparators(files.front())));
                return;
            }
            // Without a confirmCreate, or when it answers no, the dialog stays open.
            if (!confirmCreate || !confirmCreate(files.front())) return;
        }
    }
    QFileDialog::accept();
}

std::optional<std::string> runOpenDialog(QWidget* parent, std::string_view filterText, int pattern,
                                         FileOpenDialog::TypeChanged typeChanged) {
    FileOpenDialog dlg(parent, filterText, pattern, std::move(typeChanged));
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.chosenPath();
}

// --- About ---

const char* const revisionStateKeyword = "$State: Prod $";
const char* const revisionDateKeyword = "$Date: 93/06/21 12:47:33 $";

RevisionTexts revisionTexts(std::string_view stateKeyword, std::string_view dateKeyword) {
    // "$State: " and " $" around the word; "$Date: " before the date's eight characters.
    if (stateKeyword.size() < 10) return {};
    // The word between the 8-character prefix and the 2-character suffix: "$State: Exp $", size
    // 13, gives substr(8, 3), "Exp".
    const std::string_view state = stateKeyword.substr(8, stateKeyword.size() - 10);
    // The Prod state shows no revision at all: state and date stay empty.
    if (state == "Prod") return {};
    // The date is the eight characters after the 7-character prefix, and empty for a keyword
    // shorter than 15.
    return {std::string(state), std::string(dateKeyword.size() >= 15 ? dateKeyword.substr(7, 8) : "")};
}

AboutDialog::AboutDialog(const QString& settingsPath, QWidget* parent, std::string_view stateKeyword,
                         std::string_view dateKeyword)
    : QDialog(parent), state_(new QLabel(this)), date_(new QLabel(this)) {
    setWindowTitle(tr("About Quendrix Lite"));
    const RevisionTexts revision = revisionTexts(stateKeyword, dateKeyword);
    state_->setText(QString::fromStdString(revision.state));
    date_->setText(QString::fromStdString(revision.date));
    date_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Quendrix Lite"), this);
    text->addWidget(name);
    auto* version = new QHBoxLayout;
    version->addWidget(new QLabel(tr("Version 1.0"), this));
    version->addWidget(state_);
    version->addStretch();
    text->addLayout(version);
    // The last line depends on settingsPath: an empty one gives the no-home-folder text.
    const QString lines[] = {
        tr("A text editor for programmers, with a vi mode."),
        tr("Running on Qt %1.").arg(QString::fromLatin1(qVersion())),
        tr("Built with Qt %1.").arg(QStringLiteral(QT_VERSION_STR)),
        settingsPath.isEmpty() ? tr("Settings are not kept: there is no home folder.")
                               : tr("Settings are kept in %1.").arg(settingsPath),
    };
    for (const QString& l : lines)
        text->addWidget(new QLabel(l, this));

    auto* right = new QVBoxLayout;
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    right->addWidget(ok);
    right->addWidget(date_);
    right->addStretch();

    // The outer row: the icon at top left, the text column taking the spare width (stretch 1), and
    // OK with the date on the right.
    auto* row = new QHBoxLayout(this);
    icon_ = new QLabel(this);
    icon_->setPixmap(programIcon().pixmap(32, 32));
    icon_->setAlignment(Qt::AlignTop);
    row->addWidget(icon_);
    row->addLayout(text, 1);
    row->addLayout(right);
}

}  // namespace qdx
