#pragma once
// Failures of files, carried with the cause the callers pick their message by.

#include <stdexcept>
#include <string>

namespace qdx {

class FileError : public std::runtime_error {
public:
    // The cause numbers are those the editor's messages are chosen by.
    enum Cause : int { none = 0, generic = 1, accessDenied = 5 };

    FileError(Cause cause, int osError, const std::string& what)
        : std::runtime_error(what), cause_(cause), osError_(osError) {}

    Cause cause() const { return cause_; }
    int osError() const { return osError_; }

private:
    Cause cause_;
    int osError_;
};

// A temporary file could not be created, opened, positioned, read or written in full.
class TempFileError : public FileError {
public:
    explicit TempFileError(const std::string& what) : FileError(generic, -1, what) {}
};

}  // namespace qdx
