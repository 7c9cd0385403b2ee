#pragma once
// The running editor's end of the jump request: a local socket in a folder private to the user. Each
// request is handled in two halves: the first copies the path into the one pending slot and answers the
// caller at once; the second, posted through the event loop, asks for the window work.

#include <sys/types.h>

#include <QObject>
#include <cstdint>
#include <string>

#include "platform/file_io.h"
#include "shell/jump_request.h"

class QLocalServer;
class QLocalSocket;

namespace qdx {

class JumpServer : public QObject {
    Q_OBJECT
public:
    enum class Start { listening, otherInstance, failed };

    explicit JumpServer(QObject* parent = nullptr);
    ~JumpServer() override;

    // Prepares the private folder `dir`, takes its lock and listens there. Only the instance holding the
    // lock listens; another one gets `otherInstance` and serves nothing. `failed` is explained on stderr.
    Start start(const std::string& dir);
    bool isListening() const;
    const std::string& socketPath() const { return socketPath_; }

    // Whose programs may ask; the tests stand in for another user by changing it. Defaults to ours.
    void setAllowedUid(uid_t uid) { allowedUid_ = uid; }
    // How long a caller may take to send its request before it is dropped.
    void setReadTimeout(int ms) { readTimeoutMs_ = ms; }

    // The first half of an accepted request.
    void takeRequest(const JumpRequest& request);

signals:
    // `path` is canonical; `line` is 1-based and not yet clamped.
    void jumpRequested(const std::string& path, int32_t line);

private:
    void serve(QLocalSocket* socket);
    void readRequest(QLocalSocket* socket, std::string& received);
    void answer(QLocalSocket* socket, const std::string& error);
    void carryOut(int32_t line);

    QLocalServer* server_ = nullptr;
    FileHandle lock_;
    std::string socketPath_;
    uid_t allowedUid_;
    int readTimeoutMs_ = 5000;
    std::string pendingPath_;
};

}  // namespace qdx
