#pragma once

#include <string>

namespace qdx {

// `path` made absolute against the current folder, with ".", ".." and repeated slashes resolved
// by their spelling alone (links are not followed) and letter case kept.
std::string absolutePath(const std::string& path);

// The folder part of an absolute path ("/" for a file at the root).
std::string directoryOf(const std::string& path);

// The base folder an XDG variable names ($XDG_CONFIG_HOME, $XDG_STATE_HOME, ...), or `underHome` in the
// user's home when it is unset or relative (home from $HOME, else the password database); without a
// trailing slash. Empty when there is no home either.
std::string xdgFolder(const char* variable, const char* underHome);

}  // namespace qdx
