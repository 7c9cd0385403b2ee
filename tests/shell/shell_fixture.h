#pragma once
// A frame on the offscreen platform with its own folders, settings file and clipboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

#include "shell/editor_view.h"
#include "shell/main_frame.h"
#include "shell/qt_clipboard.h"
#include "support/temp_env.h"

namespace qdx::test {

// Once the next modal loop runs, hands its visible top-level widget of type W to `act`.
template <typename W>
void whenShown(std::function<void(W*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<W*>(w); d && d->isVisible()) {
                act(d);
                return;
            }
        }
        ADD_FAILURE() << "no dialog is shown";
    });
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = std::make_unique<MainFrame>(shell, settings, !withCommandLine);
        frame->resize(800, 600);
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        shell.closingDown = true;
        frame.reset();
    }
    EditorView* open(const std::string& path, Qt::WindowStates state = Qt::WindowMaximized) {
        EditorView* v = frame->openInWindow(path, state);
        frame->focusWindow(v);
        QApplication::processEvents();
        return v;
    }

    bool withCommandLine = true;
    ScratchDir scratch;
    QtClipboard clipboard;
    TempDir temp{scratch.path()};
    ShellState shell{std::make_unique<SharedState>(clipboard, temp)};
    Settings settings{scratch.file("qndrix.ini")};
    std::unique_ptr<MainFrame> frame;
};

}  // namespace qdx::test
