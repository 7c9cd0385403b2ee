/*
 * Shows the program's built-in help pages in a top-level window of its own. showTopic turns a
 * topic number into a resource URL through pageOf and hands it to the text browser. The browser's
 * history then drives the Back and Forward buttons, and each page change retitles the window.
 */
#include "shell/help_window.h"

#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace qdx {

// The contents topic has no case of its own: it and any number outside 140 to 143 fall to the
// default, so showTopic(139) and showTopic(0) both load contents.html.
QUrl HelpWindow::pageOf(int topic) {
    switch (topic) {
        case menuCommands:
            return QUrl(QStringLiteral("qrc:/help/menus.html"));
        case viReference:
            return QUrl(QStringLiteral("qrc:/help/vi_reference.html"));
        case viOverview:
            return QUrl(QStringLiteral("qrc:/help/vi_overview.html"));
        case regularExpressions:
            return QUrl(QStringLiteral("qrc:/help/regex.html"));
        default:
            return QUrl(QStringLiteral("qrc:/help/contents.html"));
    }
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser) {
    setWindowTitle(QStringLiteral("Quendrix Help"));
    resize(720, 640);
    auto* tools = new QToolBar;
    QAction* back = tools->addAction(QStringLiteral("&Back"), browser_, &QTextBrowser::backward);
    QAction* forward = tools->addAction(QStringLiteral("&Forward"), browser_, &QTextBrowser::forward);
    tools->addAction(QStringLiteral("&Contents"), this, [this] { showTopic(contents); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Both buttons start grayed because a new browser has no history; the two connections below
    // switch them on and off as pages are visited and left.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Each new page puts its document title after the fixed prefix.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(QStringLiteral("Quendrix Help - ") + browser_->documentTitle()); });
    // Links to other sites open in the desktop's browser; the help's own pages open here.
    browser_->setOpenExternalLinks(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tools);
    column->addWidget(browser_);
}

void HelpWindow::showTopic(int topic) {
    browser_->setSource(pageOf(topic));
}

}  // namespace qdx
