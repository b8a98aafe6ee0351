/*
 * Builds the sample data, the floor measurements, the start-up folders and the sort and model
 * helpers that the benchmark programs share. Every random helper draws from one generator owned by
 * the caller, so a fixed seed always gives the same data. The floors read or write a file with as
 * little work as the format allows, so a benchmark of the program's own reader or writer can be
 * set beside them. StartupFolders writes a settings file that names its data folder, and putList
 * then fills that folder.
 */
#include "bench_support.h"

#include "store/settings_file.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

QByteArray randomDay(std::mt19937& rng, int firstYear, int years)
{
    char buf[16];
    // Days 1 to 28 are valid in every month, so no calendar is needed. For example, firstYear 2024
    // with years 4 gives 2024 + rng()%4, which is 2024 to 2027. A buffer of 16 holds the ten
    // characters and the terminator.
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", firstYear + int(rng() % unsigned(years)), 1 + int(rng() % 12),
                  1 + int(rng() % 28));
    return buf;
}

QByteArray randomClock(std::mt19937& rng)
{
    char buf[8];
    // 8 + 0..10 gives hours 08 to 18, and 0..3 times 15 gives minutes 00, 15, 30 or 45.
    std::snprintf(buf, sizeof buf, "%02d:%02d", 8 + int(rng() % 11), int(rng() % 4) * 15);
    return buf;
}

QByteArray randomListDate(std::mt19937& rng)
{
    const unsigned pick = rng() % 100;
    // A pick of 0..7 (8 in 100) gives today's sentinel, 8..15 gives no deadline, and the other 84
    // give a random day.
    if (pick < 8)
        return sentinel::kToday;
    if (pick < 16)
        return sentinel::kNoDeadline;
    return randomDay(rng, 2024, 4);
}

QByteArray randomListTime(std::mt19937& rng)
{
    const unsigned pick = rng() % 100;
    // A pick of 0..14 gives today's time (15), 15..34 gives no time (20), and the other 65 give a
    // clock.
    if (pick < 15)
        return sentinel::kTodayTime;
    if (pick < 35)
        return sentinel::kNoTime;
    return randomClock(rng);
}

QString meetingText(int i) { return QStringLiteral("打合せの資料を用意する %1").arg(i); }

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
}

namespace {

QByteArray readWhole(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    // A failed open also gives an empty array, so only *ok tells it apart from an empty file.
    return *ok ? file.readAll() : QByteArray();
}

}   // namespace

qsizetype floorReadAndSplit(const QString& path)
{
    bool ok = false;
    const QByteArray bytes = readWhole(path, &ok);
    if (!ok)
        return -1;
    std::vector<qsizetype> starts{0};
    const char* data = bytes.constData();
    for (qsizetype at = 0; at + 1 < bytes.size();) {
        // The search stops one byte short of the end, so data[at] after a CR always lies inside
        // the array. A CR without an LF starts no line. Example: "a\r\nb" finds CR at 1, starts a
        // line at 3, and returns 2.
        const void* cr = std::memchr(data + at, '\r', size_t(bytes.size() - at - 1));
        if (!cr)
            break;
        at = static_cast<const char*>(cr) - data + 1;
        if (data[at] == '\n')
            starts.push_back(++at);
    }
    // Keeps the offsets from being optimised away, so the split is really measured.
    benchmark::DoNotOptimize(starts.data());
    return qsizetype(starts.size());
}

bool floorWriteSyncRename(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".floor";
    // O_EXCL makes the open fail when a .floor file already exists, and the function then returns
    // false.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, and fsync runs only after a full write.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    // close comes first in the chain, so the descriptor is closed even after a failed write. The
    // rename runs only when everything before it succeeded.
    return ::close(fd) == 0 && written && ::rename(temporary.constData(), target.constData()) == 0;
}

bool floorAppendSync(const QString& path, const QByteArray& bytes)
{
    // There is no O_CREAT, so the file must already exist.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

qsizetype floorReadAndFind(const QString& path, const QByteArray& keyword)
{
    bool ok = false;
    const QByteArray bytes = readWhole(path, &ok);
    if (!ok)
        return -1;
    qsizetype found = 0;
    const char* data = bytes.constData();
    const char* end = data + bytes.size();
    for (const char* at = data;;) {
        const void* hit = ::memmem(at, size_t(end - at), keyword.constData(), size_t(keyword.size()));
        if (!hit)
            break;
        ++found;
        // The scan resumes after the end of each hit, so hits do not overlap: "aa" in "aaa" counts
        // once.
        at = static_cast<const char*>(hit) + keyword.size();
    }
    return found;
}

StartupFolders::StartupFolders(const QString& dataPlace)
    : dataRoot((dataPlace.isEmpty() ? QDir::tempPath() : dataPlace) + QStringLiteral("/poruka-bench-XXXXXX"))
{
    QDir(root.path()).mkpath(QStringLiteral("prog"));
    QDir(dataRoot.path()).mkpath(QStringLiteral("data"));
    programDir = root.filePath(QStringLiteral("prog"));
    // The trailing separator lets file names be appended directly.
    dataDir = dataRoot.filePath(QStringLiteral("data")) + QLatin1Char('/');
    writeWhole(programDir + QStringLiteral("/poruka.ini"),
               serializeSettings(newSettings(kOwnName, dataDir, {0, 1500, 1500, 6975, 9450})));
}

bool StartupFolders::floorRewriteSettings() const
{
    const QString path = programDir + QStringLiteral("/poruka.ini");
    bool ok = false;
    const QByteArray bytes = readWhole(path, &ok);
    // The same bytes are written back, so only the cost of write, flush and rename is measured and
    // the content stays the same.
    return ok && floorWriteSyncRename(path, bytes);
}

void shellSortKeys(std::vector<QString>& a, bool descending)
{
    const int n = int(a.size());
    // The gap halves from n/2 down to 1; for n=10 the gaps are 5, 2 and 1. The last pass, with gap
    // 1, is a plain insertion sort, so the result is fully ordered. When n is 0 or 1, nothing
    // runs.
    for (int g = n; g > 1;) {
        g /= 2;
        for (int i = g; i < n; ++i) {
            // Elements are moved rather than copied, both when taken out and when shifted up by
            // one gap.
            QString t = std::move(a[std::size_t(i)]);
            int j = i - g;
            // Strict comparisons never shift equal keys. descending only flips which neighbour
            // moves up.
            while (j >= 0 && (descending ? a[std::size_t(j)] < t : a[std::size_t(j)] > t)) {
                a[std::size_t(j + g)] = std::move(a[std::size_t(j)]);
                j -= g;
            }
            a[std::size_t(j + g)] = std::move(t);
        }
    }
}

QVariant MinimalModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The index is not checked here: each row must hold a cell for every one of the 4 columns.
    return rows[std::size_t(index.row())][index.column()];
}

void MinimalModel::replace(std::vector<QStringList> r)
{
    // The reset around the swap makes views drop and fetch everything again at once.
    beginResetModel();
    rows = std::move(r);
    endResetModel();
}
