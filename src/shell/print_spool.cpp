/*
 * Turns the settings of a QPrinter into CUPS name/value options and queues a finished PDF file on
 * the matching CUPS queue with them. cupsOptionsOf collects the options in a fixed order: paper,
 * copies and collation, sides, orientation, then the pairs chosen in the print dialog.
 * spoolToPrinter builds a cups_option_t array whose pointers point into those QByteArrays, so the
 * option list has to stay alive until cupsPrintFile returns.
 */
#include "shell/print_spool.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

namespace qdx {
namespace {

// Qt's CUPS engine keeps the options chosen in the print dialog's printer properties under this key.
const auto kCupsOptionsKey = static_cast<QPrintEngine::PrintEnginePropertyKey>(0xfe00);

// DuplexAuto follows the orientation: a portrait page turns on its long edge and a landscape page
// on its short edge. Any other duplex value gives one-sided.
QByteArray sidesOf(const QPrinter& printer) {
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
        case QPrinter::DuplexAuto:
            return portrait ? "two-sided-long-edge" : "two-sided-short-edge";
        case QPrinter::DuplexLongSide:
            return "two-sided-long-edge";
        case QPrinter::DuplexShortSide:
            return "two-sided-short-edge";
        default:
            return "one-sided";
    }
}

}  // namespace

CupsOptions cupsOptionsOf(QPrinter& printer) {
    CupsOptions options;
    options.emplace_back("media", printer.pageLayout().pageSize().key().toLocal8Bit());
    const int copies = printer.copyCount();
    // A single copy sends neither "copies" nor "Collate", so collation only matters when there is
    // more than one copy.
    if (copies > 1) {
        options.emplace_back("copies", QByteArray::number(copies));
        if (printer.collateCopies()) options.emplace_back("Collate", "True");
    }
    options.emplace_back("sides", sidesOf(printer));
    if (printer.pageLayout().orientation() == QPageLayout::Landscape) options.emplace_back("landscape", "");
    const QStringList chosen = printer.printEngine()->property(kCupsOptionsKey).toStringList();
    // The list alternates name and value. A trailing name with no value is skipped: with 5
    // entries, the pairs (0,1) and (2,3) are sent and entry 4 is dropped.
    for (int i = 0; i + 1 < chosen.size(); i += 2)
        options.emplace_back(chosen[i].toLocal8Bit(), chosen[i + 1].toLocal8Bit());
    return options;
}

bool spoolToPrinter(QPrinter& printer, const QString& path, const QString& title) {
    // CUPS wants the queue's name without the instance after a slash.
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    // An empty queue name, such as "/x" or no printer at all, is refused before CUPS is called.
    if (queue.isEmpty()) return false;
    CupsOptions options = cupsOptionsOf(printer);
    // These raw pointers borrow the bytes held in `options`, so nothing may be added to it until
    // the call below has returned.
    std::vector<cups_option_t> list;
    for (auto& [name, value] : options)
        list.push_back(cups_option_t{name.data(), value.data()});
    const int job =
        cupsPrintFile(queue.constData(), path.toLocal8Bit().constData(), title.toLocal8Bit().constData(),
                      static_cast<int>(list.size()), list.data());
    // cupsPrintFile returns the new job's id, or 0 when the job was refused.
    return job > 0;
}

}  // namespace qdx
