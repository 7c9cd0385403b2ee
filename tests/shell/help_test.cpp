// The help window: each Help command opens its page in the one help window, the pages reach each other,
// the Menu Commands page names every command of the frame, and the pattern examples hold.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <set>

#include "search/pattern.h"
#include "shell_fixture.h"
#include "vi/command_table.h"

namespace qdx {
namespace {

using Cmd = MainFrame::Command;

QString pageHtml(const QString& name) {
    QFile f(QStringLiteral(":/help/") + name);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

QString pagePlainText(const QString& name) {
    QTextDocument doc;
    doc.setHtml(pageHtml(name));
    return doc.toPlainText();
}

class Help : public test::FrameTest {
protected:
    QTextBrowser* browser() { return frame->helpWindow() ? frame->helpWindow()->browser() : nullptr; }
};

TEST_F(Help, EachHelpCommandOpensItsPageInTheOneHelpWindow) {
    struct Case {
        int command;
        const char* page;
        const char* title;
    };
    const Case cases[] = {
        {Cmd::cmdHelpContents, "contents.html", "Contents"},
        {Cmd::cmdHelpMenus, "menus.html", "Menu Commands"},
        {Cmd::cmdHelpViReference, "vi_reference.html", "VI Reference"},
        {Cmd::cmdHelpViOverview, "vi_overview.html", "VI Overview"},
        {Cmd::cmdHelpRegex, "regex.html", "Regular Expressions"},
    };
    HelpWindow* first = nullptr;
    for (const Case& c : cases) {
        frame->enableMenus();
        EXPECT_TRUE(frame->action(c.command)->isEnabled()) << c.title;  // with no window open too
        frame->command(c.command);
        ASSERT_NE(browser(), nullptr);
        if (!first) first = frame->helpWindow();
        EXPECT_EQ(frame->helpWindow(), first);
        EXPECT_TRUE(frame->helpWindow()->isVisible());
        EXPECT_EQ(browser()->source().fileName().toStdString(), c.page);
        EXPECT_EQ(browser()->documentTitle().toStdString(), c.title);
        EXPECT_TRUE(browser()->toPlainText().contains(QString::fromLatin1(c.title))) << c.title;
    }
    // Back and forward retrace the pages shown.
    browser()->backward();
    EXPECT_EQ(browser()->documentTitle(), QStringLiteral("VI Overview"));
    browser()->forward();
    EXPECT_EQ(browser()->documentTitle(), QStringLiteral("Regular Expressions"));

    // F1 from the frame, and the frame's entry for the find and replace dialogs' Help button.
    frame->helpWindow()->close();
    frame->activateWindow();
    QTest::keyClick(frame.get(), Qt::Key_F1);
    EXPECT_TRUE(frame->helpWindow()->isVisible());
    EXPECT_EQ(browser()->documentTitle(), QStringLiteral("Contents"));
    frame->showHelp(143);
    EXPECT_EQ(browser()->documentTitle(), QStringLiteral("Regular Expressions"));

    // Leaving the program closes the help with it.
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->helpWindow()->isVisible());
}

// Every page is reached from the contents, and every link of every page leads to a page that exists.
TEST_F(Help, ThePagesReachEachOther) {
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    ASSERT_GE(pages.size(), 5);
    const QString contents = pageHtml(QStringLiteral("contents.html"));
    static const QRegularExpression link(QStringLiteral(R"re(href="([^"#]+))re"));
    for (const QString& page : pages) {
        if (page != QStringLiteral("contents.html")) {
            EXPECT_TRUE(contents.contains(QStringLiteral("href=\"%1\"").arg(page))) << page.toStdString();
        }
        for (auto it = link.globalMatch(pageHtml(page)); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(pages.contains(target)) << page.toStdString() << " links to " << target.toStdString();
        }
    }
}

// The page cannot fall behind the menus: each command's label and key, as the menus show them.
TEST_F(Help, TheMenuCommandsPageNamesEveryCommandAndKey) {
    const QString page = pagePlainText(QStringLiteral("menus.html"));
    ASSERT_FALSE(page.isEmpty());
    std::vector<QAction*> items;
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                items.push_back(a);
                collect(a->menu());
            } else if (!a->isSeparator()) {
                items.push_back(a);
            }
        }
    };
    for (QAction* top : frame->menuBar()->actions())
        collect(top->menu());
    collect(frame->contextMenu());
    ASSERT_GT(items.size(), 50u);
    for (QAction* a : items) {
        const QStringList parts = QString(a->text()).remove(QLatin1Char('&')).split(QLatin1Char('\t'));
        EXPECT_TRUE(page.contains(parts[0])) << "command " << parts[0].toStdString();
        if (parts.size() > 1) {
            EXPECT_TRUE(page.contains(parts[1])) << "key " << parts[1].toStdString();
        }
    }
    // Keys of the frame that have no menu item.
    for (QAction* a : frame->actions()) {
        // Qt writes keypad keys as "Num+*"; the page, as the keys are labelled, "Keypad *".
        const QString key =
            a->shortcut().toString().replace(QStringLiteral("Num+"), QStringLiteral("Keypad "));
        if (!key.isEmpty()) {
            EXPECT_TRUE(page.contains(key)) << "key " << key.toStdString();
        }
    }
}

std::string unescapeHtml(QString s) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s.toStdString();
}

