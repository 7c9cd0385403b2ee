#pragma once

#include <string>

namespace qdx {

// `path` made absolute against the current folder, with ".", ".." and repeated slashes resolved
// by their spelling alone (links are not followed) and letter case kept.
std::string absolutePath(const std::string& path);

// The folder part of an absolute path ("/" for a file at the root).
std::string directoryOf(const std::string& path);

}  // namespace qdx
