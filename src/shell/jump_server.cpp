#include "shell/jump_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/paths.h"

namespace qdx {

namespace {

void complain(const std::string& what) {
    std::fprintf(stderr, "quendrix: %s\n", what.c_str());
}

}  // namespace

JumpServer::JumpServer(QObject* parent) : QObject(parent), allowedUid_(geteuid()) {}

JumpServer::~JumpServer() {
    // Closing removes the socket file; only then may another instance take the lock and bind anew.
    delete server_;
    lock_.reset(-1);
}

bool JumpServer::isListening() const {
    return server_ && server_->isListening();
}

JumpServer::Start JumpServer::start(const std::string& dir) {
    const std::string refused = "not listening for jump requests in " + dir + ": ";
    std::string why = preparePrivateDir(dir, geteuid());
    if (!why.empty()) {
        complain(refused + why);
        return Start::failed;
    }
    const std::string socketPath = jumpSocketPath(dir);
    if (socketPath.size() >= sizeof(sockaddr_un::sun_path)) {
        complain(refused + "the path is too long for a local socket");
        return Start::failed;
    }

    const std::string lockPath = jumpLockPath(dir);
    lock_.reset(open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock_.get() < 0) {
        complain(refused + "cannot open " + lockPath + ": " + std::strerror(errno));
        return Start::failed;
    }
    if (flock(lock_.get(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        lock_.reset(-1);
        if (err == EWOULDBLOCK) return Start::otherInstance;
        complain(refused + "cannot lock " + lockPath + ": " + std::strerror(err));
        return Start::failed;
    }

    // Holding the lock, any socket file left here is from an instance that ended without removing it.
    if (unlink(socketPath.c_str()) != 0 && errno != ENOENT) {
        complain(refused + "cannot remove the old socket: " + std::strerror(errno));
        return Start::failed;
    }
    server_ = new QLocalServer(this);
    if (!server_->listen(QFile::decodeName(QByteArray::fromStdString(socketPath)))) {
        complain(refused + server_->errorString().toStdString());
        delete server_;
        server_ = nullptr;
        return Start::failed;
    }
    // The folder already keeps others out; the socket itself need not invite them either.
    chmod(socketPath.c_str(), 0600);
    socketPath_ = socketPath;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            serve(socket);
    });
    return Start::listening;
}

void JumpServer::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    uid_t peer = 0;
    if (!peerUid(static_cast<int>(socket->socketDescriptor()), peer)) {
        answer(socket, "cannot identify the caller");
        return;
    }
    if (peer != allowedUid_) {
        answer(socket, "the caller is user " + std::to_string(peer));
        return;
    }

    // A caller that never finishes its request must not hold on to the editor.
    socket->setReadBufferSize(kJumpMaxRequest + 1);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [this, socket] { answer(socket, "no request in time"); });
    timer->start(readTimeoutMs_);

    auto received = std::make_shared<std::string>();
    connect(socket, &QLocalSocket::readyRead, this,
            [this, socket, received] { readRequest(socket, *received); });
    if (socket->bytesAvailable() > 0) readRequest(socket, *received);
}

void JumpServer::readRequest(QLocalSocket* socket, std::string& received) {
    received += socket->readAll().toStdString();
    JumpRequest request;
    std::string why;
    switch (parseJumpRequest(received, request, why)) {
        case JumpParse::incomplete:
            return;
        case JumpParse::refused:
            answer(socket, why);
            return;
        case JumpParse::complete:
            takeRequest(request);
            answer(socket, {});
            return;
    }
}

void JumpServer::answer(QLocalSocket* socket, const std::string& error) {
    // Whatever the caller sends from now on is ignored.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    for (QTimer* timer : socket->findChildren<QTimer*>())
        timer->stop();
    if (!error.empty()) complain("jump request refused: " + error);
    if (socket->state() != QLocalSocket::ConnectedState) {
        socket->deleteLater();  // the caller is gone; nobody to answer
        return;
    }
    socket->write(error.empty() ? QByteArray("OK\n") : QByteArray::fromStdString("ERR " + error + "\n"));
    socket->disconnectFromServer();
    if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
}

void JumpServer::takeRequest(const JumpRequest& request) {
    // One slot: a later request replaces the path of one not yet carried out; each keeps its line.
    pendingPath_ = absolutePath(request.path);
    QMetaObject::invokeMethod(
        this, [this, line = request.line] { carryOut(line); }, Qt::QueuedConnection);
}

void JumpServer::carryOut(int32_t line) {
    emit jumpRequested(pendingPath_, line);
}

}  // namespace qdx
