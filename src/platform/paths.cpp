/*
 * Works on paths by their spelling. absolutePath joins the current folder and folds the parts
 * without touching the disk. directoryOf cuts at the last slash. xdgFolder takes its base from the
 * environment, falling back to the home folder.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qdx {

std::string absolutePath(const std::string& path) {
    std::string full;
    if (path.empty() || path[0] != '/') {
        std::vector<char> buf(4096);
        // getcwd fails while the buffer is too small. The buffer doubles from 4096 bytes up to 2
        // MiB, and past that the path comes back unchanged.
        while (!getcwd(buf.data(), buf.size())) {
            if (buf.size() > (1u << 20)) return path;
            buf.resize(buf.size() * 2);
        }
        full = buf.data();
        full += '/';
    }
    full += path;

    std::vector<std::string> parts;
    size_t i = 0;
    while (i < full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        // Empty and "." parts are skipped, and ".." drops the last kept part but has none at the
        // root: "/a//./b/../../../c" gives "/c".
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    // A relative $HOME is passed over for the password database.
    if (home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf can report no limit (-1); 16384 bytes are used then.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

}  // namespace

std::string xdgFolder(const char* variable, const char* underHome) {
    // Relative values of the variable are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv(variable);
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) return home;
        base = home + "/" + underHome;
    }
    // Trailing slashes go, but a lone "/" stays: "/x//" gives "/x".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base;
}

}  // namespace qdx
