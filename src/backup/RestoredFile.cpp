#include "RestoredFile.h"

#include "DosDateTime.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::backup {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTargetBuffer = 1 << 18;

std::string systemReason() {
    return std::strerror(errno);
}

// Unnamed files get their name through /proc; without it every file starts with a name.
bool canNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Gives the file `fd` (open, or the file `from` when fd is -1) a new temporary name in the
// folder. Short names of its own, so that a target name near the longest a folder allows
// still gets one; creating with O_EXCL or linking never follows a link or replaces a file.
int temporaryName(const fs::path& folder, int fd, fs::path& path) {
    static std::atomic<unsigned> counter{0};
    static const std::string prefix = ".qvr-" + std::to_string(getpid()) + "-";
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder / (prefix + std::to_string(++counter) + ".tmp");
        const int result =
            fd < 0
                ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666)
                : ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    return -1;
}

} // namespace

RestoredFile::~RestoredFile() {
    discard();
}

bool RestoredFile::open(const fs::path& target, std::string& reason) {
    discard();
    target_ = target;
    folder_ = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat old {};
    replaces_ = ::lstat(target.c_str(), &old) == 0;
    // An unnamed file in the target's folder: whatever happens before it is complete, no
    // half file is left under any name.
    int fd = canNameUnnamedFiles() ? ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)
                                   : -1;
    if (fd < 0 && (fd = temporaryName(folder_, -1, temporary_)) < 0) {
        reason = systemReason();
        temporary_.clear();
        return false;
    }
    // The replacement keeps the permissions of the file it replaces.
    if (replaces_ && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        reason = systemReason();
        ::close(fd);
        discard();
        return false;
    }
    buffer_.resize(kTargetBuffer);
    std::setvbuf(stream_, buffer_.data(), _IOFBF, buffer_.size());
    return true;
}

// An unnamed file takes the target's name itself when none stands there; otherwise it gets
// a temporary name that is then renamed over the target.
bool RestoredFile::name(int fd) {
    if (!temporary_.empty())
        return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!replaces_ &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (!replaces_ && errno != EEXIST)
        return false;
    if (temporaryName(folder_, fd, temporary_) < 0) {
        temporary_.clear();
        return false;
    }
    return true;
}

bool RestoredFile::commit(std::int32_t dosDateTime, std::string& reason) {
    errno = 0;
    // Written out first, so that the date set on the open file is the last change to it.
    bool written = std::fflush(stream_) == 0;
    if (written) {
        const timespec times[2] = {{0, UTIME_OMIT}, {fromDosDateTime(dosDateTime), 0}};
        ::futimens(fileno(stream_), times);
        written = name(fileno(stream_));
    }
    const int savedErrno = errno;
    written = std::fclose(stream_) == 0 && written;
    stream_ = nullptr;
    if (!written) {
        if (errno == 0)
            errno = savedErrno;
        reason = errno != 0 ? systemReason() : "the data could not be written";
        discard();
        return false;
    }
    if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        reason = systemReason();
        discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void RestoredFile::discard() {
    if (stream_)
        std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace quorvel::backup