// How the VI Reference names a key: Ctrl and the letter for a control character, Space, or the key.
std::string viKeyName(char key) {
    if (key == ' ') return "Space";
    if (key > 0 && key < 32) return std::string("Ctrl+") + static_cast<char>('A' + key - 1);
    return std::string(1, key);
}

// The page cannot fall behind vi mode: every key of vi's command table is named there, as a key.
TEST(HelpPages, TheViReferenceNamesEveryViCommand) {
    std::set<std::string> named;
    static const QRegularExpression kbd(QStringLiteral("<kbd>(.*?)</kbd>"));
    for (auto it = kbd.globalMatch(pageHtml(QStringLiteral("vi_reference.html"))); it.hasNext();)
        named.insert(unescapeHtml(it.next().captured(1)));
    int rows = 0;
    for (const vi::CommandRow* row = vi::commandsBegin(); row != vi::commandsEnd(); ++row, ++rows)
        EXPECT_EQ(named.count(viKeyName(row->key)), 1u) << "key " << viKeyName(row->key) << ": " << row->help;
    EXPECT_GT(rows, 80);
    // The overview names what it is about.
    const QString overview = pagePlainText(QStringLiteral("vi_overview.html"));
    for (const char* topic :
         {"Getting in and out", "VI Mode Never", "VI Mode Default", "Mouse Click Exits VI", "Counts",
          "Operators and motions", "Buffers", "Marks", "Repeating and undoing"})
        EXPECT_TRUE(overview.contains(QLatin1String(topic))) << topic;
}

// Each example row: the pattern, and the line with the part it finds in bold (none: no match).
TEST(HelpPages, TheRegularExpressionExamplesHold) {
    static const QRegularExpression row(
        QStringLiteral(R"re(<tr class="example"><td><code>(.*?)</code></td><td><code>(.*?)</code></td>)re"));
    int rows = 0;
    for (auto it = row.globalMatch(pageHtml(QStringLiteral("regex.html"))); it.hasNext(); ++rows) {
        const QRegularExpressionMatch m = it.next();
        const std::string pattern = unescapeHtml(m.captured(1));
        QString line = m.captured(2);
        const int open = line.indexOf(QStringLiteral("<b>")), close = line.indexOf(QStringLiteral("</b>"));
        const std::string before = unescapeHtml(open < 0 ? line : line.left(open));
        const std::string found = open < 0 ? "" : unescapeHtml(line.mid(open + 3, close - open - 3));
        const std::string after = open < 0 ? "" : unescapeHtml(line.mid(close + 4));
        Pattern p(pattern);
        ASSERT_EQ(p.status(), Pattern::ok) << pattern;
        int length = 0;
        const int at = p.find(before + found + after, 0, length);
        if (found.empty()) {
            EXPECT_EQ(at, -1) << pattern << " in " << before;
        } else {
            EXPECT_EQ(at, static_cast<int>(before.size())) << pattern << " in " << before + found + after;
            EXPECT_EQ(length, static_cast<int>(found.size())) << pattern << " in " << before + found + after;
        }
    }
    EXPECT_GE(rows, 15);
}

}  // namespace
}  // namespace qdx
