#pragma once
// File access as values: every call says what went wrong in terms a caller can
// act on (missing file, missing folder, in use by someone else, anything else).
//
// List files are read under a whole-file read lock, never waiting: a program
// that writes one in place holds a write lock meanwhile, and a lock that
// cannot be had at once is PermissionDenied. Two readers do not block each
// other, and a reader holds a file open only for its one read. A file gets
// new content through a temporary file in the same folder, synced and renamed
// over it, so a crash or a full disk leaves the previous file whole; no
// existing file is ever opened for writing and none is held open while it is
// replaced (an SMB server refuses to replace an open file). Writers of one
// list are serialised by its writer lock (writer_lock.h). A rename or removal
// that meets a file another program holds open is tried again for a few
// seconds before it is reported as in use.

#include "store/content_hash.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class FileError {
    None,
    FileNotFound,
    PathNotFound,
    PermissionDenied,   // held by another program, or not ours to open
    Other,   // disk full, read-only medium, I/O error, ...
};

// Files the program will not read or write although the system would let it.
enum class FileRefusal {
    None,
    LinkLeavesFolder,   // a symbolic link chain ending outside the file's own folder
    NotARegularFile,   // a folder, device, FIFO or socket where a data file belongs
};

struct [[nodiscard]] FileStatus {
    FileError error = FileError::None;
    QString path;
    int sysError = 0;   // errno, for the detail of a message
    FileRefusal refusal = FileRefusal::None;

    bool ok() const { return error == FileError::None; }
    static FileStatus success() { return {}; }
    // A short description of why an "other" failure happened, in Japanese for
    // the common causes, else the system's own text.
    QString detail() const;
};

// Which version of a file this copy of the program last read or wrote: the
// file's identity, size and modification time (with nanoseconds), and a hash
// of its bytes. A look at the file compares the first (a stat, and a read
// only where the file system keeps whole seconds); a writer, which must not
// be fooled by what a network mount caches of a file's attributes, compares
// the bytes.
struct Fingerprint {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;   // -1: no version known
    qint64 modifiedNs = 0;
    quint64 hash = 0;   // of the bytes
    bool wholeSeconds = false;   // the time tells no two versions within a second apart
    qint64 takenAtMs = 0;   // when it was read or written (this computer's monotonic clock)
    bool settled = false;   // whole seconds, but read again a second later: the stat tells now

    bool isKnown() const { return size >= 0; }
    bool sameStat(const Fingerprint& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs;
    }
};
// A 64-bit hash of a file's bytes (FNV-1a), the same in every run: for what
// is stored (the job file's check).
quint64 bytesHash(QByteArrayView bytes);

struct [[nodiscard]] ReadResult {
    FileStatus status;
    QByteArray bytes;
    Fingerprint fingerprint;   // of the version read
    bool cut = false;   // the file holds more than the limit read
    QString target;   // where it was read: the end of a chain of symbolic links
    unsigned mode = 0;   // its permissions
    bool ok() const { return status.ok(); }
};

enum class Locking { None, Exclusive };

// A failed call's errno as a FileStatus: a missing file told from a missing
// folder, a lock held elsewhere (EAGAIN) as PermissionDenied.
FileStatus fileFailure(const QString& path, int err);
// Whether `tag` (as writerTag gives it) names a process of this computer
// that has ended.
bool isEndedProcessOfThisComputer(const QString& tag);

// The separator a data-directory text ends with on this platform.
QChar dirSeparator();
// Appends the separator unless the text already ends with one.
QString withTrailingSeparator(const QString& dir);
// A file in the program directory: joined with a separator unless there is one.
QString programFile(const QString& programDir, const QString& name);

// Symbolic links: a data file reached through a chain of links is read and
// written at the end of the chain, provided that lies in the folder the file
// belongs to (the folder of the path given, itself resolved) or below it and is
// a regular file (or does not exist yet). Anything else is refused, with
// FileError::Other and a FileRefusal, and nothing is read or written there.
// A path that is not absolute is PathNotFound: nothing is ever read or created
// relative to the folder the program happens to run in.

