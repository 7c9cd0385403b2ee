// Reading a text file into a LineStore and writing it back.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/fault.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "store/chunk_pipeline.h"
#include "store/line_store.h"

namespace qdx {
namespace {

constexpr size_t kSaveBuffer = 60000;

// Thrown inside the read when it must end early, keeping the lines read so far.
struct ReadEnded {};

// Cuts file bytes into lines. CR ends a line, and a LF right after a CR is skipped. What a lone LF
// means depends on the first line end of the file: if that is a lone LF the file is a LF file and every
// lone LF ends a line; otherwise a lone LF is an ordinary character of its line. Lines longer than
// MAX_LINE_LENGTH are cut into pieces of that length; a NUL byte is replaced by a space where it lies.
// Each line is handed over with the file offset of its first byte: a line's bytes are always
// contiguous in the file.
class LineSplitter {
public:
    template <class Emit>
    void feed(char* p, size_t n, int64_t base, Emit& emit) {
        size_t i = 0;
        while (i < n) {
            const char c = p[i];
            if (c == '\r') {
                if (ends_ == Undecided) ends_ = CrLf;
                endLine(emit);
                skipLf_ = true;
                ++i;
                continue;
            }
            if (c == '\n') {
                if (skipLf_) {
                    skipLf_ = false;
                    ++i;
                    continue;
                }
                if (ends_ == Undecided) ends_ = Lf;
                if (ends_ == Lf) {
                    endLine(emit);
                    ++i;
                    continue;
                }
                // A LF inside a line of a CR LF file: an ordinary character.
            }
            skipLf_ = false;
            if (c == '\0') {
                p[i] = ' ';
                ++nuls_;
            }
            const size_t j = static_cast<size_t>(findSpecial(p + i + 1, p + n) - p);
            if (len_ == 0 && j - i <= MAX_LINE_LENGTH && j < n && endsLine(p[j])) {
                // The whole line lies in this chunk: hand it over without copying it.
                emit(std::string_view(p + i, j - i), base + static_cast<int64_t>(i));
                if (p[j] == '\r') {
                    if (ends_ == Undecided) ends_ = CrLf;
                    skipLf_ = true;
                } else {
                    ends_ = Lf;
                }
                i = j + 1;
                continue;
            }
            append(p + i, j - i, base + static_cast<int64_t>(i), emit);
            i = j;
        }
    }

    template <class Emit>
    void finish(Emit& emit) {
        if (len_ > 0) endLine(emit);
    }

    bool isLfFile() const { return ends_ == Lf; }
    bool foundLineEnd() const { return ends_ != Undecided; }
    int32_t splits() const { return splits_; }
    int64_t nuls() const { return nuls_; }

private:
    enum Ends { Undecided, CrLf, Lf };

    bool endsLine(char c) const { return c == '\r' || (c == '\n' && ends_ != CrLf); }

    // The first CR, LF or NUL in [p, end), or end.
    static const char* findSpecial(const char* p, const char* end) {
#ifdef __SSE2__
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                             _mm_cmpeq_epi8(v, nul));
            const int mask = _mm_movemask_epi8(hit);
            if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask));
            p += 16;
        }
#endif
        while (p < end && *p != '\r' && *p != '\n' && *p != '\0')
            ++p;
        return p;
    }

    // Adds bytes that lie at `pos` in the file to the line being read, cutting it where it grows too long.
    // The copy in line_ is only for measuring a line that spans chunks.
    template <class Emit>
    void append(const char* s, size_t m, int64_t pos, Emit& emit) {
        while (m > 0) {
            if (len_ == MAX_LINE_LENGTH) {
                emit(std::string_view(line_, static_cast<size_t>(len_)), start_);
                len_ = 0;
                if (!splitting_) ++splits_;
                splitting_ = true;
            }
            if (len_ == 0) start_ = pos;
            const size_t take = std::min(m, static_cast<size_t>(MAX_LINE_LENGTH - len_));
            std::memcpy(line_ + len_, s, take);
            len_ += static_cast<int>(take);
            s += take;
            pos += static_cast<int64_t>(take);
            m -= take;
        }
    }

    template <class Emit>
    void endLine(Emit& emit) {
        emit(std::string_view(line_, static_cast<size_t>(len_)), start_);
        len_ = 0;
        splitting_ = false;
    }

    char line_[MAX_LINE_LENGTH];
    int len_ = 0;
    int64_t start_ = 0;
    bool splitting_ = false;
    bool skipLf_ = false;
    Ends ends_ = Undecided;
    int32_t splits_ = 0;
    int64_t nuls_ = 0;
};

}  // namespace

bool LineStore::open(const std::string& name, const Measure& measure, int tabStop, int32_t& maxWidth,
                     int32_t& splitCount) {
    const std::string path = absolutePath(name);
    unsetMarks();

    if (access(path.c_str(), F_OK) != 0) {
        fileState = (errno == ENOENT || errno == ENOTDIR) ? FileState::newFile : FileState::noAccess;
    } else if (access(path.c_str(), R_OK | W_OK) == 0) {
        fileState = FileState::readWrite;
    } else if (access(path.c_str(), R_OK) == 0) {
        fileState = FileState::readOnly;
    } else {
        fileState = FileState::noAccess;
    }
    modified = true;  // until the read is over: a failure nobody expected leaves it so
    splitCount = 0;
    replacedNuls_ = 0;
    lineEnds_ = kNewTextLineEnds;
    diskIdentity.reset();

    // Only what the read changed marks the text modified, never a read that stopped early: saving
    // what was read over the file would cut it short.
    auto readChanged = [&] { return splitCount > 0 || replacedNuls_ > 0; };
    bool complete = true;
    switch (fileState) {
        case FileState::readWrite:
        case FileState::readOnly:
            undo_.clear(false);
            try {
                complete = readFile(path, measure, tabStop, maxWidth, splitCount);
            } catch (const FileError&) {
                emptyToOneLine();
                modified = false;
                throw;
            } catch (const FileEditorException&) {
                modified = readChanged();
                throw;
            }
            break;
        case FileState::newFile:
            emptyToOneLine();
            diskIdentity = FileIdentity::absent();
            break;
        case FileState::noAccess:
            if (lines_.isEmpty()) lines_.appendLine({});
            break;
    }
    modified = readChanged();
    return complete;
}

