#pragma once
// The program's help: a window of its own over the help pages built into the program, with Back,
// Forward and Contents. Topics are numbered as the Help menu's commands: 139 the contents, 140 the menu
// commands, 141 the vi reference, 142 the vi overview, 143 the regular expressions.

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace qdx {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    enum Topic {
        contents = 139,
        menuCommands = 140,
        viReference = 141,
        viOverview = 142,
        regularExpressions = 143
    };

    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page of `topic`; a number that is no topic shows the contents.
    void showTopic(int topic);
    QTextBrowser* browser() const { return browser_; }

    // Where a topic's page lives among the program's resources.
    static QUrl pageOf(int topic);

private:
    QTextBrowser* browser_;
};

}  // namespace qdx
