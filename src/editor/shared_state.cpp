#include "editor/shared_state.h"

#include "editor/file_editor.h"

namespace qdx {

void ChangeRecord::openCheckpoint(Checkpoint& c) {
    c.size = keys_.size();
    c.copy.reset();
    open_.push_back(&c);
}

void ChangeRecord::rollBack(Checkpoint& c) {
    // Without a copy the keys have only grown since the checkpoint: shortening them reallocates
    // nothing, and leaves the checkpoints taken before it as valid as they were.
    if (c.copy) {
        keys_.swap(*c.copy);
    } else {
        keys_.resize(c.size);
    }
    closeCheckpoint(c);
}

void ChangeRecord::closeCheckpoint(Checkpoint& c) {
    open_.erase(std::remove(open_.begin(), open_.end(), &c), open_.end());
    c.copy.reset();
}

void ChangeRecord::saveForCheckpoints() {
    for (Checkpoint* c : open_)
        if (!c->copy) c->copy = keys_.substr(0, c->size);
}

void SharedState::addRecentFile(const std::string& path) {
    const std::string p = canonicalPath(path);
    const auto at = std::find(mruList.begin(), mruList.end(), p);
    if (at != mruList.end()) {
        mruList.erase(at);
    } else if (mruList.size() >= kRecentFiles) {
        mruList.pop_back();
    }
    mruList.insert(mruList.begin(), p);
}

void SharedState::setEditorFont(const TextMeasure& font) {
    const int32_t oldWidth = font_.charWidth();
    font_ = font;
    for (FileEditor* e : editors_) {
        BusyCursor busy(e->port());
        const Size client = e->port().clientSize();
        e->visibleRows = std::max<int32_t>(0, (client.height - topMargin) / lineHeight());
        e->visibleCols = std::max<int32_t>(0, (client.width - leftMargin) / charWidth());
        e->maxLineWidth = static_cast<int32_t>(int64_t(e->maxLineWidth) * charWidth() / oldWidth);
        // Counted in cells of the new width, and half a window of slack of the new window.
        e->setHorizontalRange();
        e->port().invalidateAll();
        e->ensureCaretVisible();
    }
}

void SharedState::setTabWidth(int32_t n) {
    if (n < 0) return;
    // A tab wider than the longest line serves nothing, and a wider stop would overflow the pixel math.
    tabWidth_ = std::min(n, MAX_LINE_LENGTH);
    for (FileEditor* e : editors_) {
        BusyCursor busy(e->port());
        e->measureAllLines();
        e->port().invalidateAll();
        e->ensureCaretVisible();
    }
}

}  // namespace qdx