// The path of `name` in `dir` (dir ends with a separator): the exact name when it
// exists, else an entry equal without regard to ASCII case, else the name given.
QString resolvePath(const QString& dir, const QString& name);
bool fileExistsIgnoringCase(const QString& dir, const QString& name);
// The names in a folder (none when it cannot be read).
QList<QByteArray> folderEntries(const QString& dir);
// Whether anything is at the path.
bool fileExists(const QString& path);
// The size of the regular file at the path; -1 when there is none.
qint64 fileSize(const QString& path);

// Reads the whole file, or with a limit (>= 0) at most that many bytes of its start.
// The bytes go into `buffer`'s memory when it is large enough: memory already
// in use is much cheaper to fill than fresh memory.
ReadResult readFile(const QString& path, Locking locking, qint64 limit = -1, QByteArray buffer = {});
// Reads `name` in `dir` (which ends with the separator) as readFile does: the
// exact name first, and only when that is missing an entry equal without
// regard to ASCII case (a listing of the folder).
ReadResult readFileIgnoringCase(const QString& dir, const QString& name, Locking locking);
// Gives the file (created when missing) new content, as the header says.
FileStatus writeFile(const QString& path, const QByteArray& bytes);
// Gives the file new content as writeFile does, the bytes handed over in
// pieces: `produce` calls `put` with each piece in order and returns true when
// all were put. Each piece goes to the disk as it comes, so the disk works
// while the next is made, and no whole copy of a large file is held. Nothing
// is replaced when `produce` returns false or a piece cannot be written.
using PutPiece = std::function<bool(QByteArrayView piece)>;
FileStatus writeFileInPieces(const QString& path, const std::function<bool(const PutPiece& put)>& produce);
// Creates a list file under its writer lock, unless it is there by now.
FileStatus createExclusively(const QString& path, const QByteArray& bytes);

// Whether the file at path is still the version `seen` stands for: one stat.
// Where the file system keeps whole seconds, the bytes are read too, until a
// read a second after the version was taken found them the same. A file that
// is gone or cannot be looked at counts as changed.
bool isUnchanged(const QString& path, Fingerprint& seen);

// Rewrites a list file under its writer lock, reading it first: when it is
// still the version `seen`, produce is called with nothing; when another
// program changed it, with the file's present bytes, so that what is written
// can take them in. With no version known, or an empty file, there is
// nothing to take in. On success `seen` becomes the version written.
FileStatus rewriteChecked(const QString& path, Fingerprint& seen,
                          const std::function<QByteArray(const std::optional<QByteArray>& current)>& produce);
// Appends under a write lock, on a local disk in place: a write that fails
// (a full disk) takes the file back to its length before, so it never ends in
// part of what was appended. On a network share the file is rewritten.
FileStatus appendToFile(const QString& path, const QByteArray& bytes);
FileStatus copyFile(const QString& from, const QString& to);
// Removes what writes cut short (a crash, a kill) left in `dir` (which ends
// with the separator): temporaries "<name>.~tmp..." of the files `belongs`
// names, lock folders moved aside by a takeover and claims of memo numbers.
// Only those provably abandoned: of a process of this computer that has
// ended, or, when another computer (or an earlier version that put no writer
// into the name) left it, untouched for an hour before the folder last
// changed (both time stamps the file server's). A temporary of a write going
// on now, here or on another computer, stays (and should one be taken all
// the same, its writer finds it gone and writes again). Returns how many were
// removed; `names` gets the folder's entries, for callers that need them too.
int removeLeftoverTemporaries(const QString& dir, const std::function<bool(const QString& name)>& belongs,
                              QList<QByteArray>* names = nullptr);
// What this program puts into the names of its temporary files:
// "<machine>-<process>", the machine id's first twelve hex digits.
const QString& writerTag();
// Removes a file (retried while a file server says another program holds it).
FileStatus removeFile(const QString& path);
// Gives a file another name in its folder (replacing what has that name).
FileStatus renameFile(const QString& from, const QString& to);
// Where a file the program cannot use is kept, out of the way, for whoever
// wants to look: "<path>.<why>-<yyyyMMdd-HHmmss>" (why: "damaged", "other").
QString keptAsidePath(const QString& path, const QString& why);
// Creates an empty file that must not exist yet; a file already there fails
// with sysError EEXIST, as does one that another program claims this very
// moment. Atomic between programs on every file system and share: the claim
// is guarded by a folder "<file>.~claim", made and removed around it (a FUSE
// client may create a file with O_EXCL in two steps, a folder never).
FileStatus claimFile(const QString& path);
