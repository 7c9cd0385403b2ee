#pragma once
// The text of one open file: its lines (texts in a temporary file of the store's own), the undo log of
// the last change, the file's state, the 27 marks and the undo grouping flag.
//
// Every change to the text passes through the recorded primitives below (replaceRecorded,
// insertRecorded, deleteRecorded), which write the undo records and keep the marks in step.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_identity.h"
#include "platform/temp_dir.h"
#include "store/file_editor_exception.h"
#include "store/line_table.h"
#include "store/temp_file.h"
#include "store/text_pos.h"
#include "store/undo_log.h"

namespace qdx {

class Pattern;

enum class FileState : int16_t { noAccess = 0, newFile = 1, readOnly = 2, readWrite = 3 };

// How the file's lines end on disk. A file whose first line end is a lone LF is a LF file; a file whose
// first line end has a CR ends its lines with CR LF. New text, and a file without any line end, ends
// its lines as this system's own programs do.
enum class LineEnds : uint8_t { crlf, lf };
constexpr LineEnds kNewTextLineEnds = LineEnds::lf;

// The width in pixels of a line's text drawn with tabs expanded to stops every `tabStop` pixels.
using Measure = std::function<int32_t(std::string_view text, int tabStop)>;

class LineStore {
public:
    static constexpr int kMarkCount = 27;
    static constexpr int kPreviousContextMark = 26;  // where ` and ' return to
    static constexpr int32_t kInitialLines = 500;
    static constexpr int32_t kInitialUndo = 100;
    // Files are read in chunks of this many bytes.
    static constexpr size_t kLoadChunk = 240000;

    // Creates the store's temporary file in `dir`; holds one empty line. Throws TempFileError.
    explicit LineStore(TempDir& dir = TempDir::process());
    ~LineStore();
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    // Drops all text and undo records; the store holds no lines until the open that follows.
    void reset();

    // Read access.
    const LineTable& lines() const { return lines_; }
    // Edits are expected around `line` next (the caret's line after a file is opened): the line table
    // makes its room there now rather than at the first edit.
    void expectEditsAt(int32_t line) { lines_.placeRoomAt(line); }
    int32_t count() const { return lines_.count(); }
    std::string line(int32_t i) const { return lines_.line(i); }
    void readLine(int32_t i, std::string& out) const { lines_.readLine(i, out); }
    // Without copying where it can; good until the store is next read or changed (LineTable::lineView).
    std::string_view lineView(int32_t i, std::string& scratch) const { return lines_.lineView(i, scratch); }
    int lineLength(int32_t i) const { return lines_.lineLength(i); }
    bool isLineEmpty(int32_t i) const { return lines_.isLineEmpty(i); }
    int64_t textBytes() const { return lines_.textBytes(); }
    // The size of the file when saved.
    int64_t fileBytes() const { return lines_.fileBytes(lineEnds_ == LineEnds::lf ? 1 : 2); }
    const UndoLog& undoLog() const { return undo_; }
    UndoLog& undoLog() { return undo_; }
    const std::string& tempFileName() const { return tempFileName_; }

    FileState fileState = FileState::newFile;
    bool modified = false;
    // 'a' to 'z', then the previous-context mark. The vi commands read and write them directly.
    std::array<TextPos, kMarkCount> marks;
    // While set, changes add to the undo log instead of starting it afresh.
    bool groupUndo = false;

    // Lines first..last (inclusive) were deleted / inserted.
    void marksDeleted(int32_t first, int32_t last);
    void marksInserted(int32_t first, int32_t last);

    // Takes back the last change; the log then holds its inverse, so undoing again redoes.
    // False, changing nothing, when there is nothing to undo.
    bool undo();

    // Reads a file into the store (see load.cpp). False when reading stopped early.
    bool open(const std::string& name, const Measure& measure, int tabStop, int32_t& maxWidth,
              int32_t& splitCount);
    // NUL bytes of the last open that were read as spaces.
    int64_t replacedNulCount() const { return replacedNuls_; }
    LineEnds lineEnds() const { return lineEnds_; }
    void setLineEnds(LineEnds e) { lineEnds_ = e; }
    // Writes the store to `name` unless it is unmodified and `force` is false. False on failure, with
    // the file on disk as it was before (see save.cpp).
    bool save(const std::string& name, bool force);
    // The file as the last open read it or the last save left it, to tell a change by another program;
    // nothing when no file was read or written. An absent identity: there was no file.
    std::optional<FileIdentity> diskIdentity;
    // Exchanges everything with `other`: text, undo log, marks, file state and temporary file (a refresh
    // reads into a fresh store and takes its text only once the read is complete).
    void swap(LineStore& other);

