// Loading and saving full own lists (30000 ToDo and 30000 schedule items of
// ordinary Japanese office content), each beside a floor: the least file work
// any reader or writer of the same file must do (Floor_ReadSplit: one read
// and the lines found at CR LF, nothing decoded; Floor_WriteSyncRename: the
// same bytes written to a new file, flushed and renamed over the list). The
// ratio store / floor is what to watch; the absolute times depend on the disk.
//
// PeakRss runs a fresh copy of this program that loads both lists into one
// ItemStore and reports getrusage's peak resident set, so earlier benchmarks
// do not inflate the figure.

#include "bench_support.h"

#include "store/cp932.h"
#include "store/file_access.h"
#include "store/list_file.h"

#include <benchmark/benchmark.h>

#include <QByteArrayList>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Each record's person is drawn from these names and written in code page 932; the mix includes
// half-width kana as well as ordinary kanji names.
const std::array<const char16_t*, 12> kPeople{u"山田", u"佐藤", u"鈴木", u"高橋", u"田中", u"渡辺",
                                              u"伊藤", u"中村", u"小林", u"自分", u"加藤", u"ｼｽﾃﾑ課"};
// A client name and a task, joined by an ideographic space, make each record's content.
const std::array<const char16_t*, 10> kClients{
    u"株式会社山田製作所", u"東京商事", u"大阪支店",   u"総務部", u"㈱エヌ・ティー産業",
    u"北海道営業所",       u"経理課",   u"髙橋工務店", u"本社",   u"取引先各位"};
const std::array<const char16_t*, 16> kTasks{u"見積書を作成して課長に提出する",
                                             u"納期の確認の電話（至急）",
                                             u"会議室の予約",
                                             u"月次報告書のまとめ",
                                             u"新製品説明会の資料作成",
                                             u"出張旅費の精算",
                                             u"請求書の発送",
                                             u"打ち合わせ　第２回",
                                             u"契約書の押印をもらう",
                                             u"年末調整の書類回収",
                                             u"ﾊﾟｿｺﾝのﾘｰｽ更新手続き",
                                             u"定例会議",
                                             u"来客対応（応接室①）",
                                             u"売上集計表の修正",
                                             u"ホームページ更新の原稿チェック",
                                             u"健康診断"};

// One list file as the program writes it: header, then `kItems` records.
QByteArray makeList(ListKind kind, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArrayList lines{newListHeader()};
    for (int i = 1; i <= kItems; ++i) {
        // The draws happen in a fixed order per record, so changing any of them changes every
        // later record too.
        const bool important = rng() % 10 == 0;
        const int deadline = int(rng() % 10);
        QByteArray d = randomDay(rng, 2020, 8), t = randomClock(rng);
        if (kind == ListKind::Todo && deadline == 0) {
            d = "0000/00/00";
            t = "00:00";
        } else if (kind == ListKind::Todo && deadline < 3) {
            d = "9999/99/99";
            t = "99:99";
        } else if (deadline < 5) {
            t = "99:99";
        }
        QString content = QString::fromUtf16(kClients[rng() % kClients.size()]) + QStringLiteral("　") +
            QString::fromUtf16(kTasks[rng() % kTasks.size()]);
        // About one record in ten is important, and its content starts with ● to match the JYUYO
        // field written further down.
        if (important)
            content.prepend(QStringLiteral("●"));
        // The record starts with a second random day, then date, time, content and person, then a
        // space-padded number that is the record's own index in about one record in three (record
        // 42 gives " 42 ") and 0 otherwise.
        lines << randomDay(rng, 2020, 8) << d << t << cp932::encode(content)
              << cp932::encode(QString::fromUtf16(kPeople[rng() % kPeople.size()]))
              << ' ' + QByteArray::number(rng() % 3 ? 0 : i) + ' ';
        if (kind == ListKind::Todo)
            lines << " 9999 ";
        // Then a flag that is " 1 " in about one record in four, SECRET in about one in eight,
        // JYUYO when important, and an empty closing line.
        lines << (rng() % 4 ? " 0 " : " 1 ") << (rng() % 8 ? "" : "SECRET") << (important ? "JYUYO" : "") << "";
    }
    return joinLines(lines);
}

// Both list files in one temporary data folder, with their bytes kept in memory for the floors and
// the byte counters.
struct Fixture {
    QTemporaryDir dir;
    QString path;   // the data directory, ending with a separator
    QByteArray todoBytes, scheduleBytes;

    Fixture()
    {
        // The trailing separator lets file names be appended directly.
        path = dir.path() + QLatin1Char('/');
        todoBytes = makeList(ListKind::Todo, 1);
        scheduleBytes = makeList(ListKind::Schedule, 2);
        writeWhole(path + listFileName(ListKind::Todo), todoBytes);
        writeWhole(path + listFileName(ListKind::Schedule), scheduleBytes);
    }
    const QByteArray& bytes(ListKind k) const { return k == ListKind::Todo ? todoBytes : scheduleBytes; }
};

