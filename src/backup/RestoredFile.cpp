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

// A short name of its own, so that a target name near the longest a folder allows still
// gets a temporary file; O_EXCL never opens an existing file or follows a link.
int createTemporary(const fs::path& folder, fs::path& path) {
    static std::atomic<unsigned> counter{0};
    static const std::string prefix = ".qvr-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder / (prefix + std::to_string(++counter) + ".tmp");
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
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
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = createTemporary(folder, temporary_);
    if (fd < 0) {
        reason = systemReason();
        temporary_.clear();
        return false;
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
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

bool RestoredFile::commit(std::int32_t dosDateTime, std::string& reason) {
    errno = 0;
    // Written out first, so that the date set on the open file is the last change to it.
    bool written = std::fflush(stream_) == 0;
    if (written) {
        const timespec times[2] = {{0, UTIME_OMIT}, {fromDosDateTime(dosDateTime), 0}};
        ::futimens(fileno(stream_), times);
    }
    written = std::fclose(stream_) == 0 && written;
    stream_ = nullptr;
    if (!written) {
        reason = errno != 0 ? systemReason() : "the data could not be written";
        discard();
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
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
