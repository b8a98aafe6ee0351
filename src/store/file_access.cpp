#include "store/file_access.h"

#include "store/file_calls.h"
#include "store/file_system.h"
#include "store/writer_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

using fs::Fd;
using fs::local;

namespace {

bool isFolder(const QString& path)
{
    struct stat st { };
    return fs::stat(local(path), st) && S_ISDIR(st.st_mode);
}

// Classifies errno from open(): a missing folder and a missing file are told apart
// by looking at the folder.
FileStatus failure(const QString& path, int err)
{
    FileStatus s;
    s.path = path;
    s.sysError = err;
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        s.error = isFolder(QFileInfo(path).absolutePath()) ? FileError::FileNotFound : FileError::PathNotFound;
        break;
    case EACCES:
    case EPERM:
        // A file or folder we may not read or write is no collision: retrying
        // after the user's OK would never help. Only a lock held by another
        // program (EAGAIN below) is "in use".
        s.error = FileError::Other;
        break;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
        s.error = FileError::PermissionDenied;
        break;
    default:
        s.error = FileError::Other;
    }
    return s;
}

FileStatus refused(const QString& path, FileRefusal refusal)
{
    FileStatus s;
    s.error = FileError::Other;
    s.path = path;
    s.refusal = refusal;
    return s;
}

FileStatus succeeded(const QString& path)
{
    FileStatus ok;
    ok.path = path;
    return ok;
}

// The folder a path names, with every link in it resolved; empty when it
// does not exist.
QString realFolder(const QString& folder)
{
    QByteArray resolved;
    if (!fs::realpath(local(folder), resolved))
        return {};
    return QFile::decodeName(resolved);
}

bool isWithin(const QString& folder, const QString& inner)
{
    return inner == folder || inner.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Where a read or write of `path` really goes: the end of its chain of
// symbolic links, checked as the header describes. The status is not ok when
// the access is refused (or the chain is too long).
struct Target {
    QString path;
    FileStatus problem;
};

Target accessTarget(const QString& path)
{
    // Never a file relative to wherever the program was started from: a folder
    // that is no absolute path (an empty or damaged setting) is a missing one.
    if (!QDir::isAbsolutePath(path)) {
        FileStatus s;
        s.error = FileError::PathNotFound;
        s.path = path;
        return {path, s};
    }
    QString current = path;
    struct stat st { };
    // One look at each name on the way: the last tells whether the file is there.
    bool exists = fs::lstat(local(current), st);
    for (int hop = 0; exists && S_ISLNK(st.st_mode); ++hop) {
        if (hop >= 32)
            return {path, failure(path, ELOOP)};
        QByteArray link;
        if (!fs::readlink(local(current), link))
            return {path, failure(path, errno)};
        const QString next = QFile::decodeName(link);
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).absolutePath() + QLatin1Char('/') + next;
        exists = fs::lstat(local(current), st);
    }
    if (exists && !S_ISREG(st.st_mode))
        return {path, refused(path, FileRefusal::NotARegularFile)};
    if (current != path) {
        const QString home = realFolder(QFileInfo(path).absolutePath());
        const QString there = realFolder(QFileInfo(current).absolutePath());
        if (home.isEmpty() || there.isEmpty() || !isWithin(home, there))
            return {path, refused(path, FileRefusal::LinkLeavesFolder)};
    }
    return {current, {}};
}

Fingerprint fingerprintOf(const struct stat& st, QByteArrayView bytes)
{
    Fingerprint f;
    f.device = quint64(st.st_dev);
    f.inode = quint64(st.st_ino);
    f.size = qint64(st.st_size);
    f.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    f.hash = contentHash(bytes);
    // Whole seconds only: two versions within a second would look the same.
    f.wholeSeconds = st.st_mtim.tv_nsec == 0;
    f.takenAtMs = fileClockNowMs();
    return f;
}

// An open file, with what fstat said of it.
struct Opened {
    std::optional<Fd> fd;
    struct stat st { };
    QString path;   // where it really is (the end of a chain of links)
    FileStatus status;
};

