// A file's life in a window: loading it with every failure told in words, and the window's title.

#include <algorithm>
#include <optional>

#include "editor/file_editor.h"
#include "platform/file_error.h"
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

bool FileEditor::readIntoStore(const std::string& path, int32_t& split) {
    maxLineWidth = 0;
    const TextMeasure& font = shared_.font();
    const bool ok = store.open(
        path, [&font](std::string_view text, int tabStop) { return font.width(text, tabStop); },
        shared_.tabStopPixels(), maxLineWidth, split);
    setHorizontalRange();
    return ok;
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

void FileEditor::resetViState() {
    viCount = 0;
    pendingKind = 0;
    pendingOperator = 0;
    port_.repaintStatus(StatusField::count);
    port_.repaintStatus(StatusField::motion);
    port_.repaintStatus(StatusField::operation);
}

void FileEditor::createUntitled() {
    setTitle("Untitled");
}

void FileEditor::loadFile(const std::string& path) {
    BusyCursor busy(port_);
    if (!queryClose()) return;
    const std::string canonical = canonicalPath(path);
    if (canonical == fileName) return;  // already in this window
    bool ok = true;
    int32_t split = 0;
    try {
        ok = readIntoStore(path, split);
    } catch (const FileEditorException&) {
        port_.message("File exceeds maximum\nline limit.\nEditor file truncated.", path, Icon::error);
    } catch (const FileError& e) {
        if (e.cause() == FileError::accessDenied) {
            port_.message("Access Denied.", path, Icon::error);
        } else {
            port_.message("Not enough space to open " + path + ".\n", "TEMP Full", Icon::error);
        }
    }
    if (!ok) port_.message("Not enough memory to open " + path + ".\n", "Out Of Memory", Icon::error);
    if (split > 0) {
        port_.message(path + "\n" + splitMessage(split), "File Modified", Icon::information);
    }
    if (store.replacedNulCount() > 0) {
        port_.message(path + "\n" + nulMessage(store.replacedNulCount()), "File Modified", Icon::information);
    }
    fileName = canonical;
    setVerticalRange();
    titleByFileState(path);
    resetAfterLoad();
}

void FileEditor::reloadFile() {
    if (fileName.empty()) return;
    if (shared_.prefs.confirmRefresh &&
        port_.message("Reload file from disk?", "Refresh", Icon::question, Buttons::yesNo) == Answer::no) {
        return;
    }
    BusyCursor busy(port_);
    clearSelection();
    setModifiedClean();
    indentOnly = false;
    const int32_t oldTop = topLine, oldLine = caret.line;
    store.reset();
    bool ok = true;
    int32_t split = 0;
    try {
        ok = readIntoStore(fileName, split);
    } catch (const FileEditorException&) {
        port_.message("File exceeds maximum\nline limit.\nEditor file truncated.", "Error", Icon::error);
    } catch (const FileError&) {
        port_.message("Not enough space to open this file.\n", "TEMP Full", Icon::error);
    }
    if (!ok) port_.message("Not enough memory to open this file.\n", "Out Of Memory", Icon::error);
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
    caret.line = -1;
    gotoLine(std::max(0, std::min(oldLine, lastLine())), false, true);
    goalCell = 0;
    caret.column = 0;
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
        commitLine();
        setModifiedClean();
        indentOnly = false;
        saved = store.save(path, force);
    }
    if (!saved) port_.message("Unable to save file\n" + path, "File I/O Error", Icon::warning);
    return saved;
}

bool FileEditor::saveFile() {
    if (fileName.empty()) return saveFileAs();
    if (!writeTo(fileName, false)) return false;
    setTitle(fileName);  // a "New File" or "Read Only" prefix goes
    port_.repaintStatus(StatusField::modified);
    return true;
}

bool FileEditor::saveFileAs() {
    const std::string initial = fileName.empty() ? std::string() : fileName.substr(fileName.rfind('/') + 1);
    const std::optional<std::string> path = port_.askSaveAsPath(initial);
    if (!path || !writeTo(*path, true)) return false;
    fileName = canonicalPath(*path);
    setTitle(fileName);
    shared_.addRecentFile(*path);
    port_.repaintStatus(StatusField::modified);
    return true;
}

bool FileEditor::queryClose() {
    commitLine();
    if (!store.modified) return true;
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
    caret.line = -1;  // so that gotoLine loads the line
    lineDirty = false;
    indentOnly = false;
    gotoLine(static_cast<int32_t>(std::min(static_cast<uint32_t>(caretLine), last)), false, true);
    caret.column = static_cast<int32_t>(indentationLength(lineText));
    goalCell = 0;
    placeCaret();
    setVerticalPos();
}

}  // namespace qdx
