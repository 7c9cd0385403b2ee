#pragma once
// Where the editor's temporary files live. Each run keeps its files in a folder of its own, "qdx…" in
// $TMPDIR (default /tmp), holding a locked file; a run that crashed leaves its folder unlocked, and the
// next run sweeps it away.

#include <string>

namespace qdx {

class TempDir {
public:
    // The running program's folder, made on first use under $TMPDIR.
    static TempDir& process();

    // Makes a new run folder under `parent` (stale folders there are swept first).
    explicit TempDir(const std::string& parent);
    // Removes the folder and whatever is still in it.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    // Creates a new empty file "qdx…" (mode 0600) in the folder and returns its full path.
    // Throws TempFileError when it cannot.
    std::string createFile();

    // Removes folders "qdx…" under `parent` that belong to this user and whose run has ended.
    // Returns how many were removed.
    static int sweepStale(const std::string& parent);

    // $TMPDIR, or /tmp when it is unset or empty.
    static std::string systemTempPath();

private:
    std::string path_;
    int lockFd_ = -1;
};

// Deletes a file; a file that is already gone is not an error.
void removeFile(const std::string& path);

}  // namespace qdx
