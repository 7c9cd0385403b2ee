// The jump request: another process asks the running editor to show a file at a line. The server runs
// in this test's event loop; the asking side is the program itself or a raw socket.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/jump_client.h"
#include "shell/jump_request.h"
#include "shell/jump_server.h"
#include "support/temp_env.h"

namespace qdx {
namespace {

using namespace std::string_literals;

using Jump = std::pair<std::string, int32_t>;

sockaddr_un socketAddress(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

// Sends `bytes` to the socket at `path` and returns what comes back before the server hangs up, keeping
// the event loop running meanwhile. With `hangUp`, closes right after sending and returns nothing.
std::string ask(const std::string& path, const std::string& bytes, bool hangUp = false) {
    // Non-blocking, so a send or recv that cannot proceed returns EAGAIN at once and the lambda
    // below yields back to the event loop, where the server in this same thread accepts and
    // answers.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = socketAddress(path);
    // The connect error text becomes the returned answer, so a test comparing answers prints why
    // it could not connect instead of failing without a reason.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return "<cannot connect: " + std::string(std::strerror(errno)) + ">";
    }
    size_t sent = 0;
    std::string answer;
    // qWaitFor calls the lambda again and again, processing events in between, until it returns
    // true or 10000 ms pass; without that event processing the server would never read the
    // request.
    const bool done = QTest::qWaitFor(
        [&] {
            // Sending returns false even after progress, so events run between partial sends; a
            // 70000-byte request goes out over several calls.
            if (sent < bytes.size()) {
                const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n > 0) sent += static_cast<size_t>(n);
                // A send error other than EAGAIN, such as the server closing after refusing early,
                // stops sending; MSG_NOSIGNAL keeps that from raising SIGPIPE, and the answer
                // already written is still read.
                if (n < 0 && errno != EAGAIN) sent = bytes.size();  // refused early: read the answer
                return false;
            }
            if (hangUp) return true;
            char buf[256];
            // recv returning 0 means the server hung up, which ends the exchange; any other error
            // ends it too, with whatever was read so far.
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n > 0) answer.append(buf, static_cast<size_t>(n));
            return n == 0 || (n < 0 && errno != EAGAIN);
        },
        10000);
    close(fd);
    // A timeout appends "<no end>" so an exact comparison with the expected answer fails and shows
    // what arrived.
    return done ? answer : answer + "<no end>";
}

// exitCode is -1 when the program did not exit normally or had to be killed.
struct ClientRun {
    int exitCode;
    std::string err;
};

// Runs `quendrix ARGS` with the runtime folder `runtimeDir`, in `cwd`, without any display.
ClientRun runProgram(const QStringList& args, const std::string& runtimeDir, const std::string& cwd) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these three removed the program has no display to reach, so a run succeeds only if the
    // client path needs none.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    // The program looks for its folder under the runtime folder, so scratch.path() here makes it
    // find dir, which is scratch.file("quendrix").
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeDir));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(cwd));
    p.start(QStringLiteral(QDX_QUENDRIX_PROGRAM), args);
    // Waiting by polling keeps this process's event loop running; a blocking waitForFinished would
    // stop the server here from answering the program it waits on.
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000)) {
        p.kill();
        p.waitForFinished();
        return {-1, "<still running>"};
    }
    const int code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return {code, p.readAllStandardError().toStdString()};
}

// A socket file that nobody listens on, as an editor that was killed leaves it.
void leaveStaleSocket(const std::string& path) {
    // bind creates the socket file; closing it without listen leaves a file on which connect is
    // refused, the state start and the client must both recognise.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = socketAddress(path);
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
}

class JumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same path the program derives from the runtime folder that runProgram passes.
        dir = scratch.file("quendrix");
        // Each emitted jump is recorded; emissions arrive through the event loop, so tests wait
        // with waitForJumps before comparing.
        QObject::connect(&server, &JumpServer::jumpRequested,
                         [this](const std::string& path, int32_t line) { jumps.emplace_back(path, line); });
    }

    // At least n, not exactly n, so an unexpected extra jump still shows up in the full comparison
    // that follows.
    bool waitForJumps(size_t n) {
        return QTest::qWaitFor([&] { return jumps.size() >= n; }, 10000);
    }

    test::ScratchDir scratch;
    std::string dir;
    JumpServer server;
    std::vector<Jump> jumps;
};

