#pragma once
// Printing a window's whole text as a plain listing (Print on the File menu): the printer dialog, the
// small "Now Printing" dialog that can cancel the job, and the job itself, which lets the rest of the
// program go on between lines. Where each line goes is print_layout's; this file draws it.

#include <QDialog>
#include <QPointer>
#include <functional>
#include <string>

#include "shell/print_spool.h"

class QLabel;
class QPrinter;
class QPushButton;

namespace qdx {

class EditorView;
struct ShellState;

// Shown while a job runs; the window being printed is disabled for as long as the dialog lives. Cancel
// (or closing the dialog, or Escape) asks the job to stop; the dialog stays until the job has ended.
class PrintCancelDialog : public QDialog {
    Q_OBJECT
public:
    PrintCancelDialog(EditorView& editor, QWidget* parent);
    ~PrintCancelDialog() override;

    bool cancelled() const { return cancelled_; }
    void cancel() { cancelled_ = true; }
    QLabel* nameLabel() const { return name_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    void reject() override { cancel(); }

protected:
    // Closing the window being printed, or the frame, while the job runs stops the job instead.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<EditorView> editor_;
    QLabel* name_;
    QPushButton* cancelButton_;
    bool cancelled_ = false;
};

// The name the dialog shows for a window's file: the last part of its path, letter case kept; empty for
// an untitled window.
std::string printedName(const std::string& fileName);

// Chooses the printer on `printer`; false when the user cancelled.
using PrinterChoice = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Qt's print dialog, offering the printer only: the system's printers and printing to a PDF file, the
// printer's own copy count, no page range and no selection.
bool runPrintDialog(QPrinter& printer, QWidget* parent);

// Hands the finished listing in the PDF file at `path` to the printer chosen in `printer`; false when
// it was refused.
using Spooler = std::function<bool(QPrinter& printer, const QString& path, const QString& title)>;

// Prints the whole text of `view`. 1 when printed, or when the user cancelled the printer dialog or the
// job; 0 when a print call failed (nothing is said: the printing system tells its own failures). A
// cancelled or failed listing leaves nothing behind: no job for the printer, no file printed to.
int printEditor(EditorView& view, ShellState& shell, const PrinterChoice& choose = runPrintDialog,
                const Spooler& spool = spoolToPrinter);

}  // namespace qdx
