#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/status.h"

namespace kelvora {

// Reads at most `limit` bytes from the start of the file `path` into
// `contents` and sets `longer` when the file holds more, so that no name
// (a huge file, /dev/zero) can make a reader take more than it can use.
// Refuses a folder. A refusal names the reason of the call that failed:
// "Cannot read 'x.mdf': no such file."
Status ReadFileStart(const std::string& path, std::size_t limit, std::string& contents,
                     bool& longer);

// Writes `bytes` as the whole contents of the file `path`, so that a failed
// write never destroys what was there:
// - a symbolic link is followed, and the file it finally names is replaced;
// - a regular file is written to a temporary file of a short fixed-length
//   name in its folder, which then replaces it by a rename; a file that is
//   replaced keeps its permission bits (and, where allowed, its owner and
//   group), a new file gets 0666 less the umask;
// - a name that is not a regular file (a device, a pipe, standard output
//   through /dev/stdout) is written in place, without a temporary file;
// - a folder, an empty name, a read-only or otherwise unwritable file are
//   refused with the reason;
// - the file-size limit (SIGXFSZ) fails the write like a full disk instead
//   of ending the program.
// Hard links to a replaced file keep the old contents.
Status WriteFileSafely(const std::string& path, std::string_view bytes);

}  // namespace kelvora