TEST_F(JumpTest, TheProgramAsksTheRunningEditorWithoutADisplay) {
    ASSERT_EQ(server.start(dir), JumpServer::Start::listening);
    const std::string file = scratch.file("f.txt");
    test::writeBytes(file, "one\ntwo\n");
    mkdir(scratch.file("sub").c_str(), 0700);
    struct Case {
        QString path, line;
    };
    const Case cases[] = {
        {"sub/../f.txt", "0"},  // relative, made absolute by the caller
        {QString::fromStdString(scratch.path() + "//f.txt"), "1000000"},  // past the end: the window clamps
        {"./f.txt", "-7"},
    };
    for (const Case& c : cases) {
        // The working folder is the scratch folder, so "sub/../f.txt" and "./f.txt" both name
        // file.
        const ClientRun run = runProgram({"--jump", c.path, c.line}, scratch.path(), scratch.path());
        EXPECT_EQ(run.exitCode, 0) << c.path.toStdString() << ": " << run.err;
    }
    ASSERT_TRUE(waitForJumps(3));
    // Every spelling resolves to the one file, and each line number, 0, 1000000 and -7 alike,
    // arrives unchanged.
    EXPECT_EQ(jumps, (std::vector<Jump>{{file, 0}, {file, 1000000}, {file, -7}}));
}

