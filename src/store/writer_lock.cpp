#include "store/writer_lock.h"

#include "store/file_calls.h"
#include "store/file_system.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>

using fs::Fd;
using fs::local;

namespace {

FileStatus inUse(const QString& path)
{
    FileStatus s;
    s.error = FileError::PermissionDenied;
    s.path = path;
    s.sysError = EAGAIN;
    return s;
}

// What this copy saw of each lock that was not its own, and since when (by
// its own monotonic clock) it has looked so.
struct Observation {
    QByteArray state;
    qint64 sinceMs = 0;
};
thread_local std::map<QString, Observation> watched;
// The locks this thread holds, by lock path and writer (a test simulates
// several copies in one thread, each with a writer mark of its own).
thread_local std::map<QString, WriterLock*> heldHere;

QString heldKey(const QString& lockPath) { return lockPath + QLatin1Char('\n') + writerTag(); }

qint64 unchangedForMs(const QString& lock, const QByteArray& state)
{
    const qint64 now = fileClockNowMs();
    const auto it = watched.find(lock);
    if (it == watched.end() || it->second.state != state) {
        watched[lock] = {state, now};
        return 0;
    }
    return now - it->second.sinceMs;
}

// "<machine>-<process>" of a mark "<machine>-<process>-<random>[.<renewal>]",
// or of an earlier version's lock file "<machine>-<process> <host> <random>".
QString holderOf(const QString& mark) { return mark.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('-'), 0, 1); }

QStringList decoded(const QList<QByteArray>& names)
{
    QStringList out;
    for (const QByteArray& n : names)
        out << QFile::decodeName(n);
    out.sort();
    return out;
}

void removeAside(const QString& aside, const QStringList& names)
{
    for (const QString& n : names)
        fs::unlink(local(aside + QLatin1Char('/') + n));
    fs::removeFolder(local(aside));
}

}   // namespace

QString WriterLock::temporaryFor(const QString& path, const QString& mark)
{
    const QString base = mark.section(QLatin1Char('.'), 0, 0);
    return path + QStringLiteral(".~tmp-") + base.section(QLatin1Char('-'), 0, 1) + QLatin1Char('-') +
        base.section(QLatin1Char('-'), 2, 2).left(6);
}

WriterLock::WriterLock(const QString& path) : lockPath_(lockPathFor(path)), heldKey_(heldKey(lockPath_))
{
    if (const auto it = heldHere.find(heldKey_); it != heldHere.end()) {
        if (it->second->held_) {
            owner_ = it->second;
            return;
        }
        // The lock this thread held was taken over (its holder stalled): this
        // one starts afresh, and the old one, when it goes, leaves it alone.
        heldHere.erase(it);
    }
    const quint64 random = QRandomGenerator::global()->generate64() & 0xffffffffffffULL;
    base_ = writerTag() + QLatin1Char('-') + QString::number(random, 16).rightJustified(12, QLatin1Char('0'));
    mark_ = base_;
    temporary_ = temporaryFor(path, mark_);
    const QByteArray lock = local(lockPath_);
    const qint64 start = fileClockNowMs();
    qint64 pause = 10;
    for (;;) {
        if (fs::makeFolder(lock)) {
            if (makeMark()) {
                held_ = true;
                renewedAtMs_ = fileClockNowMs();
                heldHere[heldKey_] = this;
                return;
            }
            if (!failure_.ok())
                return;
        } else if (errno != EEXIST) {
            failure_ = fileFailure(lockPath_, errno);
            return;
        } else {
            const Seen seen = inspect(path);
            if (seen == Seen::Failed)
                return;
            if (seen == Seen::Abandoned)
                continue;
        }
        if (fileClockNowMs() - start >= kWaitForLockMs) {
            failure_ = inUse(path);
            return;
        }
        fileClockSleep(pause);
        pause = std::min<qint64>(pause * 2, 250);
    }
}

// The mark put into a folder this copy just made. True when the folder holds
// it alone. False when the folder was taken away meanwhile (judged an empty
// lock), or another copy's mark is beside it: a copy that made a folder, then
// stalled, wakes and puts its mark into the folder a later copy made. Of two
// marks in one folder, at most one was alone when its maker looked; the other
// maker backs off.
bool WriterLock::makeMark()
{
    const QByteArray lock = local(lockPath_);
    const QByteArray markPath = local(lockPath_ + QLatin1Char('/') + mark_);
    {
        Fd fd(fs::open(markPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666), markPath);
        if (fd.get() < 0) {
            if (errno != ENOENT) {
                failure_ = fileFailure(lockPath_, errno);
                fs::removeFolder(lock);
            }
            return false;
        }
    }
    QList<QByteArray> names;
    if (!fs::listFolder(lock, names))
        return false;
    if (names.size() == 1 && names.front() == local(mark_))
        return true;
    fs::unlink(markPath);
    return false;
}