// Opens a file to read it, taking a whole-file read lock when asked: one
// open and one fstat, with a look at the chain of links only when the name
// is one. The handle is held for the one read that follows: a file server
// with Windows semantics refuses to replace a file someone holds open.
Opened openToRead(const QString& requestedPath, Locking locking)
{
    Opened o;
    o.path = requestedPath;
    if (!QDir::isAbsolutePath(requestedPath)) {
        o.status = failure(requestedPath, ENOENT);
        o.status.error = FileError::PathNotFound;
        return o;
    }
    // O_NONBLOCK never blocks on a FIFO put in its place; no effect on a regular file.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    o.fd.emplace(fs::open(local(o.path), flags | O_NOFOLLOW), local(o.path));
    if (o.fd->get() < 0 && errno == ELOOP) {
        const Target target = accessTarget(requestedPath);
        if (!target.problem.ok()) {
            o.status = target.problem;
            return o;
        }
        o.path = target.path;
        o.fd.emplace(fs::open(local(o.path), flags), local(o.path));
    }
    if (o.fd->get() < 0) {
        o.status = failure(requestedPath, errno);
        return o;
    }
    if (!fs::fstat(o.fd->get(), local(o.path), o.st) || !S_ISREG(o.st.st_mode)) {
        o.status = refused(requestedPath, FileRefusal::NotARegularFile);
        return o;
    }
    if (locking == Locking::Exclusive && !fs::lockWhole(o.fd->get(), local(o.path), F_RDLCK))
        o.status = failure(requestedPath, errno == EACCES ? EAGAIN : errno);
    return o;
}

// A file server that keeps Windows semantics refuses to rename over, or to
// remove, a file another program holds open this moment (a colleague's copy
// reading the list): EBUSY, EEXIST from a rename, ETXTBSY, or EACCES or
// EPERM as some clients map it. Such a call is tried again, with growing
// pauses, for a few seconds.
bool isSharingViolation(int err)
{
    return err == EBUSY || err == EEXIST || err == ETXTBSY || err == EACCES || err == EPERM;
}

constexpr qint64 kSharingRetryMs = 5000;

template <class Call> bool retryWhileShared(const Call& call)
{
    const qint64 until = fileClockNowMs() + kSharingRetryMs;
    qint64 pause = 20;
    for (;;) {
        if (call())
            return true;
        const int err = errno;
        if (!isSharingViolation(err) || fileClockNowMs() >= until) {
            errno = err;
            return false;
        }
        fileClockSleep(pause);
        pause = std::min<qint64>(pause * 2, 500);
    }
}

// The status of a rename or removal the file server still refused after the
// retries: someone holds the file (in use), or, where the client says only
// "denied", not ours to change.
FileStatus sharingFailure(const QString& path, int err)
{
    FileStatus s = failure(path, err);
    if (err == EBUSY || err == EEXIST || err == ETXTBSY)
        s.error = FileError::PermissionDenied;
    return s;
}

}   // namespace

// The computer (its machine id) and the process: the leftovers of a write cut
// short can then be told from a write going on now, also on a shared folder.
namespace {

thread_local QString threadWriterTag;

}   // namespace

void setThreadWriterTag(const QString& tag) { threadWriterTag = tag; }

const QString& writerTag()
{
    if (!threadWriterTag.isEmpty())
        return threadWriterTag;
    static const QString tag = [] {
        QString machine;
        for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            QFile f(QString::fromLatin1(file));
            if (f.open(QIODevice::ReadOnly)) {
                machine = QString::fromLatin1(f.readAll().trimmed().left(12)).toLower();
                break;
            }
        }
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{12}$"));
        if (!hex.match(machine).hasMatch())
            machine = QStringLiteral("000000000000");
        return machine + QLatin1Char('-') + QString::number(::getpid());
    }();
    return tag;
}

namespace {

bool processAlive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

QString thisMachine() { return writerTag().section(QLatin1Char('-'), 0, 0); }

}   // namespace

FileStatus fileFailure(const QString& path, int err) { return failure(path, err); }

