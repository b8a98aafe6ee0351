#pragma once
// One writer at a time for a file that several copies of the program rewrite
// (the own lists, when an office computer and a laptop share a data folder),
// also where file locks do not reach from one computer to the other (every
// SMB client, some other network mounts).
//
// The lock is a folder "<file>.~lock" holding one empty file whose name is
// its holder's mark ("<machine>-<process>-<random>"). Making a folder is
// atomic on the file server through every client, where creating a file
// with O_EXCL is not (a FUSE client may look first and create after). A
// copy holds the lock when, after making the folder and its mark, the folder
// holds its mark and nothing else; it still holds it while its mark is there.
//
// A lock whose holder ended without removing it (a crash) is taken over: at
// once when the holder was a process of this computer that is gone; else
// when this copy has watched it unchanged for kStaleLockMs of its own
// monotonic clock (the lock's time stamps come from another computer's clock
// or the server's, and are never compared with this one's); a lock folder
// without a mark (its maker ended between the two steps) after
// kEmptyLockMs. A holder renews its mark while it works. Taking over moves
// the folder aside and removes the temporary file the holder writes its new
// version into, whose name the mark gives: a holder that stalled and wakes
// can then never rename a stale version over a newer one. ARCHITECTURE.md
// argues the protocol.

#include "store/file_access.h"

#include <QByteArray>
#include <QString>

inline constexpr qint64 kStaleLockMs = 120'000;
inline constexpr qint64 kEmptyLockMs = 3'000;
// How long a writer waits for a lock another copy holds before it says
// "in use": far longer than a write of a full list over a slow share.
inline constexpr qint64 kWaitForLockMs = 4'000;
// A holder renews its mark when this long has passed since it last did.
inline constexpr qint64 kRenewLockMs = 30'000;

class WriterLock {
public:
    // Takes the lock of the file at `path`, waiting up to kWaitForLockMs.
    // Held by someone else: failed() is PermissionDenied (in use), as a file
    // lock would be. Held already by this thread (a caller that checks the
    // file before it writes, under one lock): this one stands for that one.
    explicit WriterLock(const QString& path);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool held() const { return owner_ ? owner_->held() : held_; }
    const FileStatus& failure() const { return failure_; }
    // The temporary file this holder writes the new version into (a takeover
    // removes it).
    const QString& temporaryPath() const { return owner_ ? owner_->temporaryPath() : temporary_; }
    // Whether the lock is still this one's: its mark still in the lock folder.
    // Checked just before the new version is renamed into place.
    bool stillHeld() const;
    // Renews the mark when kRenewLockMs have passed, so that others watching
    // see the holder at work. False when the lock was lost meanwhile.
    bool renewIfDue();

    // The temporary file the holder named by `mark` writes into, beside `path`.
    static QString temporaryFor(const QString& path, const QString& mark);
    // The lock folder's name for the file at `path`.
    static QString lockPathFor(const QString& path) { return path + QStringLiteral(".~lock"); }

private:
    enum class Seen { Gone, Held, Abandoned, Failed };
    Seen inspect(const QString& path);
    bool takeOver(const QString& path, const QByteArray& judged, const QStringList& marks, bool isFolder);
    bool makeMark();

    QString lockPath_;
    QString heldKey_;   // this lock among those the thread holds
    QString mark_;   // the name of this holder's mark in the lock folder
    QString base_;   // the mark without its renewal count
    int renewals_ = 0;
    qint64 renewedAtMs_ = 0;
    QString temporary_;
    mutable bool held_ = false;   // false once found taken over
    FileStatus failure_;
    WriterLock* owner_ = nullptr;   // the lock this thread took first, when this one stands for it
};
