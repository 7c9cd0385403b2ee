#pragma once
// Backups of files that a save writes in place. Before such a save overwrites a file it copies the
// file's text into the backup folder, where the copy stays until the save has completed; a save that
// never completed (the editor was killed, the machine stopped) leaves it there, and the next start
// tells the user where it is and which file it belongs to. Nothing else ever removes such a backup.
//
// A backup is two files in the folder: "NAME.XXXXXX.bak", an exact copy of the file, and
// "NAME.XXXXXX.path", the full path of the file it belongs to followed by a newline. The record is
// written only once the copy is complete and on disk, and it is removed first when the save is done, so
// a copy without its record never stands for an interrupted save. While its save runs the copy is
// locked, and other runs of the editor leave it alone.

#include <string>
#include <vector>

#include "platform/file_io.h"

namespace qdx {

// $XDG_STATE_HOME/quendrix/backup (default ~/.local/state/quendrix/backup); empty without a home.
std::string backupFolder();

class SaveBackup {
public:
    explicit SaveBackup(std::string folder = backupFolder());
    // The files stay unless discard() ran: they are all that is left of a save that did not complete.
    ~SaveBackup() = default;
    SaveBackup(const SaveBackup&) = delete;
    SaveBackup& operator=(const SaveBackup&) = delete;

    // Copies the file open for reading at `fd`, whose full path is `file`, into the folder (mode 0700,
    // made if missing) and records which file it belongs to. False, leaving nothing behind, when it
    // cannot.
    bool make(const std::string& file, int fd);
    // The copy, open for reading, to put the old text back with.
    int fd() const { return copy_.get(); }
    const std::string& path() const { return copyPath_; }
    // The save completed, or the old text is back: record and copy go.
    void discard();

private:
    bool writeRecord(const std::string& file);

    std::string folder_;
    std::string copyPath_, recordPath_;
    FileHandle copy_;
};

struct InterruptedSave {
    std::string file;    // the file the save was writing
    std::string backup;  // its text from before that save
};

// The backups in `folder` left by saves that did not complete, in the order of their names. Leftovers
// of saves that had not yet begun to write (a copy without its record, a record without its copy) are
// removed; backups whose save is running now are passed over.
std::vector<InterruptedSave> interruptedSaves(const std::string& folder = backupFolder());

}  // namespace qdx
