#pragma once
// Folders only their owner may enter: the jump socket's, the parent of the runs' temporary folders and
// the backups'. Each is checked with lstat, so a link or a folder planted by someone else is refused.

#include <sys/types.h>

#include <string>

namespace qdx {

// Empty when `dir` is a real folder, not a link, owned by `uid` and closed to group and others;
// otherwise why it is not fit to be ours.
std::string checkPrivateDir(const std::string& dir, uid_t uid);
// The same, after creating `dir` with mode 0700 if it is missing.
std::string preparePrivateDir(const std::string& dir, uid_t uid);

// Makes `dir` and any missing folders above it, each new one with mode 0700. False when `dir` is not
// a folder afterwards.
bool makeFolders(const std::string& dir);

}  // namespace qdx