TEST_F(JumpTest, TheProgramSaysWhyNoEditorTookTheRequest) {
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        std::string message;
    };
    // With no server started the folder does not exist; the program exits 1 when no editor takes
    // the request and 2 for a malformed command line.
    const Case noEditor[] = {
        {"no folder", {"--jump", "f", "1"}, 1, "no editor is running (no socket at " + dir + "/jump)"},
        {"line not a number", {"--jump", "f", "x"}, 2, "usage: quendrix --jump PATH LINE"},
        {"line with more after it", {"--jump", "f", "12x"}, 2, "usage:"},
        {"line missing", {"--jump", "f"}, 2, "usage:"},
        {"empty path", {"--jump", "", "1"}, 2, "usage:"},
    };
    for (const Case& c : noEditor) {
        const ClientRun run = runProgram(c.args, scratch.path(), scratch.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }

    // A private folder holding only a stale socket isolates the "nothing listens" case from the
    // missing-folder one.
    ASSERT_EQ(preparePrivateDir(dir, geteuid()), "");
    leaveStaleSocket(jumpSocketPath(dir));
    ClientRun run = runProgram({"--jump", "f", "1"}, scratch.path(), scratch.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no editor is running (nothing listens at"), std::string::npos) << run.err;

    // Once the folder is open to others the program refuses it, with the mode in its message,
    // before trying the socket.
    chmod(dir.c_str(), 0755);
    run = runProgram({"--jump", "f", "1"}, scratch.path(), scratch.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("will not use " + dir + ": other users have access to it (mode 0755)"),
              std::string::npos)
        << run.err;
}

TEST_F(JumpTest, AcceptedRequestsCarryTheCanonicalPathWhateverItsLength) {
    ASSERT_EQ(server.start(dir), JumpServer::Start::listening);
    // The 5000-byte component is longer than any file name can be, and "/a/./b//../c.txt" names
    // nothing that exists, so the expected results show the path is made canonical without asking
    // the file system.
    const std::string longPath = "/" + std::string(300, 'd') + "/" + std::string(5000, 'f');
    const struct {
        std::string sent, expected;
        int32_t line;
    } cases[] = {
        {"/a/./b//../c.txt", "/a/c.txt", 2147483647},
        {longPath, longPath, -2147483647 - 1},
        {"/odd\nname \xe9.txt", "/odd\nname \xe9.txt", 1},  // any bytes but NUL
    };
    std::vector<Jump> expected;
    for (const auto& c : cases) {
        // On failure only the expected size is printed, since the long path would flood the
        // output.
        EXPECT_EQ(ask(server.socketPath(), encodeJumpRequest({c.sent, c.line})), "OK\n") << c.expected.size();
        expected.emplace_back(c.expected, c.line);
    }
    ASSERT_TRUE(waitForJumps(expected.size()));
    EXPECT_EQ(jumps, expected);
}

TEST_F(JumpTest, BadRequestsAreRefusedAndNothingIsCarriedOut) {
    // A 200 ms limit makes the "silent caller" case end quickly with its timeout answer.
    server.setReadTimeout(200);
    ASSERT_EQ(server.start(dir), JumpServer::Start::listening);
    // From the cases, a request is this header, a line-number line, a path-length line, then
    // exactly that many path bytes.
    const std::string head = "QuenJump 1\n";
    const struct {
        const char* name;
        std::string bytes, answer;
    } cases[] = {
        {"not ours", "GET / HTTP/1.0\r\n\r\n", "ERR not a jump request\n"},
        {"other version", "QuenJump 2\n1\n2\n/a", "ERR not a jump request\n"},
        {"relative path", head + "1\n5\na.txt", "ERR relative path\n"},
        {"NUL in path", head + "1\n6\n/a\0.tx"s, "ERR NUL in path\n"},
        {"too long", head + "1\n70000\n/" + std::string(69999, 'a'), "ERR request too long\n"},
        {"huge length", head + "1\n99999999999\n/", "ERR malformed path length\n"},
        {"line not a number", head + "1x\n2\n/a", "ERR malformed line number\n"},
        {"line empty", head + "\n2\n/a", "ERR malformed line number\n"},
        {"line too long to be a number", head + std::string(65, '9') + "\n2\n/a",
         "ERR malformed line number\n"},
        {"empty path", head + "1\n0\n", "ERR empty path\n"},
        {"more than the length", head + "1\n2\n/ab", "ERR bytes after the path\n"},
        {"silent caller", head + "1\n", "ERR no request in time\n"},
    };
    // Each case uses a fresh connection, so one refusal cannot leave state for the next.
    for (const auto& c : cases)
        EXPECT_EQ(ask(server.socketPath(), c.bytes), c.answer) << c.name;
    // A caller that gives up halfway is dropped without an answer.
    ask(server.socketPath(), head + "1\n9\n/ab", true);

    // The server still works, and the one jump it carries out is the good request's.
    EXPECT_EQ(ask(server.socketPath(), encodeJumpRequest({"/good", 3})), "OK\n");
    // Posted work runs in order, so anything a refused request had posted would be here by now.
    ASSERT_TRUE(waitForJumps(1));
    // Only the good request's jump, so none of the refused or abandoned requests above reached the
    // signal.
    EXPECT_EQ(jumps, (std::vector<Jump>{{"/good", 3}}));
}

TEST_F(JumpTest, LineNumbersBeyond32BitsAreClamped) {
    ASSERT_EQ(server.start(dir), JumpServer::Start::listening);
    const std::string head = "QuenJump 1\n";
    // 2147483648 is one past INT32_MAX and becomes INT32_MAX; the 40 nines below become INT32_MIN,
    // while 65 digits were refused as malformed in the previous test.
    EXPECT_EQ(ask(server.socketPath(), head + "2147483648\n2\n/a"), "OK\n");
    EXPECT_EQ(ask(server.socketPath(), head + "-" + std::string(40, '9') + "\n2\n/b"), "OK\n");
    const std::string file = scratch.file("f.txt");
    test::writeBytes(file, "one\n");
    // The program clamps on its side too, both past the top and just below INT32_MIN.
    for (const char* line : {"99999999999999999999999", "-2147483649"}) {
        const ClientRun run = runProgram({"--jump", "f.txt", line}, scratch.path(), scratch.path());
        EXPECT_EQ(run.exitCode, 0) << line << ": " << run.err;
    }
    ASSERT_TRUE(waitForJumps(4));
    EXPECT_EQ(jumps, (std::vector<Jump>{
                         {"/a", INT32_MAX}, {"/b", INT32_MIN}, {file, INT32_MAX}, {file, INT32_MIN}}));
}

TEST_F(JumpTest, ACallerOfAnotherUserIsRefused) {
    // The server compares the caller's user with the allowed one, so this process, with its own
    // uid, is refused and told which user it is.
    server.setAllowedUid(geteuid() + 1);
    ASSERT_EQ(server.start(dir), JumpServer::Start::listening);
    EXPECT_EQ(ask(server.socketPath(), encodeJumpRequest({"/x", 1})),
              "ERR the caller is user " + std::to_string(geteuid()) + "\n");
    // Changing the allowed user takes effect on the server already listening.
    server.setAllowedUid(geteuid());
    EXPECT_EQ(ask(server.socketPath(), encodeJumpRequest({"/y", 2})), "OK\n");
    ASSERT_TRUE(waitForJumps(1));
    EXPECT_EQ(jumps, (std::vector<Jump>{{"/y", 2}}));
}

TEST_F(JumpTest, RequestsWaitingTogetherShareTheLastPathButKeepTheirLines) {
    // takeRequest queues requests directly, with no socket; both wait together before the event
    // loop runs.
    server.takeRequest({"/first", 10});
    server.takeRequest({"/second/../second", 20});
    // Nothing is emitted synchronously, which is what lets the two requests be handled together.
    EXPECT_TRUE(jumps.empty()) << "the window work waits for the event loop";
    ASSERT_TRUE(waitForJumps(2));
    // Both jumps take the last request's canonical path, "/second", but each keeps its own line.
    EXPECT_EQ(jumps, (std::vector<Jump>{{"/second", 10}, {"/second", 20}}));
}

TEST_F(JumpTest, OneInstanceListensAndAStaleSocketIsReplaced) {
    ASSERT_EQ(preparePrivateDir(dir, geteuid()), "");
    const std::string socketPath = jumpSocketPath(dir);
    // The stale socket must not stop the first server from listening.
    leaveStaleSocket(socketPath);
    auto first = std::make_unique<JumpServer>();
    ASSERT_EQ(first->start(dir), JumpServer::Start::listening);
    {
        JumpServer second;
        // A second start while the first listens reports otherInstance, and destroying it removes
        // nothing.
        EXPECT_EQ(second.start(dir), JumpServer::Start::otherInstance);
        EXPECT_FALSE(second.isListening());
    }  // and as it ends, it leaves the first one's socket alone
    EXPECT_EQ(ask(socketPath, encodeJumpRequest({"/by/the/first", 1})), "OK\n");

    // Destroying the listening server removes its socket file, so the next start finds a free
    // place.
    first.reset();
    EXPECT_FALSE(test::fileExists(socketPath));
    ASSERT_EQ(server.start(dir), JumpServer::Start::listening);
    EXPECT_EQ(ask(socketPath, encodeJumpRequest({"/by/the/next", 2})), "OK\n");
    ASSERT_TRUE(waitForJumps(1));
    EXPECT_EQ(jumps, (std::vector<Jump>{{"/by/the/next", 2}}));
}

TEST_F(JumpTest, TheCallerChecksWhoListens) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can hand the folder to another user";
    ASSERT_EQ(server.start(dir), JumpServer::Start::listening);
    const uid_t other = 4242;
    // The folder now belongs to another user while the listener is root, so the client, run as
    // user 4242 by sendJump, finds the editor is not that user's and refuses.
    ASSERT_EQ(chown(dir.c_str(), other, static_cast<gid_t>(-1)), 0);
    const JumpOutcome outcome = sendJump(dir, "/x", 1, {other, 2000});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.message, "the editor at " + server.socketPath() + " belongs to user 0");
    // Gives the folder back to root.
    ASSERT_EQ(chown(dir.c_str(), 0, static_cast<gid_t>(-1)), 0);
}

