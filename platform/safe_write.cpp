#include "platform/safe_write.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

std::string said(int error) {
    return std::strerror(error);
}

// Writes every byte; false with errno set.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& out) {
    // On the heap: a job may run on a main thread with a small stack.
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer.data(), static_cast<size_t>(n));
    }
}

// Links followed before a chain counts as a loop: as many as the system
// follows in one path.
constexpr int kMaxLinks = 40;

// The folder part of a path with its last slash, "" for a bare name.
std::string folderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The temporary file a write goes through beside `target`, created as
// open(2) creates files (the umask applies), so a file that did not exist
// gets the mode any new file gets.
//
// Where the file system makes files without a name (O_TMPFILE), it has none
// while its bytes are written: it is linked into the folder only to be
// renamed over the file at once, so a writer killed on the way leaves
// nothing, but for that moment. Elsewhere it has its name from the start.
// The name is one per file, ".NAME.quv-new" (so that one a crash leaves
// tells whose it was), or ".quv-HASH.new" where that would be longer than
// the folder takes. Its writer holds a lock on it from before it has the
// name to its end: a file by that name that nobody holds was left by a
// writer that is gone, and the next write of the same file removes it.
class Temporary {
public:
    ~Temporary() { discard(); }

    // Gone, with nothing left of it.
    void discard() {
        if (fd_ < 0)
            return;
        // Removed while still locked, so nobody takes it for a leftover first.
        if (named_)
            unlink(names_[which_].c_str());
        close(fd_);
        fd_ = -1;
    }

    // False with errno set when the folder takes no new file.
    bool open(const std::string& target) {
        const std::string folder = folderPart(target);
        const std::string name = target.substr(folder.size());
        names_[0] = folder + "." + name + ".quv-new";
        names_[1] = folder + ".quv-" + hashOf(name) + ".new";
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0 && access(procPath().c_str(), F_OK) == 0) {
            lock(fd_);
            return true;
        }
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
        return take([this](const std::string& temp) { return createNamed(temp); });
    }

    int fd() const { return fd_; }

    // Puts the bytes in place of `target`; false with errno set.
    bool replace(const std::string& target) {
        if (!named_ && !take([this](const std::string& temp) { return link(temp); }))
            return false;
        if (rename(names_[which_].c_str(), target.c_str()) != 0)
            return false;
        named_ = false;
        return true;
    }

private:
    static std::string hashOf(const std::string& name) {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        for (unsigned char c : name)
            hash = (hash ^ c) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        return hex;
    }

    static void lock(int fd) {
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }

    std::string procPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

    // Gives the temporary file one of its names by `step`, which fails with
    // EEXIST while a leftover holds the name; false with errno set.
    template <typename Step>
    bool take(Step step) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (step(names_[which_]))
                return true;
            if (errno == ENAMETOOLONG && which_ == 0)
                which_ = 1;
            else if (errno != EEXIST || !removeLeftover(names_[which_]))
                return false;
        }
        errno = EEXIST;
        return false;
    }

    bool createNamed(const std::string& temp) {
        fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return false;
        lock(fd_);
        // Taken away as a leftover in the moment before the lock: again.
        struct stat st;
        if (fstat(fd_, &st) == 0 && st.st_nlink == 0) {
            close(fd_);
            fd_ = -1;
            errno = EEXIST;
            return false;
        }
        named_ = true;
        return true;
    }

    bool link(const std::string& temp) {
        named_ = linkat(AT_FDCWD, procPath().c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
        return named_;
    }

    // Frees `temp` of the file a writer that is gone left there: one nobody
    // holds locked (a writer that lives is waited for). True when the name
    // may be tried again.
    static bool removeLeftover(const std::string& temp) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT;
        int locked;
        while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat held, there;
        bool freed = locked == 0 && fstat(fd, &held) == 0;
        // Still the file that was locked, not one a writer has put there since.
        if (freed && lstat(temp.c_str(), &there) == 0 && there.st_dev == held.st_dev && there.st_ino == held.st_ino)
            freed = unlink(temp.c_str()) == 0 || errno == ENOENT;
        const int error = errno;
        close(fd);
        errno = error;
        return freed;
    }

    std::string names_[2];
    int which_ = 0;
    int fd_ = -1;
    bool named_ = false;
};

const char* afterUndo(bool restored) {
    return restored ? "; its old contents were put back" : "; its old contents could not be put back";
}

