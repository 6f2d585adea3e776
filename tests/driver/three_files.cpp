/*
 * Sets up a private copy of a three-unit project, with its own run-time header and library, then
 * drives quvc builds over it and checks what they leave behind. The constructor copies the project
 * and library and writes header variant 0. setText, setHeader, setDefine and touch change the
 * inputs, and build runs quvc in a child shell, reading its output as it comes so that a test can
 * interrupt it. run, expected and headerMarks compare the program's output with what the current
 * variants imply. outputs and generated take snapshots of file states to compare before and after
 * a build.
 */
#include "three_files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "job_recorder.hpp"

namespace fs = std::filesystem;

namespace {

// The real run-time header with, where `variant` is not 0, a static object
// that prints a line in each file that includes it, before main.
std::string headerText(int variant) {
    std::string text = readBytes(QUV_RUNTIME_DIR "/quv.hpp");
    if (variant == 0)
        return text;
    const std::string guardEnd = "#endif  // QUV_HPP";
    // The last guard end is used so the inserted block lands inside the include guard. The block
    // falls back to QUV_MARK 0 when CFLAGS does not define it.
    const std::size_t at = text.rfind(guardEnd);
    text.insert(at, "#ifndef QUV_MARK\n#define QUV_MARK 0\n#endif\n"
                    "namespace {\nstruct UnitMark {\n"
                    "    UnitMark() { std::cout << \"unit \" << QUV_MARK << \" header " +
                        std::to_string(variant) + "\" << std::endl; }\n"
                    "} unitMark;\n}\n");
    return text;
}

std::string stateText(const std::string& path) {
    struct stat st;
    // A missing file gives "". A file rewritten in place or replaced gets a new change time or
    // inode, so its text differs.
    if (stat(path.c_str(), &st) != 0)
        return std::string();
    return std::to_string(st.st_ino) + " " + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec);
}

}  // namespace

