#pragma once
// Answering a modal dialog in a test: the act runs once the dialog's own event loop has started.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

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

}  // namespace qdx::test
