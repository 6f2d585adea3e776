// quvbench's command line: options first, then the file to open. "--" ends
// the options, so that a file whose name begins with "-" can be named.
#pragma once
#include <string>
#include <vector>

namespace ide {

struct ShellCommand {
    // An automation start (-Embedding, -Automation, in any case) shows no splash window.
    bool showSplash = true;
    // The files named. The first opens, a new document when there is none:
    // one document opens at a start.
    std::vector<std::string> files;
    // The terminal's line refusing the command line (an option the IDE does
    // not know, an empty name), empty when the IDE starts.
    std::string refusal;
};

// `args` without the program's name.
ShellCommand ParseShellCommand(const std::vector<std::string>& args);

// The terminal's line naming the files that are not opened, empty when no
// more than one is named.
std::string NotOpenedLine(const ShellCommand& command);

} // namespace ide
