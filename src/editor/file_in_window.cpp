// A file's life in a window: loading it with every failure told in words, and the window's title.

#include <algorithm>

#include "editor/file_editor.h"
#include "platform/file_error.h"
#include "platform/paths.h"

namespace qdx {

void FileEditor::loadFile(const std::string& path) {
    BusyCursor busy(port_);
    const std::string canonical = absolutePath(path);
    if (canonical == fileName) return;  // already in this window
    bool ok = true;
    int32_t split = 0;
    try {
        maxLineWidth = 0;
        const TextMeasure& font = shared_.font();
        ok = store.open(
            path, [&font](std::string_view text, int tabStop) { return font.width(text, tabStop); },
            shared_.tabStopPixels(), maxLineWidth, split);
        setHorizontalRange();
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
        port_.message(path + "\n" + std::to_string(split) + " lines were too long\nand have been split.",
                      "File Modified", Icon::information);
    }
    if (store.replacedNulCount() > 0) {
        port_.message(path + "\n" + std::to_string(store.replacedNulCount()) +
                          " NUL characters were found\nand have been replaced by blanks.",
                      "File Modified", Icon::information);
    }
    fileName = canonical;
    setVerticalRange();
    switch (store.fileState) {
        case FileState::noAccess:
            port_.message(path, "Access Denied", Icon::information);
            break;
        case FileState::newFile:
            port_.setTitle("New File - " + fileName);
            break;
        case FileState::readOnly:
            port_.setTitle("Read Only - " + fileName);
            break;
        case FileState::readWrite:
            port_.setTitle(fileName);
            break;
    }
    port_.invalidateAll();
    indentOnly = false;
    setModifiedClean();
    viCount = 0;
    pendingKind = 0;
    pendingOperator = 0;
    port_.repaintStatus(StatusField::count);
    port_.repaintStatus(StatusField::motion);
    port_.repaintStatus(StatusField::operation);
    insertOpen = false;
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
