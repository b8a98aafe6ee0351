// The iCalendar export, beside its floor:
//   ExportIcs            `poruka --export-ics`'s work on 30000 items (15000
//                        ToDo, 15000 appointments, one in 50 with a memo):
//                        the settings and both lists read under their locks,
//                        the memos read, the calendar made, written to a
//                        temporary file, flushed and renamed over the target
//   Floor_WriteSameBytes the same calendar's bytes written to a new file,
//                        flushed and renamed over the target
// and what ExportIcs is made of, each alone: Part_Read (the settings and both
// lists), Part_Memos (the memo files), Part_Format (the calendar made, handed
// over in pieces to nothing), Part_StoreWrite (the bytes written as the store
// writes every file: a temporary, synced, renamed, the folder synced).
#include "bench_support.h"

#include "export/calendar_export.h"
#include "export/ics_writer.h"
#include "store/memo.h"

#include <QFile>
#include <QTimeZone>
#include <malloc.h>

namespace {

constexpr int kEach = kItems / 2;

struct ExportFolder {
    StartupFolders folders;
    QString target;
    QDateTime now{QDate(2026, 12, 10), QTime(9, 0), Qt::UTC};
    QTimeZone zone{QByteArrayLiteral("Asia/Tokyo")};

    ExportFolder()
    {
        std::mt19937 rng(7);
        const auto fill = [&](auto& item, int i) {
            item.date = Field::fromBytes(randomListDate(rng));
            item.time = Field::fromBytes(randomListTime(rng));
            item.content = Field(meetingText(i));
            item.person = Field(kOwnName);
            item.alarm = Field::number(i % 4 == 0 ? 1 : 0);
            if (i % 50 == 0) {
                item.memoNo = Field::number(i + 1);
                writeWhole(memoPath(folders.dataDir, i + 1),
                           memoBytesFromText(QStringLiteral("打ち合わせの資料\n%1 部").arg(i)));
            }
        };
        folders.putList(kTodoFileName, sampleList<TodoItem>(kEach, fill));
        folders.putList(kScheduleFileName, sampleList<ScheduleItem>(kEach, fill));
        target = folders.root.filePath(QStringLiteral("poruka.ics"));
    }
};

void ExportIcs(benchmark::State& state)
{
    ExportFolder f;
    for (auto _ : state) {
        const QString error = exportOwnCalendar(f.folders.programDir, f.target, f.now, f.zone);
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
    state.counters["MB"] = double(QFile(f.target).size()) / 1e6;
}
BENCHMARK(ExportIcs)->Unit(benchmark::kMillisecond);

void Part_Read(benchmark::State& state)
{
    ExportFolder f;
    for (auto _ : state) {
        OwnListsRead r = readOwnLists(f.folders.programDir);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(Part_Read)->Unit(benchmark::kMillisecond);
void Part_Memos(benchmark::State& state)
{
    ExportFolder f;
    OwnListsRead r = readOwnLists(f.folders.programDir);
    for (auto _ : state) {
        auto m = readMemos(r.lists.directory, r.lists.todos, r.lists.schedules);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(Part_Memos)->Unit(benchmark::kMillisecond);
void Part_Format(benchmark::State& state)
{
    ExportFolder f;
    OwnListsRead r = readOwnLists(f.folders.programDir);
    auto m = readMemos(r.lists.directory, r.lists.todos, r.lists.schedules);
    for (auto _ : state) {
        qsizetype n = 0;
        writeCalendar({r.lists.todos, r.lists.schedules, m, r.lists.owner, QDate(2026, 12, 10), f.now, f.zone},
                      [&](QByteArrayView p) {
                          n += p.size();
                          return true;
                      });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(Part_Format)->Unit(benchmark::kMillisecond);

void Part_StoreWrite(benchmark::State& state)
{
    ExportFolder f;
    (void)exportOwnCalendar(f.folders.programDir, f.target, f.now, f.zone);
    QFile file(f.target);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        (void)writeFile(f.target, bytes);
}
BENCHMARK(Part_StoreWrite)->Unit(benchmark::kMillisecond);

void Floor_WriteSameBytes(benchmark::State& state)
{
    ExportFolder f;
    if (!exportOwnCalendar(f.folders.programDir, f.target, f.now, f.zone).isEmpty())
        state.SkipWithError("no calendar");
    QFile file(f.target);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        if (!floorWriteSyncRename(f.target, bytes))
            state.SkipWithError("write failed");
}
BENCHMARK(Floor_WriteSameBytes)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv)
{
    // Memory freed stays with the process, as in a program that has been
    // running: otherwise every iteration would pay for touching pages fresh
    // from the system (some microseconds each on a virtual machine), which
    // says nothing about the export. A fresh process pays them once; the
    // README gives that figure too.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return runBenchmarks<QCoreApplication>(argc, argv);
}
