// A file's life in a window: loading it with every failure told in words, and the window's title.

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "editor/file_editor.h"
#include "platform/file_error.h"
#include "platform/file_identity.h"
#include "platform/paths.h"

namespace qdx {

std::string canonicalPath(const std::string& name) {
    return absolutePath(name);
}

namespace {

std::string nulMessage(int64_t count) {
    if (count == 1) return "1 NUL character was found\nand has been replaced by a blank.";
    return std::to_string(count) + " NUL characters were found\nand have been replaced by blanks.";
}

std::string splitMessage(int32_t count) {
    if (count == 1) return "1 line was too long\nand has been split.";
    return std::to_string(count) + " lines were too long\nand have been split.";
}

}  // namespace

void FileEditor::setTitle(const std::string& text) {
    title = text;
    port_.setTitle(text);
}

bool FileEditor::readIntoStore(LineStore& into, const std::string& path, int32_t& split, int32_t& width) {
    width = 0;
    const TextMeasure& font = shared_.font();
    return into.open(
        path, [&font](std::string_view text, int tabStop) { return font.width(text, tabStop); },
        shared_.tabStopPixels(), width, split);
}

void FileEditor::titleByFileState(const std::string& shownPath) {
    switch (store.fileState) {
        case FileState::noAccess:
            port_.message(shownPath, "Access Denied", Icon::information);
            break;
        case FileState::newFile:
            setTitle("New File - " + fileName);
            break;
        case FileState::readOnly:
            setTitle("Read Only - " + fileName);
            break;
        case FileState::readWrite:
            setTitle(fileName);
            break;
    }
}

void FileEditor::resetAfterLoad() {
    port_.invalidateAll();
    indentOnly = false;
    setModifiedClean();
    resetViState();
    insertOpen = false;
}

void FileEditor::createUntitled() {
    setTitle("Untitled");
}

// A path that cannot be opened for reading: what it is, in words.
void FileEditor::tellUnreadable(const std::string& path) {
    switch (fileKindAt(path)) {
        case FileKind::folder:
            port_.message(path + "\nis a folder, not a file.", "Open File", Icon::error);
            break;
        case FileKind::other:
            port_.message(path + "\nis not a regular file.", "Open File", Icon::error);
            break;
        default:
            port_.message("Access Denied.", path, Icon::error);
    }
}

// A window whose file could not be read at all names no file: a save asks for a name and can never
// write over the file whose text it never had.
void FileEditor::loadFile(const std::string& path) {
    BusyCursor busy(port_);
    if (!queryClose()) return;
    const std::string canonical = canonicalPath(path);
    if (canonical == fileName) return;  // already in this window
    bool ok = true, complete = true, unreadable = false;
    int32_t split = 0;
    try {
        ok = complete = readIntoStore(store, path, split, maxLineWidth);
    } catch (const FileEditorException&) {
        complete = false;
        port_.message("File exceeds maximum\nline limit.\nEditor file truncated.", path, Icon::error);
    } catch (const FileError& e) {
        if (e.cause() == FileError::accessDenied) {
            unreadable = true;
            tellUnreadable(path);
        } else {
            complete = false;
            port_.message("Not enough space to open " + path + ".\n", "TEMP Full", Icon::error);
        }
    }
    setHorizontalRange();
    if (!ok) port_.message("Not enough memory to open " + path + ".\n", "Out Of Memory", Icon::error);
    if (split > 0) {
        port_.message(path + "\n" + splitMessage(split), "File Modified", Icon::information);
    }
    if (store.replacedNulCount() > 0) {
        port_.message(path + "\n" + nulMessage(store.replacedNulCount()), "File Modified", Icon::information);
    }
    incompleteRead = !complete;
    setVerticalRange();
    if (unreadable) {
        fileName.clear();
    } else {
        fileName = store.fileState == FileState::noAccess ? std::string() : canonical;
        titleByFileState(path);
    }
    if (fileName.empty()) setTitle("Untitled");
    resetAfterLoad();
}

void FileEditor::reloadFile() {
    if (fileName.empty()) return;
    if (shared_.prefs.confirmRefresh &&
        port_.message("Reload file from disk?", "Refresh", Icon::question, Buttons::yesNo) == Answer::no) {
        return;
    }
    reloadFromDisk();
}

// The file is read into a fresh store, and the window takes its text only when the whole file was
// read; otherwise the window keeps its text, undo log and marks as they were.
std::unique_ptr<LineStore> FileEditor::readWholeFile(int32_t& split, int32_t& width) {
    bool ok = true;
    try {
        auto fresh = std::make_unique<LineStore>(temp_);
        ok = readIntoStore(*fresh, fileName, split, width);
        if (ok && fresh->fileState == FileState::newFile) {
            // Nothing to reload: an empty window would lose the text it has.
            port_.message(fileName + "\nis no longer on the disk.\nThe window keeps its text.", "Error",
                          Icon::error);
            return nullptr;
        }
        if (ok && fresh->fileState != FileState::noAccess) return fresh;
        if (ok) port_.message(fileName, "Access Denied", Icon::information);
    } catch (const FileEditorException&) {
        // Unlike opening, a refresh that cannot take the whole file keeps the window's text.
        port_.message("File exceeds maximum\nline limit.\nThe window keeps its text.", "Error", Icon::error);
    } catch (const FileError& e) {
        if (e.cause() == FileError::accessDenied) {
            tellUnreadable(fileName);
        } else {
            port_.message("Not enough space to open this file.\n", "TEMP Full", Icon::error);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) port_.message("Not enough memory to open this file.\n", "Out Of Memory", Icon::error);
    return nullptr;
}

void FileEditor::reloadFromDisk() {
    BusyCursor busy(port_);
    int32_t split = 0, width = 0;
    std::unique_ptr<LineStore> fresh = readWholeFile(split, width);
    if (!fresh) return;
    clearSelection();
    setModifiedClean();
    indentOnly = false;
    const int32_t oldTop = topLine, oldLine = caret.line;
    store.swap(*fresh);
    fresh.reset();  // the old text and its temporary file
    incompleteRead = false;
    maxLineWidth = width;
    setHorizontalRange();
    if (split > 0) {
        port_.message(splitMessage(split), "File Modified", Icon::information);
    }
    if (store.replacedNulCount() > 0)
        port_.message(nulMessage(store.replacedNulCount()), "File Modified", Icon::information);
    setVerticalRange();
    titleByFileState(fileName);
    resetAfterLoad();
    port_.repaintStatus(StatusField::modified);
    topLine = std::min(oldTop, lastLine());
    caret.line = -1;  // the window holds no line of the new text yet
    moveCaret(std::max(0, std::min(oldLine, lastLine())), Column::at(0), Move::endInsert);
    ensureCaretVisible();
    setVerticalPos();
    leftCell = 0;
    port_.setScrollPos(ScrollBar::horizontal, 0);
}

// The working line first, then the store to `path`; a failure is told and the window keeps its text.
bool FileEditor::writeTo(const std::string& path, bool force) {
    bool saved;
    {
        BusyCursor busy(port_);
        // The file must get what the window shows; the refusal was told.
        if (!commitLine()) return false;
        setModifiedClean();
        indentOnly = false;
        saved = store.save(path, force);
    }
    if (!saved) {
        port_.message("Unable to save file\n" + path, "File I/O Error", Icon::warning);
        return false;
    }
    incompleteRead = false;  // the file now holds what the window shows
    return true;
}

bool FileEditor::saveFile() {
    if (fileName.empty()) return saveFileAs();
    // A file that is not there is made, modified or not; one not read completely is replaced once the
    // user agreed to it; otherwise an unmodified window has nothing to write.
    const std::optional<FileIdentity> now = identityAt(fileName);
    const bool absent = now && !now->exists;
    if (!store.modified && !lineDirty && !indentOnly && !incompleteRead && !absent) return true;
    if (!mayOverwriteChange() || !mayReplaceIncomplete(fileName)) return false;
    if (!writeTo(fileName, absent || incompleteRead)) return false;
    setTitle(fileName);  // a "New File" or "Read Only" prefix goes
    port_.repaintStatus(StatusField::modified);
    return true;
}

bool FileEditor::saveFileAs() {
    const std::string initial = fileName.empty() ? std::string() : fileName.substr(fileName.rfind('/') + 1);
    const std::optional<std::string> path = port_.askSaveAsPath(initial);
    if (!path || !mayReplaceIncomplete(*path) || !writeTo(*path, true)) return false;
    fileName = canonicalPath(*path);
    setTitle(fileName);
    shared_.addRecentFile(*path);
    port_.repaintStatus(StatusField::modified);
    return true;
}

bool FileEditor::queryClose() {
    // A working line the store refused is a change the store does not hold: the user is asked too.
    if (commitLine() && !store.modified) return true;
    switch (port_.message(title + "\nis modified.  Save changes?", "Close Window", Icon::question,
                          Buttons::yesNoCancel)) {
        case Answer::cancel:
            return false;
        case Answer::no:
            return true;
        default:
            return saveFile();
    }
}

bool saveAllFiles(SharedState& shared) {
    bool result = true;
    // Newest first; a save may add to the recently used files but never opens or closes a window.
    const std::vector<FileEditor*> editors = shared.editors();
    for (FileEditor* e : editors) {
        result = e->saveFile();
        if (!result) break;
    }
    return result;
}

FileEditor* nextEditor(SharedState& shared, FileEditor* from) {
    const std::vector<FileEditor*>& list = shared.editors();
    const auto at = std::find(list.begin(), list.end(), from);
    if (at == list.end() || list.size() < 2) return nullptr;
    size_t i = static_cast<size_t>(at - list.begin());
    for (size_t step = 1; step < list.size(); ++step) {
        FileEditor* e = list[(i + step) % list.size()];
        if (!e->port().isMinimized()) return e;
    }
    return nullptr;
}

void FileEditor::openAt(const std::string& path, int32_t caretLine, int32_t top) {
    loadFile(path);
    // Compared as unsigned numbers: a negative line counts as too large.
    const uint32_t last = static_cast<uint32_t>(lastLine());
    topLine = static_cast<int32_t>(std::min(static_cast<uint32_t>(top), last));
    caret.line = -1;  // so that the move loads the line
    lineDirty = false;
    indentOnly = false;
    moveCaret(static_cast<int32_t>(std::min(static_cast<uint32_t>(caretLine), last)), Column::firstNonBlank(),
              Move::endInsert);
    store.expectEditsAt(caret.line);
    placeCaret();
    setVerticalPos();
}

}  // namespace qdx