bool isEndedProcessOfThisComputer(const QString& tag)
{
    return tag.section(QLatin1Char('-'), 0, 0) == thisMachine() &&
        !processAlive(tag.section(QLatin1Char('-'), 1, 1).toLongLong());
}

QString FileStatus::detail() const
{
    switch (refusal) {
    case FileRefusal::LinkLeavesFolder:
        return QStringLiteral("リンク先がデータのフォルダの外にあるため、使用できません");
    case FileRefusal::NotARegularFile:
        return QStringLiteral("通常のファイルではないため、使用できません");
    case FileRefusal::None:
        break;
    }
    switch (sysError) {
    case 0:
        return {};
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限を超えています");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスする権限がありません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    case EISDIR:
        return QStringLiteral("ファイルではなくフォルダです");
    case ELOOP:
    case EMLINK:
        return QStringLiteral("リンクが多すぎます");
    case EIO:
        return QStringLiteral("読み書きの際に装置のエラーが起きました");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    default:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(sysError));
}

QChar dirSeparator() { return QDir::separator(); }

QString withTrailingSeparator(const QString& dir)
{
    if (dir.endsWith(dirSeparator()) || dir.endsWith(QLatin1Char('/')))
        return dir;
    return dir + dirSeparator();
}

QString programFile(const QString& programDir, const QString& name) { return withTrailingSeparator(programDir) + name; }

