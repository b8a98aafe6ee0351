/*
 * Routes the fs wrappers and the test clock through thread-local state. answer asks this thread's
 * hook, if one is set, what to do with a call, and sets errno for Fail and Busy. allowed turns
 * that answer into a go-ahead, and most wrappers then make the real call only when allowed.
 * lockWhole and fsync treat Skip as success without calling the system, and close tells the hook
 * but never stops. Every stat call goes through freshStat, which asks statx to go to the server
 * and copies the result into a struct stat. fileClockNowMs and fileClockSleep use this thread's
 * FileClock members when set, and otherwise the monotonic clock and nanosleep.
 */
#include "store/file_system.h"

#include "store/file_calls.h"
#include "store/prefault.h"

#include <QFile>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

thread_local FileCallHook hook;

// With no hook on this thread every call is Make. errno is set here, before the caller returns
// false or -1, so a stopped call looks to its caller like a failed system call.
CallAnswer answer(FileCall call, const QByteArray& path)
{
    if (!hook)
        return CallAnswer::Make;
    const CallAnswer a = hook(call, path);
    if (a == CallAnswer::Fail)
        errno = kStoppedCallError;
    else if (a == CallAnswer::Busy)
        errno = EBUSY;
    return a;
}

// Whether a call may go ahead; when not, errno says why.
bool allowed(FileCall call, const QByteArray& path)
{
    // Skip counts as a go-ahead here, as Make does. A wrapper that wants Skip to mean "succeed
    // without the call" must inspect answer itself.
    const CallAnswer a = answer(call, path);
    return a != CallAnswer::Fail && a != CallAnswer::Busy;
}

// Each thread has its own clock. Empty members fall back to the real clock in the two functions
// below.
thread_local FileClock threadClock;

}   // namespace

void setFileCallHook(FileCallHook h) { hook = std::move(h); }
const FileCallHook& fileCallHook() { return hook; }

void setThreadFileClock(FileClock c) { threadClock = std::move(c); }

qint64 fileClockNowMs()
{
    if (threadClock.nowMs)
        return threadClock.nowMs();
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 5 s and 250000000 ns give 5250 ms. Anything below a millisecond is dropped by
    // the integer division.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void fileClockSleep(qint64 ms)
{
    if (threadClock.sleepMs) {
        threadClock.sleepMs(ms);
        return;
    }
    // Splits the milliseconds into a timespec. For example, 1500 ms becomes 1 s and 500000000 ns.
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000};
    // nanosleep writes the time still left back into ts. A signal interrupt therefore resumes with
    // the remainder instead of starting the full wait again.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) { }
}

namespace fs {

QByteArray local(const QString& path) { return QFile::encodeName(path); }

Fd::~Fd()
{
    // A negative fd_ means the descriptor was released or never opened, so there is nothing to
    // close. Closing goes through fs::close so the hook sees the Close.
    if (fd_ >= 0)
        close(fd_, path_);
}

int open(const QByteArray& path, int flags, mode_t mode)
{
    // An open with O_CREAT is reported as Create and any other as Open, so a test can tell making
    // a file apart from opening one.
    if (!allowed((flags & O_CREAT) ? FileCall::Create : FileCall::Open, path))
        return -1;
    return ::open(path.constData(), flags, mode);
}

int mkstemp(QByteArray& nameTemplate)
{
    // The hook sees the template while its XXXXXX is still unfilled, because the call has not
    // happened yet.
    if (!allowed(FileCall::Create, nameTemplate))
        return -1;
    return ::mkstemp(nameTemplate.data());
}

bool close(int fd, const QByteArray& path)
{
    // Never stopped: the system closes every file of a program that ends.
    if (hook)
        hook(FileCall::Close, path);
    return ::close(fd) == 0;
}

namespace {

// A file's attributes as the file server has them now, not as this computer
// cached them: a network mount may keep a size and time from before another
// computer's write for a while, and a read of the file would then stop at
// the old size. On a local disk this is the plain stat.
bool freshStat(int dirFd, const char* path, int flags, struct stat& st)
{
    struct statx x { };
    if (::statx(dirFd, path, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &x) != 0)
        return false;
    // The reset zeroes every field of st that is not copied below. Only device, inode, mode, link
    // count, size and modification time are filled.
    st = {};
    // statx splits the device number into major and minor parts, and makedev rebuilds the dev_t
    // from them.
    st.st_dev = makedev(x.stx_dev_major, x.stx_dev_minor);
    st.st_ino = x.stx_ino;
    st.st_mode = x.stx_mode;
    st.st_nlink = x.stx_nlink;
    st.st_size = off_t(x.stx_size);
    st.st_mtim.tv_sec = x.stx_mtime.tv_sec;
    st.st_mtim.tv_nsec = x.stx_mtime.tv_nsec;
    return true;
}

}   // namespace

bool stat(const QByteArray& path, struct stat& st)
{
    return allowed(FileCall::Stat, path) && freshStat(AT_FDCWD, path.constData(), 0, st);
}

bool lstat(const QByteArray& path, struct stat& st)
{
    return allowed(FileCall::Stat, path) && freshStat(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, st);
}

bool fstat(int fd, const QByteArray& path, struct stat& st)
{
    // An empty path together with AT_EMPTY_PATH makes statx describe fd itself. The path argument
    // is only for the hook.
    return allowed(FileCall::Stat, path) && freshStat(fd, "", AT_EMPTY_PATH, st);
}

bool readlink(const QByteArray& path, QByteArray& target)
{
    if (!allowed(FileCall::Stat, path))
        return false;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), buf, sizeof buf - 1);
    if (n < 0)
        return false;
    // readlink does not add a terminating zero, so the length n bounds the copy.
    target = QByteArray(buf, n);
    return true;
}

