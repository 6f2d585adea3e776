/*
 * Turns the IDE's arguments into a ShellCommand. ParseShellCommand reads them once: words that
 * start with a dash are options until "--", the other words are file names, and only the first
 * refusal is kept. NotOpenedLine then names every file after the first. Both pass names through
 * shown so that each name's end is visible.
 */
#include "ide/model/command_line.hpp"

#include <algorithm>
#include <cctype>

namespace ide {

namespace {

std::string lower(std::string text)
{
    // The cast to unsigned char keeps bytes at or above 0x80, as in UTF-8 names, out of tolower's
    // undefined negative range.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A name in the shell's quotes where it holds a space or a quote, so that the
// line shows where it ends.
std::string shown(const std::string& name)
{
    // "a.e" is returned as it is, "my file" becomes 'my file', "it's" becomes 'it'\''s', and an
    // empty name becomes ''.
    if (!name.empty() && name.find_first_of(" \t'\"") == std::string::npos)
        return name;
    std::string quoted = "'";
    for (char c : name)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

const char* const kUsage = "quvbench [-Embedding | -Automation] [--] [FILE]";

} // namespace

ShellCommand ParseShellCommand(const std::vector<std::string>& args)
{
    ShellCommand command;
    // After "--", every argument, even "-x", is a file name.
    bool options = true;
    for (const std::string& arg : args) {
        // "-" alone is a name, as it is to other programs.
        if (options && arg.size() > 1 && arg[0] == '-') {
            // Options match in any case, so "-EMBEDDING" and "-embedding" both hide the splash.
            // "--" is tested on arg because its flag would be "-".
            const std::string flag = lower(arg.substr(1));
            if (arg == "--")
                options = false;
            else if (flag == "embedding" || flag == "automation")
                command.showSplash = false;
            else if (command.refusal.empty())
                command.refusal = "quvbench: unknown option " + shown(arg) + " (" + kUsage +
                                  "; a file whose name begins with - opens after --)";
        } else if (arg.empty()) {
            // Parsing goes on after a refusal, so the later names are still collected.
            if (command.refusal.empty())
                command.refusal = std::string("quvbench: an empty file name (") + kUsage + ")";
        } else {
            command.files.push_back(arg);
        }
    }
    return command;
}

std::string NotOpenedLine(const ShellCommand& command)
{
    if (command.files.size() < 2)
        return std::string();
    // Files {a, b c} give "...a; not opened: 'b c'".
    std::string line = "quvbench: one file opens at a start, " + shown(command.files.front()) + "; not opened:";
    for (auto name = command.files.begin() + 1; name != command.files.end(); ++name)
        line += " " + shown(*name);
    return line;
}

} // namespace ide