QString resolvePath(const QString& dir, const QString& name)
{
    const QString exact = dir + name;
    struct stat st { };
    if (fs::lstat(local(exact), st))
        return exact;
    QList<QByteArray> entries;
    if (!fs::listFolder(local(dir), entries))
        return exact;
    const QByteArray wanted = local(name);
    for (const QByteArray& e : entries) {
        if (e.size() == wanted.size() && e.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir + QFile::decodeName(e);
    }
    return exact;
}

bool fileExistsIgnoringCase(const QString& dir, const QString& name)
{
    // The name as given first: one call when it is there, as it nearly always is.
    struct stat st { };
    if (fs::stat(local(dir + name), st))
        return S_ISREG(st.st_mode);
    return fs::stat(local(resolvePath(dir, name)), st) && S_ISREG(st.st_mode);
}

QList<QByteArray> folderEntries(const QString& dir)
{
    QList<QByteArray> names;
    fs::listFolder(local(dir), names);
    return names;
}

bool fileExists(const QString& path)
{
    struct stat st { };
    return fs::stat(local(path), st);
}

ReadResult readFile(const QString& requestedPath, Locking locking, qint64 limit, QByteArray buffer)
{
    ReadResult r;
    Opened o = openToRead(requestedPath, locking);
    if (!o.status.ok()) {
        r.status = o.status;
        return r;
    }
    r.bytes = std::move(buffer);
    if (limit >= 0 && o.st.st_size > limit) {
        r.bytes.resize(limit);
        if (!fs::readAt(o.fd->get(), local(o.path), r.bytes.data(), limit, 0)) {
            r.status = failure(requestedPath, errno);
            r.bytes.clear();
            return r;
        }
        r.cut = true;
        r.status.path = requestedPath;
        return r;
    }
    if (!fs::readWhole(o.fd->get(), local(o.path), o.st.st_size, r.bytes)) {
        r.status = failure(requestedPath, errno);
        r.bytes.clear();
        return r;
    }
    // The size read, with the stat taken before: a file that grew or shrank
    // meanwhile (only a program that writes in place does that) gets the size read.
    struct stat st = o.st;
    st.st_size = r.bytes.size();
    r.fingerprint = fingerprintOf(st, r.bytes);
    r.status.path = requestedPath;
    r.target = o.path;
    r.mode = o.st.st_mode;
    return r;
}

ReadResult readFileIgnoringCase(const QString& dir, const QString& name, Locking locking)
{
    ReadResult r = readFile(dir + name, locking);
    if (r.status.error != FileError::FileNotFound)
        return r;
    const QString other = resolvePath(dir, name);
    return other == dir + name ? r : readFile(other, locking);
}

namespace {

mode_t newFileMode()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666 & ~m;
}

// The one way a file gets new content: the bytes go into a new temporary
// file beside it, synced, and renamed over it, so a crash or a full disk
// leaves the previous file whole. The file itself is never opened for
// writing (some SMB clients cannot) and no handle on it is open during the
// rename (an SMB server refuses to replace an open file). `path` is where
// the file really is (a link's end); `mode` its permissions, kept. With a
// writer lock, the temporary is the one the lock names, and the rename
// happens only while the lock is still this one's. `written` gets the
// version written as the file server has it after the rename.
// What fills a new temporary file: false, with errno set, when it could not.
using Fill = std::function<bool(int fd, const QByteArray& tmpName)>;

FileStatus replaceFile(const QString& requestedPath, const QString& path, const QByteArray& bytes, mode_t mode,
                       const WriterLock* writer, Fingerprint* written, const Fill* fill = nullptr)
{
    QByteArray tmpName;
    std::optional<Fd> tmp;
    if (writer) {
        tmpName = local(writer->temporaryPath());
        const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
        tmp.emplace(fs::open(tmpName, flags, 0600), tmpName);
        // Left by an earlier process of this number on this computer: ours to remove.
        if (tmp->get() < 0 && errno == EEXIST && fs::unlink(tmpName))
            tmp.emplace(fs::open(tmpName, flags, 0600), tmpName);
    } else {
        tmpName = local(path + QStringLiteral(".~tmp-") + writerTag() + QStringLiteral("-XXXXXX"));
        tmp.emplace(fs::mkstemp(tmpName), tmpName);
    }
    if (tmp->get() < 0)
        return failure(path, errno);
    // The new file keeps the old one's permissions, where the file system keeps any.
    fs::fchmod(tmp->get(), tmpName, mode & 07777);
    const bool filled = fill ? (*fill)(tmp->get(), tmpName) : fs::writeAll(tmp->get(), tmpName, bytes);
    if (!filled || !fs::fsync(tmp->get(), tmpName) || !fs::close(tmp->release(), tmpName)) {
        const int err = errno;
        fs::unlink(tmpName);
        return failure(path, err);
    }
    // An SMB server sets the time of a file when it is closed: the version's
    // attributes are those after the close.
    struct stat done { };
    if (written && fs::stat(tmpName, done))
        *written = fingerprintOf(done, bytes);
    // A writer that stalled so long that another took its lock over must not
    // put its version over the other's (the other removed its temporary too,
    // so the rename below could not).
    if (writer && !writer->stillHeld()) {
        fs::unlink(tmpName);
        return fileFailure(requestedPath, EAGAIN);
    }
    if (!retryWhileShared([&] { return fs::rename(tmpName, local(path)); })) {
        const int err = errno;
        if (err == ENOENT && writer)
            return fileFailure(requestedPath, EAGAIN);   // the temporary removed by a takeover
        fs::unlink(tmpName);
        return sharingFailure(requestedPath, err);
    }
    // Make the rename itself durable.
    fs::syncFolder(local(QFileInfo(path).absolutePath()));
    return succeeded(requestedPath);
}

}   // namespace

quint64 bytesHash(QByteArrayView bytes)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

FileStatus writeFile(const QString& requestedPath, const QByteArray& bytes)
{
    // A file kept behind a symbolic link stays a link: the file it names is replaced.
    const Target target = accessTarget(requestedPath);
    if (!target.problem.ok())
        return target.problem;
    struct stat st { };
    const mode_t mode = fs::lstat(local(target.path), st) ? st.st_mode : newFileMode();
    return replaceFile(requestedPath, target.path, bytes, mode, nullptr, nullptr);
}

FileStatus writeFileInPieces(const QString& requestedPath, const std::function<bool(const PutPiece& put)>& produce)
{
    const Target target = accessTarget(requestedPath);
    if (!target.problem.ok())
        return target.problem;
    struct stat st { };
    const mode_t mode = fs::lstat(local(target.path), st) ? st.st_mode : newFileMode();
    const Fill fill = [&](int fd, const QByteArray& tmpName) {
        qint64 at = 0;
        int err = 0;
        const bool made = produce([&](QByteArrayView piece) {
            if (!fs::writeAll(fd, tmpName, QByteArray::fromRawData(piece.data(), piece.size()))) {
                err = errno;
                return false;
            }
            fs::startWriteback(fd, tmpName, at, piece.size());
            at += piece.size();
            return true;
        });
        if (!made)
            errno = err != 0 ? err : ECANCELED;
        return made;
    };
    return replaceFile(requestedPath, target.path, {}, mode, nullptr, nullptr, &fill);
}

