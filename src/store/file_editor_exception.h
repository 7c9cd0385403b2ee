#pragma once
// A store operation was refused because a limit would be exceeded. Nothing has changed unless the
// operation says it may stop midway.

#include <cstdint>
#include <stdexcept>

namespace qdx {

constexpr int32_t MAX_LINES = 0x1FE000;        // 2,088,960 lines in one file or buffer
constexpr int32_t MAX_LINE_LENGTH = 2048;      // characters in one line
constexpr int32_t MAX_UNDO_RECORDS = 0xFF000;  // 1,044,480 records in one undo log

class FileEditorException : public std::runtime_error {
public:
    enum Cause : int16_t { tooManyLines = 0, bufferFull = 1, undoFull = 2, lineTooLong = 3 };

    explicit FileEditorException(Cause cause) : std::runtime_error(describe(cause)), cause_(cause) {}

    Cause cause() const { return cause_; }

    static const char* describe(Cause cause) {
        switch (cause) {
            case tooManyLines:
                return "too many lines";
            case bufferFull:
                return "buffer full";
            case undoFull:
                return "undo log full";
            case lineTooLong:
                return "line too long";
        }
        return "FileEditorException";
    }

private:
    Cause cause_;
};

}  // namespace qdx