bool LineStore::readFile(const std::string& path, const Measure& measure, int tabStop, int32_t& maxWidth,
                         int32_t& splitCount) {
    lines_.clear(false);

    FileHandle in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st;
    if (in.get() < 0 || fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = in.get() < 0 ? std::strerror(errno) : "not a regular file";
        throw FileError(FileError::accessDenied, -1, "cannot open " + path + " for reading: " + why);
    }
    diskIdentity = FileIdentity::of(st);

    // The temporary file receives the file's bytes as they are read (NULs made spaces), so each line's
    // text lies at the offset where the file holds it, and reading, splitting and writing the
    // temporary file overlap.
    std::unique_ptr<ChunkPipeline> chunks;
    std::unique_ptr<LineSplitter> splitter;
    bool complete = true;
    bool holding = false;  // a chunk is being split and must still go to the temporary file
    auto emit = [&](std::string_view text, int64_t at) {
        if (measure) maxWidth = std::max(maxWidth, measure(text, tabStop));
        if (lines_.count() >= MAX_LINES) throw FileEditorException(FileEditorException::tooManyLines);
        try {
            lines_.reserveMore(1);
        } catch (const std::bad_alloc&) {
            throw ReadEnded{};
        }
        lines_.appendStretch(text.empty() ? Stretch{} : Stretch{at, static_cast<int32_t>(text.size())});
    };
    // Whatever stops the read, the lines stored so far must be readable.
    auto finishRead = [&] {
        if (chunks) {
            if (holding) chunks->release();
            holding = false;
            tempFile_.setEndOffset(chunks->finish());
        }
        if (lines_.isEmpty()) lines_.appendLine({});
        if (splitter) {
            splitCount = splitter->splits();
            replacedNuls_ = splitter->nuls();
            if (splitter->foundLineEnd()) lineEnds_ = splitter->isLfFile() ? LineEnds::lf : LineEnds::crlf;
        }
    };

    try {
        try {
            chunks.reset(new ChunkPipeline(in.get(), tempFile_, LineStore::kLoadChunk));
            splitter.reset(new LineSplitter);
        } catch (const std::bad_alloc&) {
            throw ReadEnded{};
        }
        try {
            const int64_t guess = std::min<int64_t>(st.st_size / 25, MAX_LINES);
            lines_.setCapacity(static_cast<int32_t>(std::max<int64_t>(guess, 1)));
        } catch (const std::bad_alloc&) {
            throw ReadEnded{};
        }
        ChunkPipeline::Chunk chunk;
        for (;;) {
            const ChunkPipeline::Next got = chunks->next(chunk);
            if (got == ChunkPipeline::Next::readFailed) throw ReadEnded{};
            if (got == ChunkPipeline::Next::end) break;
            holding = true;
            splitter->feed(chunk.data, chunk.size, chunk.offset, emit);
            chunks->release();
            holding = false;
        }
        splitter->finish(emit);
    } catch (const ReadEnded&) {
        complete = false;
    } catch (const FileEditorException&) {
        finishRead();
        throw;
    }
    finishRead();
    return complete;
}

void LineStore::swap(LineStore& other) {
    // A transaction's marks point into its own store's undo log.
    if (transactions_ != 0 || other.transactions_ != 0)
        throw std::logic_error("stores swapped inside a transaction");
    tempFile_.swap(other.tempFile_);
    lines_.swapRecords(other.lines_);
    undo_.swapRecords(other.undo_);
    std::swap(tempFileName_, other.tempFileName_);
    std::swap(fileState, other.fileState);
    std::swap(modified, other.modified);
    std::swap(marks, other.marks);
    std::swap(groupUndo, other.groupUndo);
    std::swap(lineEnds_, other.lineEnds_);
    std::swap(replacedNuls_, other.replacedNuls_);
    std::swap(diskIdentity, other.diskIdentity);
}

bool LineStore::writeFile(int fd) {
    size_t size = kSaveBuffer;
    std::unique_ptr<char[]> buf;
    while (!buf) {
        try {
            fault::checkAllocation();
            buf.reset(new char[size]);
        } catch (const std::bad_alloc&) {
            size /= 2;
            if (size < 2) return false;
        }
    }
    const bool lf = lineEnds_ == LineEnds::lf;
    const size_t endBytes = lf ? 1 : 2;
    size_t used = 0;
    for (int32_t i = 0; i < lines_.count(); ++i) {
        const Stretch s = lines_.stretch(i);
        const size_t len = static_cast<size_t>(s.length);
        if (used + len > size - endBytes) {
            if (!writeAll(fd, buf.get(), used)) return false;
            used = 0;
        }
        if (len >= size - endBytes) return false;
        if (len) tempFile_.read(s.offset, buf.get() + used, s.length);
        used += len;
        if (!lf) buf[used++] = '\r';
        buf[used++] = '\n';
    }
    return writeAll(fd, buf.get(), used);
}

}  // namespace qdx