bool isUnchanged(const QString& path, Fingerprint& seen)
{
    if (!seen.isKnown())
        return false;
    // One stat (following a link to the list): the look that finds nothing
    // changed, over a slow share, costs no more. What is read afterwards is
    // checked as every read is.
    struct stat st { };
    if (!fs::stat(local(path), st) || !S_ISREG(st.st_mode))
        return false;
    if (!fingerprintOf(st, {}).sameStat(seen))
        return false;
    if (!seen.wholeSeconds || seen.settled)
        return true;
    // A time in whole seconds tells no two versions within one second apart:
    // the bytes tell. Read again at least a second after the version was
    // taken, they are the same as long as the stat is; from then on the stat
    // alone would show any change.
    const qint64 now = fileClockNowMs();
    const ReadResult r = readFile(path, Locking::None);
    if (!r.ok() || contentHash(r.bytes) != seen.hash)
        return false;
    seen.settled = now - seen.takenAtMs >= 1100;
    return true;
}

FileStatus rewriteChecked(const QString& path, Fingerprint& seen,
                          const std::function<QByteArray(const std::optional<QByteArray>& current)>& produce)
{
    // One writer at a time, also where file locks do not reach from one
    // computer to another.
    WriterLock writer(path);
    if (!writer.held())
        return writer.failure();
    // The file's bytes, whatever its attributes say: a network mount may
    // show a size and time it cached before another copy's write. Read under
    // a read lock, as every list is: a program that writes it in place keeps
    // it locked meanwhile.
    ReadResult current = readFile(path, Locking::Exclusive);
    // The version read must be the one at the path: a program that does not
    // know the writer lock may have renamed another over it meanwhile.
    for (int again = 0; current.ok() && again < 10; ++again) {
        struct stat now { };
        if (!fs::stat(local(current.target), now) || fingerprintOf(now, {}).sameStat(current.fingerprint))
            break;
        current = readFile(path, Locking::Exclusive);
    }
    QString target = current.target;
    mode_t mode = current.mode;
    if (current.status.error == FileError::FileNotFound) {
        // Created now: nothing to take in.
        const Target resolved = accessTarget(path);
        if (!resolved.problem.ok())
            return resolved.problem;
        target = resolved.path;
        mode = newFileMode();
    } else if (!current.ok()) {
        return current.status;
    }
    // No version known, or an empty file (created just now, or emptied; no
    // program writes a list without its header): nothing to take in.
    const QByteArray bytes = !seen.isKnown() || current.bytes.isEmpty() || contentHash(current.bytes) == seen.hash
        ? produce(std::nullopt)
        : produce(std::move(current.bytes));
    if (!writer.renewIfDue())
        return fileFailure(path, EAGAIN);
    Fingerprint written;
    const FileStatus s = replaceFile(path, target, bytes, mode, &writer, &written);
    if (s.ok())
        seen = written;
    return s;
}

FileStatus createExclusively(const QString& path, const QByteArray& bytes)
{
    const WriterLock writer(path);
    if (!writer.held())
        return writer.failure();
    struct stat st { };
    if (fs::stat(local(path), st))
        return succeeded(path);
    if (errno != ENOENT)
        return failure(path, errno);
    return replaceFile(path, path, bytes, newFileMode(), &writer, nullptr);
}

namespace {

// Whether a folder is on a local disk, where appending in place is safe and
// cheap. Through SMB clients an append can fail, or spoil later reads (one
// client then reads the file as an I/O error); there the file is rewritten.
bool appendsInPlace(const QString& folder)
{
    struct statfs sf { };
    if (::statfs(local(folder).constData(), &sf) != 0)
        return false;
    switch (static_cast<unsigned long>(sf.f_type)) {
    case 0x65735546UL:   // FUSE
    case 0xfe534d42UL:   // SMB2
    case 0xff534d42UL:   // CIFS
    case 0x517bUL:   // SMB
    case 0x6969UL:   // NFS
        return false;
    default:
        return true;
    }
}

}   // namespace