    // All or nothing for a change made of several steps. Unless commit() is reached, the destructor (or
    // rollback()) takes back what the steps did, walking the undo records written since the start, which
    // hold exactly its inverse, and puts the marks, `modified` and the undo step back as they were. Taking
    // back never fails: texts are handed back to the temporary file and removed lines leave their table
    // room behind. Transactions nest; only the outermost commit ends the previous undo step for good.
    // undo() is all or nothing by itself but cannot be taken back: it comes last in a transaction.
    class Transaction {
    public:
        explicit Transaction(LineStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();
        void rollback() noexcept;
        // Whether undo records were written since the start.
        bool changed() const { return store_.undo_.end() != undoEnd_; }

    private:
        void close();

        LineStore& store_;
        int32_t undoEnd_;
        int32_t undoHidden_;
        std::array<TextPos, kMarkCount> marks_;
        bool modified_;
        bool open_ = true;
    };

    // Begins a new undo step unless groupUndo is set. Inside a transaction the previous step's records
    // stay, hidden, until it commits; outside one they are released at once.
    void startUndoStep();
    // Gives line `line` a new text, recording its old one. Nothing changes if this throws.
    void replaceRecorded(int32_t line, std::string_view text);
    // Inserts n lines at `at` with one move of the line table, recording them; marks move down.
    void insertRecorded(int32_t at, const std::string_view* texts, int32_t n);
    // Deletes n lines from `first`, their texts going to the undo log without being copied.
    void deleteRecorded(int32_t first, int32_t n);
    // As n calls of replaceRecorded(lines[k], texts[k]) in order (a line may come more than once), with
    // the new texts written in gathered writes. Nothing changes if this throws.
    void replaceRecorded(const int32_t* lines, const std::string_view* texts, int32_t n);
    // Fills `out` with the texts of up to `max` further lines, in order, and returns how many (at least
    // one while any remain). The views stay valid until the next call.
    using TextSource = std::function<int32_t(std::string_view* out, int32_t max)>;
    // As insertRecorded, with the n texts drawn from `source` in batches: one move of the line table
    // and never every text in memory at once. Nothing changes if this throws.
    void insertRecorded(int32_t at, int32_t n, const TextSource& source);
    // Records line `line` as replaced by its own text, leaving it unchanged: an operation that stops on
    // a limit after its record was due leaves that record behind.
    void recordUnchanged(int32_t line);
    // A store left without lines gets one empty line, recorded like any insertion, so that undoing
    // the deletion gives back exactly the lines there were (and one more record is needed).
    void keepOneLine();

    // Throws std::logic_error when the lines, the undo log or the temporary file are inconsistent.
    void checkInvariants() const;

    // ---- Line edits (line_edits.cpp) ----
    // Each checks its limits before changing anything, except where it says it may stop midway, and
    // raises FileEditorException. Line indices out of range throw std::out_of_range. Those that start a
    // new undo step clear the log first unless groupUndo is set; setLine, splitLine and the simple join
    // leave that to the caller.

    // Writes a window's working copy of a line back.
    void setLine(int32_t line, std::string_view text);
    // Breaks `line` before `column`; with autoIndent the new line starts with the first one's
    // indentation.
    void splitLine(int32_t line, int32_t column, bool autoIndent);
    // Simple (viStyle false): appends line+1 to `line`; false, changing nothing, when the result would
    // be too long. vi style: joins n lines in all, each joint one space, and sets `column` to the last
    // joining space; false when it stopped early because a join would be too long.
    bool joinLines(int32_t line, bool viStyle, int32_t n, int32_t& column);
    // A new line below (direction 'F') or above (anything else) the line of `pos`, indented like that
    // line when autoIndent is set.
    void openLine(TextPos pos, char direction, bool autoIndent);
    // Takes one level of indentation off every line with text between the lines of a and b.
    void shiftLeft(TextPos a, TextPos b, int tabWidth);
    // Puts a tab in front of every line with text between the lines of a and b. May stop midway on a
    // full line: the lines shifted before it stay shifted, with their records.
    void shiftRight(TextPos a, TextPos b);
    // Replaces every match of `pattern` by `replacement` (taken literally), line by line from the top,
    // the search resuming behind each inserted replacement; returns how many. May stop midway on a
    // limit: what was replaced stays, with its records, so that undo backs it out.
    int32_t substituteAll(const Pattern& pattern, std::string_view replacement);

    // Blanks are space, tab, LF, vertical tab, form feed and CR.
    static bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    // The number of blanks at the start of `text`.
    static int32_t leadingBlanks(std::string_view text);

private:
    void unsetMarks();
    void emptyToOneLine();
    bool readFile(const std::string& path, const Measure& measure, int tabStop, int32_t& maxWidth,
                  int32_t& splitCount);
    bool writeFile(int fd);

    // Takes back the changes recorded since a transaction began.
    void takeBack(int32_t undoEnd) noexcept;

    TempDir& dir_;
    int transactions_ = 0;  // open, nested
    std::string tempFileName_;
    TempFile tempFile_;
    LineTable lines_;
    UndoLog undo_;
    LineEnds lineEnds_ = kNewTextLineEnds;
    int64_t replacedNuls_ = 0;
};

// Writes texts to newly allocated stretches of `file`, gathering neighbouring stretches into one
// write. On failure every stretch is handed back and TempFileError passed on.
void storeTexts(TempFile& file, const std::string_view* texts, int32_t n, Stretch* out);

}  // namespace qdx
