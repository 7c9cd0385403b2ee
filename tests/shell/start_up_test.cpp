// The program started as a user starts it: what its command line opens.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QTest>
#include <string>

#include "platform/temp_dir.h"
#include "shell/jump_request.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

// The temporary files of the running programs under `base`: one for the buffers and one per window.
int temporaryFiles(const std::string& base) {
    const std::string tmp = TempDir::runsFolder(base);
    int n = 0;
    DIR* top = opendir(tmp.c_str());
    if (!top) return -1;
    while (dirent* run = readdir(top)) {
        if (std::string(run->d_name).rfind("qdx", 0) != 0) continue;
        DIR* d = opendir((tmp + "/" + run->d_name).c_str());
        if (!d) continue;
        while (dirent* f = readdir(d))
            n += std::string(f->d_name).rfind("qdx", 0) == 0;
        closedir(d);
    }
    closedir(top);
    return n;
}

// The program, offscreen, with its settings and runtime folders in `scratch` and its temporary files in
// `tmp`.
void startProgram(QProcess& p, const test::ScratchDir& scratch, const QStringList& args,
                  const std::string& tmp) {
    for (const char* sub : {"/config", "/config/quendrix", "/run", "/tmp"})
        mkdir((scratch.path() + sub).c_str(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(scratch.file("config")));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(scratch.file("run")));
    env.insert("TMPDIR", QString::fromStdString(tmp));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(scratch.path()));
    p.start(QStringLiteral(QDX_QUENDRIX_PROGRAM), args);
}

// Qt's own options (here -reverse) are Qt's: they are no files to open, and a command line of nothing
// else is an empty one, which brings back the windows of the last run.
TEST(StartUp, QtOptionsAreNotFilesToOpen) {
    test::ScratchDir scratch;
    QProcess p;
    test::writeBytes(scratch.file("a.txt"), "a\n");
    test::writeBytes(scratch.file("b.txt"), "b\n");
    mkdir(scratch.file("config").c_str(), 0700);
    mkdir(scratch.file("config/quendrix").c_str(), 0700);
    test::writeBytes(
        scratch.file("config/quendrix/qndrix.ini"),
        "[Quendrix Lite]\nWindow 0=" + scratch.file("a.txt") + "\nWindow 1=" + scratch.file("b.txt") + "\n");
    startProgram(p, scratch, {"-reverse"}, scratch.file("tmp"));
    // The jump socket is made once the windows are open.
    const std::string socket = jumpSocketPath(jumpDirectory(scratch.file("run").c_str(), geteuid()));
    const bool started = QTest::qWaitFor([&] { return test::fileExists(socket); }, 20000);
    const int files = temporaryFiles(scratch.file("tmp"));
    p.terminate();
    p.waitForFinished();
    ASSERT_TRUE(started) << p.readAllStandardError().toStdString();
    EXPECT_EQ(files, 3);  // the buffers and the two windows of the last run
}

// Without a folder for its temporary files the program cannot keep any text: it says why and ends.
TEST(StartUp, WithoutATemporaryFolderTheProgramSaysWhyAndEnds) {
    test::ScratchDir scratch;
    QProcess p;
    startProgram(p, scratch, {}, scratch.file("missing"));
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_NE(err.find("quendrix: cannot create a temporary folder in " + scratch.file("missing")),
              std::string::npos)
        << err;
}

}  // namespace
}  // namespace qdx
