/*
 * Builds the search dialogs and the one-line filter for text fields. Neither dialog searches: each
 * button of FindReplaceDialog calls send, which packs the fields and the direction into a
 * SearchNotice and emits notice. reject sends the closing notice before the dialog closes.
 * PatternDialog shows an editable combo box with the recent patterns, moves itself to the
 * remembered place, kept on the screen by fitInside, and writes its frame rectangle back into the
 * caller's `place` when shown and on each move while visible.
 */
#include "shell/search_dialogs.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/placement.h"
#include "shell/text_bytes.h"

namespace qdx {

void keepToOneLine(QLineEdit* field) {
    // textEdited fires only for the user's edits, not for setText, so the setText below does not
    // call this handler again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        QString kept;
        const int cursor = field->cursorPosition();
        int keptCursor = cursor;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull()) {
                // Each removed character before the cursor moves it one place left: "ab\ncd" with
                // the cursor at 3 becomes "abcd" with the cursor at 2.
                if (i < cursor) --keptCursor;
                continue;
            }
            kept += c;
        }
        // When nothing was removed, the field is left untouched.
        if (kept.size() == text.size()) return;
        field->setText(kept);
        field->setCursorPosition(keptCursor);
    });
}

// --- The find and replace dialog ---

namespace {

QPushButton* addButton(QVBoxLayout* column, const QString& label) {
    auto* b = new QPushButton(label);
    column->addWidget(b);
    return b;
}

QLineEdit* addField(QGridLayout* grid, int row, const QString& label, const QString& text) {
    auto* field = new QLineEdit(text);
    auto* l = new QLabel(label);
    // The buddy lets the label's & shortcut move focus to the field.
    l->setBuddy(field);
    grid->addWidget(l, row, 0);
    grid->addWidget(field, row, 1);
    keepToOneLine(field);
    return field;
}

}  // namespace

FindReplaceDialog::FindReplaceDialog(Kind kind, const std::string& pattern, bool down, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    const bool replacing = kind == Kind::replace;
    setWindowTitle(replacing ? tr("Replace") : tr("Find"));
    setModal(false);

    auto* fields = new QGridLayout;
    find_ = addField(fields, 0, tr("Fi&nd what:"), textOfBytes(pattern));
    // The field is made wide enough for about 32 average characters of its font.
    find_->setMinimumWidth(QFontMetrics(find_->font()).averageCharWidth() * 32);
    // In the Find dialog replace_ stays null, and send checks for that.
    if (replacing) replace_ = addField(fields, 1, tr("Re&place with:"), QString());

    auto* direction = new QGroupBox(tr("Direction"));
    up_ = new QRadioButton(tr("&Up"));
    down_ = new QRadioButton(tr("&Down"));
    (down ? down_ : up_)->setChecked(true);
    auto* ways = new QHBoxLayout(direction);
    ways->addWidget(up_);
    ways->addWidget(down_);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(direction, 0, Qt::AlignLeft);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    findNext_ = addButton(buttons, tr("&Find Next"));
    // Enter in a field presses Find Next.
    findNext_->setDefault(true);
    connect(findNext_, &QPushButton::clicked, this, [this] { send(SearchNotice::Action::findNext); });
    if (replacing) {
        replaceOne_ = addButton(buttons, tr("&Replace"));
        replaceAll_ = addButton(buttons, tr("Replace &All"));
        connect(replaceOne_, &QPushButton::clicked, this, [this] { send(SearchNotice::Action::replace); });
        connect(replaceAll_, &QPushButton::clicked, this, [this] { send(SearchNotice::Action::replaceAll); });
    }
    QPushButton* cancel = addButton(buttons, tr("Cancel"));
    // Cancel goes through reject so that the closing notice is sent.
    connect(cancel, &QPushButton::clicked, this, &FindReplaceDialog::reject);
    help_ = addButton(buttons, tr("&Help"));
    connect(help_, &QPushButton::clicked, this, &FindReplaceDialog::helpRequested);
    buttons->addStretch();

    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addLayout(buttons);
    find_->selectAll();
    find_->setFocus();
}

void FindReplaceDialog::send(SearchNotice::Action action) {
    SearchNotice n;
    n.action = action;
    n.findText = bytesOfText(find_->text());
    if (replace_) n.replaceText = bytesOfText(replace_->text());
    // Only Down is read, because the two radio buttons exclude each other.
    n.down = down_->isChecked();
    emit notice(n);
}

void FindReplaceDialog::reject() {
    // The notice is sent before QDialog::reject hides the dialog.
    send(SearchNotice::Action::closing);
    QDialog::reject();
}

// --- The regular-expression dialog ---

PatternDialog::PatternDialog(const std::string& pattern, const std::vector<std::string>& history, Rect& place,
                             QWidget* parent)
    : QDialog(parent), box_(new QComboBox(this)), place_(place) {
    setWindowTitle(tr("Find Regular Expression"));
    box_->setEditable(true);
    // NoInsert stops Enter from adding the typed text to the list of recent patterns.
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setCompleter(nullptr);  // what is typed is the pattern, not a recent one it begins
    box_->setMinimumContentsLength(32);
    box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const std::string& h : history)
        box_->addItem(textOfBytes(h));
    box_->setEditText(textOfBytes(pattern));
    keepToOneLine(box_->lineEdit());
    // Enter in the box accepts the dialog, since the dialog has no buttons.
    connect(box_->lineEdit(), &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(box_);
    box_->setFocus();
    // This is only a first position: showEvent places the dialog again once its frame size is
    // known.
    move(place.left, place.top);
}

std::string PatternDialog::pattern() const {
    return bytesOfText(box_->currentText());
}

void PatternDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // At the place remembered, as far as this screen shows it.
    const QRect wanted(QPoint(place_.left, place_.top), frameGeometry().size());
    move(fitInside(wanted, availableAreaFor(wanted)).topLeft());
    keepPlace();
    box_->lineEdit()->selectAll();
}

void PatternDialog::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    // Moves before the dialog is shown, including the one in the constructor, do not overwrite
    // `place`.
    if (isVisible()) keepPlace();
}

void PatternDialog::keepPlace() {
    const QRect r = frameGeometry();
    // Rect keeps exclusive right and bottom edges while QRect's are inclusive: a frame 100 wide at
    // left 10 gives right 110.
    place_ = Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

}  // namespace qdx