// preparePrivateDir returns an empty string when the folder can be used and the reason otherwise;
// a missing folder is created.
TEST(JumpFolderTest, OnlyAPrivateFolderOfOursIsUsed) {
    test::ScratchDir scratch;
    const uid_t me = geteuid();
    const std::string missing = scratch.file("missing"), good = scratch.file("good"),
                      open = scratch.file("open"), link = scratch.file("link"), file = scratch.file("file");
    ASSERT_EQ(mkdir(good.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    // Widening after mkdir sets 0750 exactly, since the umask could strip bits from mkdir's own
    // mode.
    ASSERT_EQ(chmod(open.c_str(), 0750), 0);
    ASSERT_EQ(symlink(good.c_str(), link.c_str()), 0);
    test::writeBytes(file, "");
    const struct {
        std::string dir;
        uid_t uid;
        std::string why;
    } cases[] = {
        {missing, me, ""},
        {good, me, ""},
        {open, me, "other users have access to it (mode 0750)"},
        {link, me, "it is a symbolic link"},
        {file, me, "it is not a folder"},
        {good, me + 1, "it belongs to user " + std::to_string(me)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preparePrivateDir(c.dir, c.uid), c.why) << c.dir;
    struct stat st;
    // The created folder must have exactly mode 0700, with no other bits set.
    ASSERT_EQ(lstat(missing.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // For each refused folder start fails and leaves neither a lock file nor a socket behind.
    for (const std::string& dir : {open, link, file}) {
        JumpServer server;
        EXPECT_EQ(server.start(dir), JumpServer::Start::failed) << dir;
        EXPECT_FALSE(test::fileExists(jumpLockPath(dir))) << dir;
        EXPECT_FALSE(test::fileExists(jumpSocketPath(dir))) << dir;
    }
}

}  // namespace
}  // namespace qdx
