#pragma once
// Handing a finished listing to the printing system. Qt gives a printer's job to CUPS when the painting
// ends, whether the listing was finished or cancelled, so a listing for a printer is first written to a
// PDF file of our own and handed over here only once it is complete.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

class QPrinter;

namespace qdx {

using CupsOptions = std::vector<std::pair<QByteArray, QByteArray>>;

// The CUPS options of a job for `printer`, as Qt's own print engine passes them: the paper, the
// copies and their collation, the sides, the orientation, and what was chosen in the printer's
// properties in the print dialog.
CupsOptions cupsOptionsOf(QPrinter& printer);

// Queues the PDF file at `path` on the printer chosen in `printer` as the job `title`. False when the
// printing system refused it.
bool spoolToPrinter(QPrinter& printer, const QString& path, const QString& title);

}  // namespace qdx
