// The window's file on disk: noticing that another program changed it, and the questions asked before
// a save would overwrite what the window never showed.

#include "editor/file_editor.h"
#include "platform/file_identity.h"

namespace qdx {

std::optional<FileIdentity> FileEditor::changeOnDisk() const {
    if (fileName.empty() || !store.diskIdentity) return std::nullopt;
    const std::optional<FileIdentity> now = identityAt(fileName);
    // A file that is gone has nothing to reload and nothing a save would overwrite.
    if (!now || !now->exists || *now == *store.diskIdentity) return std::nullopt;
    return now;
}

void FileEditor::checkDiskChange() {
    const std::optional<FileIdentity> now = changeOnDisk();
    if (!now || (changeOffered_ && *changeOffered_ == *now)) return;
    changeOffered_ = now;  // once per change, whatever the answer
    if ((store.modified || lineDirty) &&
        port_.message(fileName +
                          " has been changed on disk by another program. Reload it and lose the changes "
                          "made here?",
                      "File Changed", Icon::question, Buttons::yesNoDefaultNo) != Answer::yes) {
        return;
    }
    reloadFromDisk();
}

bool FileEditor::mayOverwriteChange() {
    if (!changeOnDisk()) return true;
    return port_.message(fileName + " has been changed on disk by another program. Save anyway?",
                         "File Changed", Icon::warning, Buttons::yesNoDefaultNo) == Answer::yes;
}

bool FileEditor::mayReplaceIncomplete(const std::string& path) {
    if (!incompleteRead || fileName.empty()) return true;
    if (canonicalPath(path) != fileName) {
        // Another name may still be the same file.
        const std::optional<FileIdentity> a = identityAt(path), b = identityAt(fileName);
        if (!a || !b || !a->exists || !b->exists || a->device != b->device || a->inode != b->inode)
            return true;
    }
    const int32_t n = store.count();
    const std::string lines = n == 1 ? "1 line" : std::to_string(n) + " lines";
    return port_.message(fileName + " was not read completely. Saving replaces the file with the " + lines +
                             " shown. Save anyway?",
                         "Incomplete File", Icon::warning, Buttons::yesNoDefaultNo) == Answer::yes;
}

}  // namespace qdx
