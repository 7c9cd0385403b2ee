// The Qt tests run inside one QApplication on the offscreen platform.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <cstdlib>
#include <string>

#include "support/temp_env.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, the jump socket and temporary files go to folders of this run, not the user's; ctest
    // runs every test as a process of its own, so the folders go when it ends.
    const qdx::test::ScratchDir base;
    for (const char* sub : {"/config", "/runtime", "/tmp"})
        mkdir((base.path() + sub).c_str(), 0700);
    setenv("XDG_CONFIG_HOME", (base.path() + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base.path() + "/runtime").c_str(), 1);
    setenv("TMPDIR", (base.path() + "/tmp").c_str(), 1);
    int result;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