FileStatus appendToFile(const QString& requestedPath, const QByteArray& bytes)
{
    const Target resolved = accessTarget(requestedPath);
    if (!resolved.problem.ok())
        return resolved.problem;
    const auto withLineEnd = [&bytes](const QByteArray& old) {
        // A file whose last line has no line end must not glue it to the first new line.
        return old.isEmpty() || old.endsWith('\n') ? bytes : "\r\n" + bytes;
    };
    if (!appendsInPlace(QFileInfo(resolved.path).absolutePath())) {
        const ReadResult r = readFile(resolved.path, Locking::Exclusive);
        if (!r.ok() && r.status.error != FileError::FileNotFound)
            return r.status;
        return replaceFile(requestedPath, resolved.path, r.bytes + withLineEnd(r.bytes),
                           r.ok() ? r.mode : newFileMode(), nullptr, nullptr);
    }
    const QByteArray path = local(resolved.path);
    // Nobody reads the file half appended to.
    Fd fd(fs::open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666), path);
    if (fd.get() < 0)
        return failure(requestedPath, errno);
    struct stat st { };
    if (!fs::fstat(fd.get(), path, st) || !S_ISREG(st.st_mode))
        return refused(requestedPath, FileRefusal::NotARegularFile);
    if (!fs::lockWhole(fd.get(), path, F_WRLCK))
        return failure(requestedPath, errno == EACCES ? EAGAIN : errno);
    const off_t size = st.st_size;
    char last = '\n';
    if (size > 0 && !fs::readAt(fd.get(), path, &last, 1, size - 1))
        return failure(requestedPath, errno);
    const QByteArray out = withLineEnd(QByteArray(1, last).left(size > 0 ? 1 : 0));
    if (!fs::writeAll(fd.get(), path, out) || !fs::fsync(fd.get(), path)) {
        // A full disk may have taken part of it: the file goes back to what it
        // was, so it never ends in half a record.
        const int err = errno;
        if (fs::ftruncate(fd.get(), path, size))
            fs::fsync(fd.get(), path);
        return failure(requestedPath, err);
    }
    return succeeded(requestedPath);
}

FileStatus copyFile(const QString& from, const QString& to)
{
    const ReadResult r = readFile(from, Locking::None);
    if (!r.ok())
        return r.status;
    return writeFile(to, r.bytes);
}

namespace {

// A temporary file of ours: "<name>.~tmp-<machine>-<pid>-XXXXXX", or, from
// earlier versions, "<name>.~tmpXXXXXX".
struct TemporaryName {
    QString base;
    QString machine;   // empty for an earlier version's
    qint64 pid = 0;
};

std::optional<TemporaryName> parseTemporary(const QString& entry)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(.+)\\.~tmp(?:-([0-9a-f]{12})-([0-9]{1,10})-)?[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch m = pattern.match(entry);
    if (!m.hasMatch())
        return std::nullopt;
    return TemporaryName{m.captured(1), m.captured(2), m.captured(3).toLongLong()};
}

// Older than any write lasts, by far. Measured between two time stamps the
// same file server set (the leftover's and its folder's), never against this
// computer's clock.
constexpr qint64 kSurelyDeadAfterSecs = 3600;

}   // namespace

namespace {

// A lock folder a takeover moved aside, "<name>.~lock.~stale-<machine>-<pid>-<random>"
// (or an earlier version's lock file moved aside).
std::optional<TemporaryName> parseStaleLock(const QString& entry)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(.+)\\.~lock\\.~stale-([0-9a-f]{12})-([0-9]{1,10})(?:-[0-9a-f]+)?$"));
    const QRegularExpressionMatch m = pattern.match(entry);
    if (!m.hasMatch())
        return std::nullopt;
    return TemporaryName{m.captured(1), m.captured(2), m.captured(3).toLongLong()};
}

