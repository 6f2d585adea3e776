// Where cl.exe and link.exe have g++ write: a hidden file beside the output,
// which takes the output's name only once g++ succeeded. So a build that
// reads the output at the same time (another build of the same folder) finds
// the old file or the new one whole, never one half written, and a failed or
// stopped tool leaves the file that was there.
//
// The hidden file is named after the tool's process, so nothing it leaves
// can be taken for an output, and a later run can tell that the process that
// left it is gone.
#pragma once
#include <string>

namespace toolchain {

// The hidden file for `output` of this process: "." + the output's name +
// `tag` + this process's id, or `shortName` + the id where that would be
// longer than a folder takes; with "-" + `serial` after the id when `serial`
// is not negative (one process writing several outputs).
std::string hiddenOutput(const std::string& output, const std::string& tag, const std::string& shortName,
                         int serial = -1);

// Whether the name `name` (of a hidden file, or of a folder a tool keeps for
// itself) is `prefix` followed by the id of a process that no longer runs,
// and at most "-" and a serial.
bool leftByAGoneProcess(const std::string& name, const std::string& prefix);

// Removes the hidden files of `output` (and those of the short form) in its
// folder whose process no longer runs.
void removeLeftovers(const std::string& output, const std::string& tag, const std::string& shortName);

}  // namespace toolchain
