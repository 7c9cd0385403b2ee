#pragma once
// Test fixtures: a private temporary folder for each test, and helpers for files in it.

#include <optional>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace qdx::test {

// A fresh folder under the system temporary folder, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets or unsets an environment variable for one test and puts the old value back afterwards.
class EnvVar {
public:
    EnvVar(const char* name, const char* value);
    ~EnvVar() { set(old_ ? old_->c_str() : nullptr); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    void set(const char* value);
    const char* name_;
    std::optional<std::string> old_;
};

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
bool fileExists(const std::string& path);
// Gives a file or folder a modification time long past.
void age(const std::string& path);
// The names in a folder, without "." and "..", sorted.
std::vector<std::string> namesIn(const std::string& dir);
// Makes a byte string readable in a failure message: CR, LF, tab and NUL spelled out.
std::string visible(const std::string& bytes);

}  // namespace qdx::test
