#pragma once
// Replacing a file as a whole: the text saves and the settings file both write their new content this
// way, so that a failure or a crash leaves either the old file or the whole new one.

#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/file_identity.h"

namespace qdx {

// Fills the open new file; false when a write failed.
using FillFile = std::function<bool(int fd)>;

// Writes a new file beside `target` with `fill`, gets it onto the disk and renames it over `target`.
// The new file takes the owner, group and mode of `old`, the file it replaces, or `newMode` when there
// is none (`old` null). What `fill` throws passes on with the new file removed. Before it starts, what
// replacements of `target` killed midway left beside it goes. On success `written` describes the file
// now at `target`.
bool replaceFile(const std::string& target, const struct stat* old, mode_t newMode, const FillFile& fill,
                 FileIdentity& written);

}  // namespace qdx