bool realpath(const QByteArray& path, QByteArray& resolved)
{
    if (!allowed(FileCall::Stat, path))
        return false;
    char buf[PATH_MAX];
    if (!::realpath(path.constData(), buf))
        return false;
    resolved = QByteArray(buf);
    return true;
}

bool listFolder(const QByteArray& folder, QList<QByteArray>& names)
{
    if (!allowed(FileCall::List, folder))
        return false;
    DIR* d = ::opendir(folder.constData());
    if (!d)
        return false;
    // Names are appended to whatever `names` already holds, in the order readdir returns them.
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(d);
    return true;
}

bool lockWhole(int fd, const QByteArray& path, short type)
{
    // Skip reports the lock as taken without taking it. Fail and Busy return false with errno
    // already set by answer.
    if (const CallAnswer a = answer(FileCall::Lock, path); a != CallAnswer::Make)
        return a == CallAnswer::Skip;
    // A start of 0 from SEEK_SET with a length of 0 covers the whole file, including any growth.
    // l_pid must be 0 for open-file-description locks. F_OFD_SETLK fails at once on a conflict
    // instead of waiting.
    struct flock fl { };
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool readWhole(int fd, const QByteArray& path, qint64 expectedSize, QByteArray& out)
{
    out.resize(0);   // keeps the memory

    // One byte more than expected: a read that comes back short has met the end.
    qint64 want = std::max<qint64>(expectedSize, 0) + 1;
    // For example, expectedSize 100 gives want 101. A 100-byte file then returns 100 bytes, which
    // is short, so one read finishes. A 200-byte file returns 101 bytes, then the next request is
    // 65536 bytes and gets 99, leaving at at 200.
    for (qint64 at = 0;;) {
        if (!allowed(FileCall::Read, path))
            return false;
        out.resize(at + want);
        // Only the first buffer is prefaulted. Later growth happens only when the file is larger
        // than expected.
        if (at == 0)
            prefault(out.data(), std::size_t(want));
        const ssize_t n = ::pread(fd, out.data() + at, std::size_t(want), off_t(at));
        if (n < 0) {
            // A retry after EINTR asks the hook again before reading.
            if (errno == EINTR)
                continue;
            out.clear();
            return false;
        }
        at += n;
        if (n < want) {
            out.resize(at);
            return true;
        }
        // For example, at 101 gives a next step of 65536 bytes. Once at passes 65536, each step
        // doubles the data read so far.
        want = std::max<qint64>(at, 1 << 16);   // it grew: read on in bigger steps
    }
}

bool readAt(int fd, const QByteArray& path, char* buffer, qint64 size, qint64 offset)
{
    // A short read counts as a failure here, and EINTR is not retried.
    return allowed(FileCall::Read, path) && ::pread(fd, buffer, std::size_t(size), off_t(offset)) == size;
}

bool writeAll(int fd, const QByteArray& path, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // write may accept only part of the bytes, so the loop resumes from where it stopped. The hook
    // is asked before each write, which lets a test stop partway through.
    while (left > 0) {
        if (!allowed(FileCall::Write, path))
            return false;
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool fsync(int fd, const QByteArray& path)
{
    // Skip returns success without syncing. Fail and Busy return false with errno set.
    if (const CallAnswer a = answer(FileCall::Sync, path); a != CallAnswer::Make)
        return a == CallAnswer::Skip;
    return ::fsync(fd) == 0;
}

void startWriteback(int fd, const QByteArray& path, qint64 offset, qint64 size)
{
    // Any answer other than Make leaves the hint out. Nothing is reported back to the caller
    // either way.
    if (answer(FileCall::Sync, path) == CallAnswer::Make)
        (void)::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
}

bool fchmod(int fd, const QByteArray& path, mode_t mode)
{
    // A mode change is reported to the hook as a Write.
    return allowed(FileCall::Write, path) && ::fchmod(fd, mode) == 0;
}

bool ftruncate(int fd, const QByteArray& path, qint64 size)
{
    return allowed(FileCall::Truncate, path) && ::ftruncate(fd, off_t(size)) == 0;
}

bool rename(const QByteArray& from, const QByteArray& to)
{
    // The hook is told only the destination path.
    return allowed(FileCall::Rename, to) && ::rename(from.constData(), to.constData()) == 0;
}

bool unlink(const QByteArray& path) { return allowed(FileCall::Unlink, path) && ::unlink(path.constData()) == 0; }

bool makeFolder(const QByteArray& path)
{
    // The new folder's mode is 0777 reduced by the process umask.
    return allowed(FileCall::Create, path) && ::mkdir(path.constData(), 0777) == 0;
}

bool removeFolder(const QByteArray& path) { return allowed(FileCall::Unlink, path) && ::rmdir(path.constData()) == 0; }

void syncFolder(const QByteArray& folder)
{
    // An fsync on the directory's own descriptor is what makes its entries durable. If the open
    // fails nothing happens, and Fd closes the descriptor at the end of the scope.
    Fd dir(open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder);
    if (dir.get() >= 0)
        fsync(dir.get(), folder);
}

}   // namespace fs