WriterLock::Seen WriterLock::inspect(const QString& path)
{
    const QByteArray lock = local(lockPath_);
    QList<QByteArray> names;
    QByteArray state;
    QStringList marks;
    bool folder = true;
    if (fs::listFolder(lock, names)) {
        marks = decoded(names);
        state = local(marks.join(QLatin1Char('/')));
    } else if (errno == ENOENT) {
        return Seen::Gone;
    } else if (errno == ENOTDIR) {
        // An earlier version's lock: a file naming its holder.
        const ReadResult r = readFile(lockPath_, Locking::None);
        if (r.status.error == FileError::FileNotFound)
            return Seen::Gone;
        if (!r.ok()) {
            failure_ = r.status;
            return Seen::Failed;
        }
        folder = false;
        state = "file:" + r.bytes;
        if (!r.bytes.trimmed().isEmpty())
            marks << QString::fromUtf8(r.bytes.trimmed());
    } else {
        failure_ = fileFailure(lockPath_, errno);
        return Seen::Failed;
    }
    bool abandoned = marks.size() == 1 && isEndedProcessOfThisComputer(holderOf(marks.front()));
    if (!abandoned)
        abandoned = unchangedForMs(lockPath_, state) >= (marks.isEmpty() ? kEmptyLockMs : kStaleLockMs);
    if (!abandoned)
        return Seen::Held;
    return takeOver(path, state, marks, folder) ? Seen::Abandoned : Seen::Held;
}

// Moves the abandoned lock aside (of two copies doing so at once only one
// can), makes sure what was moved is the lock judged, and removes the
// temporary file of each holder it names.
bool WriterLock::takeOver(const QString& path, const QByteArray& judged, const QStringList& marks, bool isFolder)
{
    const QByteArray lock = local(lockPath_);
    const QString aside = lockPath_ + QStringLiteral(".~stale-") + base_;
    if (!fs::rename(lock, local(aside)))
        return false;
    watched.erase(lockPath_);
    if (!isFolder) {
        const ReadResult r = readFile(aside, Locking::None);
        if (!r.ok() || "file:" + r.bytes != judged) {
            if (!fs::rename(local(aside), lock))
                fs::unlink(local(aside));
            return false;
        }
        fs::unlink(local(aside));
        return true;
    }
    QList<QByteArray> names;
    const bool listed = fs::listFolder(local(aside), names);
    const QStringList moved = decoded(names);
    if (!listed || local(moved.join(QLatin1Char('/'))) != judged) {
        // Not the lock judged: its holder renewed it this moment, or a new
        // one came. Put back; where that cannot be, its holder finds its mark
        // gone before it renames anything.
        if (!fs::rename(local(aside), lock))
            removeAside(aside, moved);
        return false;
    }
    for (const QString& mark : marks) {
        if (!fs::unlink(local(temporaryFor(path, mark))) && errno != ENOENT) {
            // The file server refuses: the holder has its new version open, at
            // work after all.
            if (!fs::rename(local(aside), lock))
                removeAside(aside, moved);
            return false;
        }
    }
    removeAside(aside, moved);
    return true;
}

WriterLock::~WriterLock()
{
    if (owner_)
        return;
    if (const auto it = heldHere.find(heldKey_); it != heldHere.end() && it->second == this)
        heldHere.erase(it);
    if (!held_)
        return;
    // Taken over meanwhile, the mark is gone and the folder is another's:
    // not empty, so not removed (or, empty for a moment, its maker finds it
    // gone when it puts its mark in and starts again).
    fs::unlink(local(lockPath_ + QLatin1Char('/') + mark_));
    fs::removeFolder(local(lockPath_));
}

bool WriterLock::stillHeld() const
{
    if (owner_)
        return owner_->stillHeld();
    struct stat st { };
    if (!held_)
        return false;
    if (fs::stat(local(lockPath_ + QLatin1Char('/') + mark_), st))
        return true;
    // Taken over: no write of this lock may go on, and a later lock of this
    // thread on the same list starts afresh instead of leaning on this one.
    if (errno == ENOENT)
        held_ = false;
    return false;
}

bool WriterLock::renewIfDue()
{
    if (owner_)
        return owner_->renewIfDue();
    if (!held_)
        return false;
    if (fileClockNowMs() - renewedAtMs_ < kRenewLockMs)
        return true;
    const QString next = base_ + QLatin1Char('.') + QString::number(++renewals_);
    if (!fs::rename(local(lockPath_ + QLatin1Char('/') + mark_), local(lockPath_ + QLatin1Char('/') + next))) {
        held_ = errno != ENOENT && stillHeld();
        return held_;
    }
    mark_ = next;
    renewedAtMs_ = fileClockNowMs();
    return true;
}