// Built once on first use and shared by every benchmark in the process; the --rss-probe child
// never builds it, because main returns before any benchmark runs.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void setBytes(benchmark::State& state, ListKind kind)
{
    // Throughput counts the whole file once per iteration: 50 iterations over a 2,000,000-byte
    // file report 100,000,000 bytes. file_MB is in MiB.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * fixture().bytes(kind).size());
    state.counters["file_MB"] = double(fixture().bytes(kind).size()) / (1 << 20);
}

void Load(benchmark::State& state, ListKind kind)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // A fresh store each time, so the count check below sees only this load's items.
        ItemStore store;
        if (!loadOwnList(f.path, kind, store).ok() || store.todoCount() + store.scheduleCount() != kItems)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store);
    }
    setBytes(state, kind);
}

void Floor_ReadSplit(benchmark::State& state, ListKind kind)
{
    Fixture& f = fixture();
    const QString path = f.path + listFileName(kind);
    for (auto _ : state)
        if (floorReadAndSplit(path) < kItems)
            state.SkipWithError("read failed");
    setBytes(state, kind);
}

void Save(benchmark::State& state, ListKind kind)
{
    Fixture& f = fixture();
    // Loaded once outside the timing; every iteration saves the same content over the same list
    // file.
    ItemStore store;
    if (!loadOwnList(f.path, kind, store).ok())
        state.SkipWithError("load failed");
    for (auto _ : state) {
        if (!saveList(f.path, kind, store).ok())
            state.SkipWithError("save failed");
    }
    setBytes(state, kind);
}

void Floor_WriteSyncRename(benchmark::State& state, ListKind kind)
{
    Fixture& f = fixture();
    // The floor writes beside the lists, never over them, so the Load benchmarks read untouched
    // files.
    const QString path = f.path + QStringLiteral("floor.dat");
    for (auto _ : state)
        if (!floorWriteSyncRename(path, f.bytes(kind)))
            state.SkipWithError("write failed");
    setBytes(state, kind);
}

// Runs in a fresh process (see main): loads both lists into one store and
// prints the resident-set peaks before and after, in KiB.
int rssProbe(const char* dir)
{
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    ItemStore store;
    const QString path = QString::fromLocal8Bit(dir);
    if (!loadOwnList(path, ListKind::Todo, store).ok() || !loadOwnList(path, ListKind::Schedule, store).ok())
        return 1;
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // The four numbers PeakRss parses, in this order.
    std::printf("%ld %ld %d %d\n", before.ru_maxrss, after.ru_maxrss, store.todoCount(), store.scheduleCount());
    return 0;
}

void PeakRss(benchmark::State& state)
{
    Fixture& f = fixture();
    long startKiB = 0, peakKiB = 0;
    int todos = 0, schedules = 0;
    for (auto _ : state) {
        // The child is this same executable, found through /proc/self/exe, with both paths quoted
        // for the shell.
        const QByteArray cmd = "'" + QFile::encodeName(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))) +
            "' --rss-probe '" + QFile::encodeName(f.path) + "'";
        FILE* p = ::popen(cmd.constData(), "r");
        // The probe counts as failed if it cannot start, prints other than four numbers, or loaded
        // other than kItems items per list.
        if (!p || std::fscanf(p, "%ld %ld %d %d", &startKiB, &peakKiB, &todos, &schedules) != 4 || todos != kItems ||
            schedules != kItems)
            state.SkipWithError("probe failed");
        if (p)
            ::pclose(p);
    }
    state.counters["start_MB"] = double(startKiB) / 1024;
    state.counters["peak_MB"] = double(peakKiB) / 1024;
    // Growth during the load: a start of 10240 KiB and a peak of 61440 KiB give 50 MB.
    state.counters["lists_MB"] = double(peakKiB - startKiB) / 1024;
    state.counters["files_MB"] = double(f.todoBytes.size() + f.scheduleBytes.size()) / (1 << 20);
}

}   // namespace

// Each store benchmark is registered just before its floor so the two appear side by side.
BENCHMARK_CAPTURE(Load, Todo, ListKind::Todo)->Name("LoadTodo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor_ReadSplit, todo, ListKind::Todo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Schedule, ListKind::Schedule)->Name("LoadSchedule")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor_ReadSplit, schedule, ListKind::Schedule)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, Todo, ListKind::Todo)->Name("SaveTodo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor_WriteSyncRename, todo, ListKind::Todo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, Schedule, ListKind::Schedule)->Name("SaveSchedule")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor_WriteSyncRename, schedule, ListKind::Schedule)->Unit(benchmark::kMillisecond);
// One iteration is one child process.
BENCHMARK(PeakRss)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Checked before benchmark::Initialize, so the probe's flag is never reported as an
    // unrecognized argument.
    if (argc == 3 && std::strcmp(argv[1], "--rss-probe") == 0)
        return rssProbe(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
