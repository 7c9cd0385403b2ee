#pragma once
// The buffers text is deleted and yanked into and put from, shared by every window for the whole run:
// 26 named buffers 'a' to 'z', a ring of nine that receives every deletion ('1' the latest), and the
// system clipboard standing for the unnamed buffer. Their texts live in one temporary file of their own.
//
// Buffer names are characters: a letter (upper case appends), a digit '1' to '9' (put only), 0 for the
// clipboard, or '*' for the primary selection (put only, always as text); any other character counts as
// 0 for deleting and yanking.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/temp_dir.h"
#include "store/file_editor_exception.h"
#include "store/line_store.h"
#include "store/line_table.h"
#include "store/temp_file.h"
#include "store/text_pos.h"

namespace qdx {

struct YankBuffer {
    static constexpr int32_t kInitialLines = 500;
    explicit YankBuffer(TempFile& file) : lines(file, kInitialLines) {}

    LineTable lines;
    // Whole lines followed by one empty line that ends the last of them. Otherwise a piece of text
    // whose lines are the pieces between its line breaks.
    bool lineMode = false;
};

// What this program last put on the clipboard, to recognise it when it comes back.
struct LastClip {
    bool valid = false;
    std::string head;  // its first kClipHead characters
    bool lineMode = false;
};

class YankBuffers {
public:
    static constexpr int kNamed = 26;
    static constexpr int kRing = 9;
    static constexpr size_t kClipHead = 99;
    static constexpr char kPrimarySelection = '*';

    // Creates the buffers' temporary file in `dir`. Throws TempFileError.
    explicit YankBuffers(Clipboard& clipboard, TempDir& dir = TempDir::process());
    // Releases the buffers and deletes their file.
    ~YankBuffers();
    YankBuffers(const YankBuffers&) = delete;
    YankBuffers& operator=(const YankBuffers&) = delete;

    // Makes a new temporary file for the buffers (the constructor does this). Throws TempFileError.
    void createBufferFile();
    // Destroys every buffer, closes the file and deletes it. Filling a buffer afterwards needs a new
    // createBufferFile.
    void releaseBuffers();

    // Deletes the characters from the earlier position up to the later one into the next ring slot, the
    // named buffer if `name` is a letter, and the clipboard if `name` is 0 and `toClipboard` is set.
    void deleteText(LineStore& store, TextPos a, TextPos b, char name, bool toClipboard);
    // Deletes whole lines, in either order, into the same targets, in line mode. A store left without
    // lines keeps one empty line.
    void deleteLines(LineStore& store, int32_t lineA, int32_t lineB, char name, bool toClipboard);
    // Copies the characters of a range into the named buffer, or the clipboard when `name` is no letter.
    void yankText(const LineStore& store, TextPos a, TextPos b, char name);
    // Copies whole lines likewise, in line mode.
    void yankLines(const LineStore& store, int32_t lineA, int32_t lineB, char name);
    // Inserts the content of buffer `name` at `at`: whole lines before the line of `at` (after it when
    // `after`), text at the column. Returns where the caret goes and sets `lastLine` to the last line
    // that received text; the unset position, changing nothing, when the buffer was never filled or
    // the clipboard or the primary selection holds no text, or the clipboard cannot be opened.
    TextPos put(LineStore& store, char name, TextPos at, bool after, int32_t& lastLine);

    // Puts the text of `buffer` on the clipboard and remembers it as ours, and where its lines are.
    void copyToClipboard(const YankBuffer& buffer);

    // The lines of `table` joined by CR LF, with one more CR LF at the end unless withoutFinalBreak.
    static std::string linesToText(const LineTable& table, bool withoutFinalBreak);
    // Appends the lines of `text` to `table`: CR LF (or a CR alone) ends a line, a LF alone stays in
    // its line, and the text ends at its first NUL. A final CR LF adds an empty line when
    // addFinalEmpty is set. Raises `cause` when the table would exceed MAX_LINES, and lineTooLong for a
    // line longer than MAX_LINE_LENGTH.
    static void textToLines(LineTable& table, std::string_view text, bool addFinalEmpty,
                            FileEditorException::Cause cause);

    // Read access. Null for a buffer never filled.
    const YankBuffer* named(char letter) const;
    // Slot 0 to 8 of the ring.
    const YankBuffer* ringSlot(int slot) const;
    // The slot of the latest deletion.
    int ringHead() const { return ringHead_; }
    // The slot that put takes for the digit '1' to '9'.
    int slotOfDigit(char digit) const { return (ringHead_ - (digit - '1') + kRing) % kRing; }
    const LastClip& lastClip() const { return lastClip_; }
    // The buffer whose lines this program last put on the clipboard, while it lasts; null otherwise.
    const YankBuffer* clipSource() const { return clipSource_; }
    const std::string& bufferFileName() const { return fileName_; }
    const TempFile& bufferFile() const { return file_; }
    Clipboard& clipboard() const { return clipboard_; }

    // Throws std::logic_error when a buffer or the buffer file is inconsistent.
    void checkInvariants() const;

private:
    class Transient;
    struct Plan;
    class Fill;

    Plan plan(char name, bool deletion, bool toClipboard) const;
    void checkRoom(const Plan& plan, int32_t n, bool lineOp, size_t firstPiece) const;
    void appendPieces(const LineStore& store, TextPos s, TextPos t, Fill& fill);
    void appendLines(const LineStore& store, int32_t first, int32_t n, Fill& fill);
    // The lines a put of buffer `name` takes, and whether they are whole lines; text of the clipboard
    // or the primary selection is split into `split`. Null when there are none.
    const LineTable* putSource(char name, std::unique_ptr<Transient>& split, bool& lineMode);
    // Drops every line of a buffer, releasing its texts.
    void empty(LineTable& table);
    bool othersHoldText(const LineTable& table) const;
    // `gone` is about to be emptied: the clipboard's lines are no longer to be had from it.
    void forgetClipSource(const YankBuffer* gone);

    Clipboard& clipboard_;
    TempDir& dir_;
    std::string fileName_;
    TempFile file_;
    std::array<std::unique_ptr<YankBuffer>, kNamed> named_;
    std::array<std::unique_ptr<YankBuffer>, kRing> ring_;
    int ringHead_ = 0;
    LastClip lastClip_;
    // While the clipboard holds our text, a put from it takes the lines from the buffer they came from
    // (a deletion's ring slot, or the lines of the last yank kept here) instead of splitting the text.
    const YankBuffer* clipSource_ = nullptr;
    std::unique_ptr<YankBuffer> clipKept_;
    int transients_ = 0;  // transient tables alive, each holding texts in the file
};

}  // namespace qdx
