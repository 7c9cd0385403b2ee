#pragma once
// Where the editor's temporary files live. Every run keeps its files in a folder of its own, "qdx…",
// inside one private folder of this user's, "quendrix-<uid>" in $TMPDIR (default /tmp). The run's
// folder holds a locked file; a run that crashed leaves its folder unlocked, and the next run sweeps
// it away. Nothing outside the private folder is ever swept.

#include <string>

#include "platform/file_io.h"

namespace qdx {

class TempDir {
public:
    // The running program's folder, made on first use under $TMPDIR.
    static TempDir& process();

    // Makes a new run folder in the private folder under `base` (stale run folders there are swept
    // first). Throws TempFileError when the private folder is not ours alone or nothing can be made.
    explicit TempDir(const std::string& base);
    // Removes the folder and whatever is still in it.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }

    // Creates a new empty file "qdx…" (mode 0600) in the folder and returns its full path.
    // Throws TempFileError when it cannot.
    std::string createFile();

    // The private folder that holds the runs' folders under `base`: "quendrix-<uid>".
    static std::string runsFolder(const std::string& base);

    // Removes the folders of ended runs from `runs` (a runsFolder): only real folders named "qdx" and six
    // characters, belonging to this user. Returns how many went.
    static int sweepStale(const std::string& runs);

    // $TMPDIR, or /tmp when it is unset or empty.
    static std::string systemTempPath();

private:
    std::string path_;
    FileHandle lock_;
};

// Deletes a file; a file that is already gone is not an error.
void removeFile(const std::string& path);

}  // namespace qdx