bool removeEntry(const QByteArray& path, const struct stat& st)
{
    if (!S_ISDIR(st.st_mode))
        return fs::unlink(path);
    QList<QByteArray> inside;
    if (fs::listFolder(path, inside))
        for (const QByteArray& name : inside)
            fs::unlink(path + '/' + name);
    return fs::removeFolder(path);
}

}   // namespace

int removeLeftoverTemporaries(const QString& dir, const std::function<bool(const QString& name)>& belongs,
                              QList<QByteArray>* names)
{
    int removed = 0;
    QList<QByteArray> entries;
    if (!fs::listFolder(local(dir), entries))
        return 0;
    // The folder's last change, by the server's clock: looked at once, when
    // another computer's leftover is found.
    std::optional<qint64> folderChanged;
    for (const QByteArray& raw : entries) {
        const QString entry = QFile::decodeName(raw);
        const QByteArray path = local(dir + entry);
        // A claim of a memo number: made and removed around one create, by a
        // copy on this or another computer. One left behind holds up its
        // number only; taking one away while a claim is under way leaves that
        // claim as safe as one without it, unless a third copy claims the
        // same number in the same instant.
        if (entry.endsWith(QLatin1String(".~claim")) && belongs(entry.chopped(7))) {
            struct stat st { };
            if (fs::lstat(path, st) && S_ISDIR(st.st_mode) && fs::removeFolder(path))
                ++removed;
            continue;
        }
        std::optional<TemporaryName> tmp = parseTemporary(entry);
        if (!tmp)
            tmp = parseStaleLock(entry);
        if (!tmp || !belongs(tmp->base))
            continue;
        struct stat st { };
        if (!fs::lstat(path, st) || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue;
        const bool ours = tmp->machine == thisMachine();
        if (ours && !isEndedProcessOfThisComputer(tmp->machine + QLatin1Char('-') + QString::number(tmp->pid)))
            continue;   // a copy on this computer is writing it now
        if (!ours) {
            // Another computer's (or an earlier version's): abandoned when the
            // folder changed an hour after it last did, else maybe being written now.
            if (!folderChanged) {
                struct stat folder { };
                folderChanged = fs::lstat(local(dir), folder) ? qint64(folder.st_mtim.tv_sec) : 0;
            }
            if (*folderChanged - qint64(st.st_mtim.tv_sec) < kSurelyDeadAfterSecs)
                continue;
        }
        if (removeEntry(path, st))
            ++removed;
    }
    if (names)
        *names = std::move(entries);
    return removed;
}

FileStatus claimFile(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return failure(path, ENOENT);
    const QByteArray guard = local(path + QStringLiteral(".~claim"));
    if (!fs::makeFolder(guard))
        return failure(path, errno);
    FileStatus s = succeeded(path);
    {
        Fd fd(fs::open(local(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666), local(path));
        if (fd.get() < 0)
            s = failure(path, errno);
    }
    fs::removeFolder(guard);
    return s;
}

FileStatus removeFile(const QString& path)
{
    if (!QDir::isAbsolutePath(path)) {
        FileStatus s;
        s.error = FileError::PathNotFound;
        s.path = path;
        return s;
    }
    if (!retryWhileShared([&] { return fs::unlink(local(path)); }))
        return sharingFailure(path, errno);
    return succeeded(path);
}

QString keptAsidePath(const QString& path, const QString& why)
{
    return path + QLatin1Char('.') + why + QLatin1Char('-') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

FileStatus renameFile(const QString& from, const QString& to)
{
    if (!QDir::isAbsolutePath(from) || !QDir::isAbsolutePath(to))
        return failure(from, ENOENT);
    if (!retryWhileShared([&] { return fs::rename(local(from), local(to)); }))
        return sharingFailure(from, errno);
    fs::syncFolder(local(QFileInfo(to).absolutePath()));
    return succeeded(to);
}

qint64 fileSize(const QString& path)
{
    struct stat st { };
    return fs::stat(local(path), st) && S_ISREG(st.st_mode) ? qint64(st.st_size) : -1;
}