struct stat stateOf(const std::string& path) {
    struct stat st {};
    // A failed stat leaves st zeroed, so sameFile reports two missing files as the same.
    stat(path.c_str(), &st);
    return st;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

const std::vector<std::string> ThreeFiles::kUnits = {"main", "left", "right"};

ThreeFiles::ThreeFiles() : toolChain(QUV_TOOLCHAIN_DIR) {
    fs::copy(QUV_TEST_DATA "/driver/three", dir / "project");
    fs::create_directories(dir / "runtime");
    fs::create_directories(dir / "lib");
    fs::copy_file(QUV_TOOLCHAIN_DIR "/quvfuncs.lib", dir / "lib/quvfuncs.lib");
    setHeader(0);
    for (const std::string& unit : kUnits)
        texts[unit] = 0;
}

void ThreeFiles::setText(const std::string& unit, int variant) {
    const std::string file = dir / ("project/" + unit + ".e");
    std::string text = readBytes(file);
    // The file must hold the current variant's phrase. For example, with texts["left"] at 0 and
    // variant 2, "left text 0" becomes "left text 2".
    const std::string said = unit + " text " + std::to_string(texts[unit]);
    text.replace(text.find(said), said.size(), unit + " text " + std::to_string(variant));
    writeBytes(file, text);
    texts[unit] = variant;
}

void ThreeFiles::setHeader(int variant) {
    writeBytes(dir / (includeFolder + "/quv.hpp"), headerText(variant));
    header = variant;
}

void ThreeFiles::setDefine(int value) {
    define = value;
}

void ThreeFiles::touch(const std::string& path) {
    // UTIME_NOW in tv_nsec sets both the access and modification times to now, and tv_sec is
    // ignored.
    const struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    utimensat(AT_FDCWD, (dir / path).c_str(), now, 0);
}

Built ThreeFiles::build(const std::function<bool(int number, const std::string& line)>& stopAt) const {
    // The exec calls make env, and then quvc, take the shell's process, so the SIGINT sent to pid
    // reaches quvc itself. env -u drops any inherited CFLAGS.
    std::string command = "cd '" + dir / runIn + "' && exec env -u CFLAGS QuvMakePath='" + toolChain +
                          "' QUVINCLUDEPATH='" + dir / includeFolder + "' QUVLIBPATH='" + dir / libraryFolder + "' ";
    // A define of 3 ends CFLAGS with "/D QUV_MARK=3 /c". When define is below 0, CFLAGS stays
    // unset and the header's fallback applies.
    if (define >= 0)
        command += "CFLAGS='-I\"" + dir / includeFolder +
                   "\" /nologo /MT /W3 /GX /D \"WIN32\" /D \"NDEBUG\" /D \"_CONSOLE\" /D \"_MBCS\" /D QUV_MARK=" +
                   std::to_string(define) + " /c' ";
    command += environment + " " QUVC_PATH " build '" + projectName + "' 2>'" + dir / "stderr.txt" + "'";
    int ends[2];
    if (pipe(ends) != 0)
        return {"no pipe", -1, {}};
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        // Only stdout reaches the pipe; stderr goes to stderr.txt through the shell redirect.
        dup2(ends[1], 1);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    Built built{"", -1, {}};
    int lines = 0;
    bool stopped = false;
    std::string line;
    char byte;
    while (read(ends[0], &byte, 1) == 1) {
        built.out += byte;
        if (byte != '\n') {
            line += byte;
            continue;
        }
        // stopAt sees each complete line with its 1-based count, until the first time it returns
        // true. A last line without a newline is never passed to it.
        if (stopAt && !stopped && stopAt(++lines, line)) {
            stopped = true;
            kill(pid, SIGINT);
        }
        line.clear();
    }
    close(ends[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal, such as the SIGINT, gives -1.
    built.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const std::string& unit : kUnits)
        if (("\n" + built.out).find("\n" + unit + ".cpp\n") != std::string::npos ||
            built.out.find("/project/" + unit + ".cpp\n") != std::string::npos)
            built.compiled.insert(unit);
    return built;
}

std::string ThreeFiles::run() const {
    return runCommand("'" + dir / "project/three.exe" + "' 2>&1").out;
}

std::vector<std::string> ThreeFiles::headerMarks() const {
    if (header == 0)
        return {};
    // A define of -1 prints mark 0, from the header's fallback. For example, header 2 with no
    // define gives "unit 0 header 2" three times.
    const std::string line = "unit " + std::to_string(define < 0 ? 0 : define) + " header " + std::to_string(header);
    return std::vector<std::string>(kUnits.size(), line);
}

std::string ThreeFiles::expected(const std::vector<std::string>& marks) const {
    std::string text;
    for (const std::string& mark : marks)
        text += mark + "\n";
    return text + "left text " + std::to_string(texts.at("left")) + "\nright text " +
           std::to_string(texts.at("right")) + " 1\nmain text " + std::to_string(texts.at("main")) + "\n";
}

ThreeFiles::Outputs ThreeFiles::outputs() const {
    Outputs now;
    for (const std::string& unit : kUnits)
        now.objects[unit] = stateText(dir / ("project/" + unit + ".obj"));
    now.program = stateText(dir / "project/three.exe");
    return now;
}

std::vector<std::string> ThreeFiles::sources() const {
    std::vector<std::string> files;
    for (const std::string& unit : kUnits)
        files.push_back(dir / ("project/" + unit + ".e"));
    return files;
}

std::map<std::string, struct stat> ThreeFiles::generated() const {
    std::map<std::string, struct stat> files;
    for (const std::string& unit : kUnits)
        for (const char* part : {".cpp", "Proto.hpp", "Inner.hpp", ".err", "TypeSet.e"})
            files[unit + part] = stateOf(dir / ("project/" + unit + part));
    files["three.mak"] = stateOf(dir / "project/three.mak");
    return files;
}

std::string ThreeFiles::log() const {
    return readBytes(dir / "stderr.txt");
}
