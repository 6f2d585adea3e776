/*
 * Reads whole files into memory under the kMaxReadBytes cap, and tells what a path names without
 * reading it. ReadWholeFile reads with blocking reads until end of file. ReadWithStop opens
 * without waiting and polls in 100 ms steps, calling the caller's `stopped` check before each
 * wait, so a silent pipe or terminal can be abandoned. IdentifyFile, ReadOpenError and KindOfFile
 * only open or stat the path.
 */
#include "platform/file_io.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace platform {

const char* const kTooLargeReason = "File too large (more than 64 MiB)";
// Ties the message to the constant: changing kMaxReadBytes fails the build until the text says the
// new bound.
static_assert(kMaxReadBytes == std::size_t(64) << 20, "kTooLargeReason names the bound");

namespace {
std::string Describe(const char* what, const std::string& path)
{
    // Reads errno when called, so callers build the message before close(), which may overwrite
    // errno.
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// How long a read waits for input before it asks whether to stop.
const int kStopCheckMilliseconds = 100;
} // namespace

bool ReadWholeFile(const std::string& path, std::string& data, std::string& error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Describe("cannot open", path);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "cannot read " + path + ": is a folder" : Describe("cannot read", path);
        close(fd);
        return false;
    }
    std::string out;
    // On the heap: a job may run on a main thread with a small stack.
    std::vector<char> buffer(65536);
    for (;;) {
        ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = Describe("cannot read", path);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        // Checked before appending, so `out` never passes the cap: exactly 64 MiB reads, but with
        // 64 MiB minus 10 bytes held, a further 65536-byte chunk fails.
        if (out.size() + static_cast<size_t>(n) > kMaxReadBytes) {
            error = "cannot read " + path + ": " + kTooLargeReason;
            close(fd);
            return false;
        }
        out.append(buffer.data(), static_cast<size_t>(n));
    }
    close(fd);
    // The caller's `data` changes only on success; every failure leaves it as it was.
    data.swap(out);
    return true;
}

ReadEnd ReadWithStop(const std::string& path, std::string& data, std::string& why,
                     const std::function<bool()>& stopped)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return ReadEnd::Failed;
    }
    // Closes the descriptor on every return, Stopped included.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    std::string out;
    std::vector<char> piece(1 << 16);
    for (;;) {
        if (stopped && stopped())
            return ReadEnd::Stopped;
        pollfd wait = {fd, POLLIN, 0};
        const int ready = poll(&wait, 1, kStopCheckMilliseconds);
        // A timeout or a signal goes back round the loop, so `stopped` is asked again at least
        // every 100 ms.
        if (ready == 0 || (ready < 0 && errno == EINTR))
            continue;
        // A failed poll skips the read and gives -1, so poll's own errno reaches the failure path
        // below.
        const ssize_t got = ready < 0 ? -1 : read(fd, piece.data(), piece.size());
        if (got > 0) {
            if (out.size() + static_cast<size_t>(got) > kMaxReadBytes) {
                why = kTooLargeReason;
                return ReadEnd::Failed;
            }
            out.append(piece.data(), static_cast<size_t>(got));
            continue;
        }
        if (got == 0) {
            data.swap(out);
            return ReadEnd::Read;
        }
        // poll may report input that is not there yet; these errors retry rather than fail.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            continue;
        why = std::strerror(errno);
        return ReadEnd::Failed;
    }
}

bool IdentifyFile(const std::string& path, FileIdentity& identity)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return true;
}

int ReadOpenError(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    // A failed fstat gives its errno; a folder gives EISDIR, because opening a folder read-only
    // succeeds.
    const int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    close(fd);
    return error;
}

FileKind KindOfFile(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return FileKind::None;
    if (S_ISREG(st.st_mode))
        return FileKind::Plain;
    if (S_ISDIR(st.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(st.st_mode))
        return FileKind::NamedPipe;
    if (S_ISSOCK(st.st_mode))
        return FileKind::Socket;
    // Character and block devices end up here; stat has already followed any link.
    return FileKind::Device;
}

} // namespace platform