void syncFolderOf(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Rewrites the file itself, so that it stays the same file with the same
// owner, mode and links. Its old bytes are held meanwhile and written back
// when the new ones cannot all be written.
bool writeInPlace(const std::string& target, const std::string& data, std::string& reason, WriteFailure& why) {
    std::string before;
    const int in = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0 || !readAll(in, before)) {
        why.error = errno;
        reason = "its contents cannot be kept aside while it is written: " + said(errno);
        if (in >= 0)
            close(in);
        return false;
    }
    close(in);
    const int fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        why.error = errno;
        reason = said(errno);
        return false;
    }
    if (writeAll(fd, data) && fsync(fd) == 0) {
        if (close(fd) == 0)
            return true;
        // The new bytes may not have reached the file; put the old ones back.
        const int error = errno;
        const int again = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        bool restored = again >= 0 && writeAll(again, before) && fsync(again) == 0;
        if (again >= 0)
            restored = close(again) == 0 && restored;
        why = {error, !restored};
        reason = said(error) + afterUndo(restored);
        return false;
    }
    const int error = errno;
    bool restored =
        lseek(fd, 0, SEEK_SET) == 0 && ftruncate(fd, 0) == 0 && writeAll(fd, before) && fsync(fd) == 0;
    restored = close(fd) == 0 && restored;
    why = {error, !restored};
    reason = said(error) + afterUndo(restored);
    return false;
}

// Writes the file `target`, which is no symbolic link.
bool writeFile(const std::string& target, const std::string& data, std::string& reason, WriteFailure& why) {
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        why.error = errno;
        reason = said(errno);
        return false;
    }
    if (exists && S_ISDIR(old.st_mode)) {
        why.error = EISDIR;
        reason = "it is a folder";
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        reason = "it is not a regular file";
        return false;
    }
    // The file's own permission decides, not the folder's: a rename would
    // replace a file that its owner protected.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        why.error = errno;
        reason = said(errno);
        return false;
    }

    Temporary temp;
    if (!temp.open(target)) {
        if (!exists) {
            why.error = errno;
            reason = said(errno);
            return false;
        }
        return writeInPlace(target, data, reason, why);
    }
    const int fd = temp.fd();
    // A new file under the old name must be the same file to everyone who
    // knows it: same owner and group, and no other name left on the old bytes.
    if (exists && (old.st_nlink > 1 || fchown(fd, old.st_uid, old.st_gid) != 0)) {
        temp.discard();
        return writeInPlace(target, data, reason, why);
    }
    bool ok = writeAll(fd, data) && (!exists || fchmod(fd, old.st_mode & 07777) == 0) && fsync(fd) == 0 &&
              temp.replace(target);
    if (!ok) {
        why.error = errno;
        reason = said(errno);  // the old file was never touched
        return false;
    }
    syncFolderOf(target);
    return true;
}

// Whether the regular file `target` holds exactly `data`, read in pieces.
bool holdsAlready(const std::string& target, const std::string& data) {
    const int fd = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == data.size();
    std::vector<char> buffer(65536);
    for (size_t at = 0; same;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            same = n == 0 && at == data.size();
            break;
        }
        same = at + static_cast<size_t>(n) <= data.size() && data.compare(at, static_cast<size_t>(n), buffer.data(),
                                                                           static_cast<size_t>(n)) == 0;
        at += static_cast<size_t>(n);
    }
    close(fd);
    return same;
}

}  // namespace

bool FileNamedBy(const std::string& path, std::string& target) {
    target = path;
    for (int followed = 0;; ++followed) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        if (followed == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        char to[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), to, sizeof to);
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) == sizeof to) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string next(to, static_cast<size_t>(n));
        target = next[0] == '/' ? next : folderPart(target) + next;
    }
}

bool WriteFileSafely(const std::string& path, const std::string& data, std::string& reason) {
    WriteFailure ignored;
    return WriteFileSafely(path, data, reason, ignored);
}

bool WriteFileSafely(const std::string& path, const std::string& data, std::string& reason, WriteFailure& why) {
    why = WriteFailure();
    std::string target;
    if (!FileNamedBy(path, target)) {
        why.error = errno;
        reason = said(errno);
        return false;
    }
    if (writeFile(target, data, reason, why))
        return true;
    // Through a link, the file that could not be written is another one.
    if (target != path)
        reason = "it links to " + target + ": " + reason;
    return false;
}

bool WriteFileIfChanged(const std::string& path, const std::string& data, std::string& reason, bool* written) {
    std::string target;
    const bool same = FileNamedBy(path, target) && holdsAlready(target, data);
    const bool ok = same || WriteFileSafely(path, data, reason);
    if (written)
        *written = ok && !same;
    return ok;
}

std::string WriteFailureMessage(const std::string& path, const std::string& reason) {
    return "cannot write " + path + ": " + reason;
}

}  // namespace platform
