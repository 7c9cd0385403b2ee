// The Qt tests run inside one QApplication on the offscreen platform.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, the jump socket and temporary files go to folders of this run, not the user's.
    char base[] = "/tmp/qdxshell-XXXXXX";
    if (mkdtemp(base)) {
        const std::string b = base;
        for (const char* sub : {"/config", "/runtime", "/tmp"})
            mkdir((b + sub).c_str(), 0700);
        setenv("XDG_CONFIG_HOME", (b + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (b + "/runtime").c_str(), 1);
        setenv("TMPDIR", (b + "/tmp").c_str(), 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
