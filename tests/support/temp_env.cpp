/*
 * Implements the per-test folders and file helpers. ScratchDir creates a unique folder with
 * mkdtemp and removes it recursively when destroyed. EnvVar remembers whether a variable was set
 * and restores it or unsets it. A file-scope StateFolder sets XDG_STATE_HOME during static
 * initialization, so every test in the program shares that one folder until exit.
 */
#include "support/temp_env.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace qdx::test {

ScratchDir::ScratchDir() {
    std::string templ = TempDir::systemTempPath() + "/qdxtest-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable NUL-terminated copy of the
    // template.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

ScratchDir::~ScratchDir() {
    // chmod comes first so that folders a test left without write or execute permission can still
    // be emptied; a failure is only printed, since a destructor must not throw.
    std::string cmd = "chmod -R u+rwx '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'";
    if (std::system(cmd.c_str()) != 0) std::perror("rm");
}

namespace {

// Tests never write into the user's own state folder: the backups of in-place saves go to a folder of
// this test program's, removed when it ends.
struct StateFolder {
    ScratchDir dir;
    StateFolder() { setenv("XDG_STATE_HOME", dir.path().c_str(), 1); }
};
const StateFolder stateFolder;

}  // namespace

EnvVar::EnvVar(const char* name, const char* value) : name_(name) {
    // old_ stays empty for an unset variable, so the destructor unsets it rather than setting it
    // to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
}

void EnvVar::set(const char* value) {
    if (value) {
        setenv(name_, value, 1);
    } else {
        unsetenv(name_);
    }
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream's failure state is sticky, so this one check catches a failed open as well as a
    // failed write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool fileExists(const std::string& path) {
    struct stat st;
    // lstat is used, so a dangling symbolic link counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

void age(const std::string& path) {
    struct utimbuf old {
        1000, 1000
    };
    utime(path.c_str(), &old);
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    // readdir returns names in no set order, and sorting makes the lists comparable; a folder that
    // cannot be opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string visible(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        switch (c) {
            case '\r':
                out += "<CR>";
                break;
            case '\n':
                out += "<LF>";
                break;
            case '\t':
                out += "<TAB>";
                break;
            case '\0':
                out += "<NUL>";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace qdx::test
