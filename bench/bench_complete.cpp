// Completing items and the completed view, each beside its floor:
//   SwitchToCompleted   "完了表示" with two 30000-record archives, in a shown window
//   Floor_ReadArchives  one read of the same two files and their lines found
//   CompleteOne         "完了" of item 1 of a 30000-item list into a 29000-record archive
//   Floor_AppendAndSave its file work by hand: the record appended to the
//                       archive and flushed, the settings file written again
//                       (as before every list it rewrites), the list's new
//                       bytes written to a new file, flushed and renamed over it
#include "bench_support.h"
#include "quiet_forms.h"
#include "quiet_ui.h"

#include "main_window/main_form.h"
#include "presentation/presenter.h"
#include "presentation/time_source.h"
#include "store/cp932.h"
#include "ui/ui.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <memory>

namespace {

// Builds `records` completed items from a generator seeded with `seed`, so equal arguments give
// equal bytes and every benchmark below sees the same archive. Dates, times and done dates are
// random, while the entry date, owner and memo number 0 are the same for all. The items go out
// through serializeRecords, whereas the open lists here are written by serializeList behind
// newListHeader().
template <class D> QByteArray archiveBytes(int records, unsigned seed)
{
    std::mt19937 rng(seed);
    ItemList<D> list;
    for (int i = 0; i < records; ++i) {
        D d;
        d.doneDate = Field::fromBytes(randomDay(rng, 2025, 2));
        d.entryDate = Field("2025/01/10");
        d.date = Field::fromBytes(randomListDate(rng));
        d.time = Field::fromBytes(randomListTime(rng));
        d.content = Field(meetingText(i));
        d.person = Field(kOwnName);
        d.memoNo = Field::number(0);
        list.append(d);
    }
    return serializeRecords(list);
}

ItemList<TodoItem> openTodos()
{
    return randomList<TodoItem>(7, [](TodoItem& item, int i, std::mt19937&) {
        item.content = Field(meetingText(i));
        item.person = Field(kOwnName);
        item.alarm = Field::number(0);
    });
}

// The archives sit directly in the program folder, while the lists go through putList and are
// rewritten under dataDir.
struct Folders {
    StartupFolders folders;
    QString todoArchive, scheduleArchive;
    Folders()
    {
        todoArchive = folders.programDir + QStringLiteral("/todo_kan.dat");
        scheduleArchive = folders.programDir + QStringLiteral("/sche_kan.dat");
    }
};

// Only the switch into the completed view is timed. The check and the second Command13_Click that
// toggles back run paused, so every timed click starts from the open view and reads both archives
// afresh.
void SwitchToCompleted(benchmark::State& state)
{
    Folders f;
    writeWhole(f.todoArchive, archiveBytes<DoneTodoItem>(kItems, 1));
    writeWhole(f.scheduleArchive, archiveBytes<DoneScheduleItem>(kItems, 2));
    f.folders.putList(kTodoFileName, openTodos());
    FixedTimeSource time(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    QuietUi ui;
    Main_Form form(f.folders.programDir, ui, time);
    if (!form.Form_Load()) {
        state.SkipWithError("start-up failed");
        return;
    }
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        form.Command13_Click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (form.presenter().view() != View::Completed)
            state.SkipWithError("not switched");
        form.Command13_Click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    form.Command13_Click();   // the window is thrown away without closing
}
BENCHMARK(SwitchToCompleted)->Unit(benchmark::kMillisecond);

// floorReadAndSplit returns the number of lines it found, so fewer than kItems counts as a failed
// read of that archive.
void Floor_ReadArchives(benchmark::State& state)
{
    Folders f;
    writeWhole(f.todoArchive, archiveBytes<DoneTodoItem>(kItems, 1));
    writeWhole(f.scheduleArchive, archiveBytes<DoneScheduleItem>(kItems, 2));
    for (auto _ : state)
        for (const QString& path : {f.todoArchive, f.scheduleArchive})
            if (floorReadAndSplit(path) < kItems)
                state.SkipWithError("read failed");
}
BENCHMARK(Floor_ReadArchives)->Unit(benchmark::kMillisecond);

// The archive's size before each completion, so the appended record makes it 29000 plus one.
constexpr int kArchived = 29000;

// The archive is rewritten at its 29000 records before each timed completion, but the open list is
// not restored. It loses item 1 each iteration, so the list saved shrinks by one per iteration.
void CompleteOne(benchmark::State& state)
{
    Folders f;
    const QByteArray archive = archiveBytes<DoneTodoItem>(kArchived, 3);
    f.folders.putList(kTodoFileName, openTodos());
    FixedTimeSource time(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    QuietUi ui;
    QuietForms forms;
    Presenter presenter(f.folders.programDir, ui, forms, time);
    if (presenter.start() != Presenter::Start::Run) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(f.todoArchive, archive);
        // Taken anew each iteration because the list is one item shorter after every completion.
        const int before = presenter.store().todos.count();
        state.ResumeTiming();
        (void)presenter.select(ListChoice::Todo, 1);
        (void)presenter.complete(1);
        state.PauseTiming();
        if (presenter.store().todos.count() != before - 1)
            state.SkipWithError("not completed");
        state.ResumeTiming();
    }
}
BENCHMARK(CompleteOne)->Unit(benchmark::kMillisecond);

// The list's bytes are made once, from the same open list with item 1 removed. Each iteration
// therefore writes the same bytes, and only the archive is restored, untimed, before the append.
void Floor_AppendAndSave(benchmark::State& state)
{
    Folders f;
    const QByteArray archive = archiveBytes<DoneTodoItem>(kArchived, 3);
    const QByteArray record = archiveBytes<DoneTodoItem>(1, 4);
    ItemList<TodoItem> todos = openTodos();
    todos.removeAt(1);
    const QByteArray list = serializeList(newListHeader(), todos);
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(f.todoArchive, archive);
        state.ResumeTiming();
        // The steps run in the order the command uses: archive, then settings, then list. `||`
        // stops at the first step that fails.
        if (!floorAppendSync(f.todoArchive, record) || !f.folders.floorRewriteSettings() ||
            !floorWriteSyncRename(f.folders.dataDir + kTodoFileName, list))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(Floor_AppendAndSave)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return runBenchmarks<QApplication>(argc, argv); }
