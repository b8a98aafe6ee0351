/*
 * Runs two or three Cores on their own threads, each with its own program folder, against one data
 * folder, and makes them take turns call by call. A file-call hook parks each copy's thread at
 * every file call; the main thread picks which copy goes on, and grant passes the turn through
 * turn_, guarded by mutex_ and cv_, until that copy parks again or ends its work. Each command
 * updates an oracle Item for the item it touches. Chosen turns crash a copy, failing its calls and
 * dropping its Core, or stall it for many turns. At the end every copy restarts, saves and looks
 * once more, and check sets the files and memory against the oracle in a ModelResult.
 */
#include "two_copies_model.h"

#include "common/shares.h"
#include "common/temp_files.h"
#include "core/commands.h"
#include "core/core.h"
#include "store/file_calls.h"
#include "store/memo.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace {

// A step another copy holds (in use) is tried again a while; any other
// failure is given up at once, as a user would after a crash message.
class RetryRunner final : public StepRunner {
public:
    // Tries the step up to 300 times while it fails with PermissionDenied, the answer when another
    // copy holds what the step needs; Scope and StepKind play no part. The flag returned is set
    // whenever the step did not succeed.
    TrapResult run(const std::function<FileStatus()>& step, Scope, StepKind) override
    {
        for (int i = 0; i < 300; ++i) {
            TrapResult r{step(), false};
            // Success or any other error ends the retries at once.
            if (r.ok() || r.status.error != FileError::PermissionDenied)
                return {r.status, !r.ok()};
        }
        // Denied 300 times in a row: given up with a PermissionDenied status.
        return {FileStatus{FileError::PermissionDenied, {}, 0, FileRefusal::None}, true};
    }
};

// Names used in the trace; "?" for a value outside the enum.
const char* callName(FileCall c)
{
    switch (c) {
    case FileCall::Open:
        return "open";
    case FileCall::Create:
        return "create";
    case FileCall::Stat:
        return "stat";
    case FileCall::List:
        return "list";
    case FileCall::Lock:
        return "lock";
    case FileCall::Read:
        return "read";
    case FileCall::Write:
        return "write";
    case FileCall::Sync:
        return "sync";
    case FileCall::Rename:
        return "rename";
    case FileCall::Unlink:
        return "unlink";
    case FileCall::Truncate:
        return "truncate";
    case FileCall::Close:
        return "close";
    }
    return "?";
}

// What the oracle knows of one item: the contents it may show in the files at
// the end (at most one at a time), whether it may be in none, and how often it
// may be in its copy's archive. A crash in the middle of a command on it
// allows the state before and the state after.
struct Item {
    // The name stays the same across changes; only the version after it moves.
    QString name;   // "A3": copy A's third item
    int copy = 0;
    // Raised by each change, so content() turns "A3v0" into "A3v1".
    int version = 0;
    ListKind list = ListKind::Todo;
    // The item's memo number; 0 means no memo.
    int memo = 0;
    // Cleared once a crash hits a command on the item; ownItems offers only certain items, so no
    // further command touches it.
    bool certain = true;
    // Contents the lists may hold for it at the end; empty once it is completed or deleted.
    std::set<QString> mayShow;
    // Set while absence at the end is allowed: before an add went through, and after a completion
    // or deletion.
    bool mayBeGone = false;
    // The counts of this item its copy's archive may hold at the end; starts as {0}.
    std::set<int> archived{0};

    QString content() const { return name + QLatin1Char('v') + QString::number(version); }
};

// One running copy of the program and its thread.
struct Copy {
    int id = 0;
    QString name;
    QString programDir;
    // The writer tag the copy's thread carries, made from the copy's two-digit id.
    QString tag;
    std::unique_ptr<Core> core;
    // False before the first start, after a failed start and after a crash.
    bool up = false;
    // Set at a chosen call; from then on the hook fails every call this copy makes, until ended
    // clears it.
    bool crashing = false;
    // Idle: waiting for work; AtCall: parked inside the hook; Running: between calls.
    enum class State { Idle, AtCall, Running } state = State::Idle;
    // The work the thread runs when granted while idle.
    std::function<void()> next;
    qint64 clockOffsetMs = 0;   // this copy's monotonic clock against the simulated time
    int stalledTurns = 0;   // the others' turns it still sleeps through
    // Set by the destructor so the thread returns.
    bool exit = false;
    std::thread thread;
};

class Model {
public:
    Model(const ModelSettings& s, unsigned seed) : settings_(s), rng_(seed)
    {
        dataDir_ = root_.filePath(QStringLiteral("data")) + QLatin1Char('/');
        QDir().mkpath(dataDir_);
        // Both lists start with a header and no items.
        writeBytes(dataDir_ + kTodoFileName, joinLines({newListHeader()}));
        writeBytes(dataDir_ + kScheduleFileName, joinLines({newListHeader()}));
        for (int i = 0; i < s.copies; ++i) {
            auto c = std::make_unique<Copy>();
            c->id = i;
            c->name = QString(QLatin1Char('A' + i));
            c->programDir = root_.filePath(QStringLiteral("prog") + c->name);
            // The id fills two digits, so copy 1 gets the tag "c0c0c0c0c001-1".
            c->tag = QStringLiteral("c0c0c0c0c0%1-1").arg(i, 2, 10, QLatin1Char('0'));
            // Each copy's clock stands ten minutes from the next: A at -600000 ms, B at 0, C at
            // +600000.
            c->clockOffsetMs = (i - 1) * 600'000LL;
            QDir().mkpath(c->programDir);
            writeBytes(c->programDir + QStringLiteral("/poruka.ini"),
                       serializeSettings(newSettings(c->name, dataDir_, {0, 0, 0, 6000, 9000})));
            copies_.push_back(std::move(c));
        }
        // Threads start only once every copy is in copies_, so the pointers they hold stay put;
        // each waits in threadMain until granted.
        for (auto& c : copies_)
            c->thread = std::thread([this, copy = c.get()] { threadMain(*copy); });
    }

    // Setting exit and granting wakes the thread, which sees exit, gives the turn back and
    // returns, so join does not block.
    ~Model()
    {
        for (auto& c : copies_) {
            c->exit = true;
            grant(*c);
            c->thread.join();
        }
    }

    // Turns go on until no copy is parked at a call and no idle copy has work left.
    ModelResult run()
    {
        // Crashes and stalls at calls drawn over the run's likely length.
        std::set<int> crashAt, stallAt;
        // Turns are drawn from 0 to commands×25, 1500 for 60 commands; the set keeps them
        // distinct.
        while (int(crashAt.size()) < settings_.crashes)
            crashAt.insert(int(rng_() % unsigned(settings_.commands * 25 + 1)));
        while (int(stallAt.size()) < settings_.stalls)
            stallAt.insert(int(rng_() % unsigned(settings_.commands * 25 + 1)));
        // Only commands are counted against the budget; starts are not.
        int budget = settings_.commands;
        for (int turn = 0;; ++turn) {
            std::vector<Copy*> ready, stalled;
            for (auto& c : copies_) {
                // A stalled copy spends this turn asleep and is not chosen.
                if (c->stalledTurns > 0) {
                    --c->stalledTurns;
                    stalled.push_back(c.get());
                } else if (c->state == Copy::State::AtCall ||
                           (c->state == Copy::State::Idle && (budget > 0 || !c->up))) {
                    ready.push_back(c.get());
                }
            }
            if (ready.empty() && !stalled.empty()) {
                // Nobody else to run: the stalled one wakes.
                for (Copy* c : stalled)
                    c->stalledTurns = 0;
                continue;
            }
            // No copy is parked and none has work: the run is over.
            if (ready.empty())
                break;
            Copy& c = *ready[rng_() % ready.size()];
            // A stall needs a parked copy and some other copy to run; the copy stays parked inside
            // its call meanwhile.
            if (c.state == Copy::State::AtCall && stallAt.count(turn) && copies_.size() > 1) {
                // Asleep at this call for up to some minutes of the others' waiting.
                c.stalledTurns = int(rng_() % 2000);
                result_.trace << c.name + QStringLiteral(": stalls for %1 turns").arg(c.stalledTurns);
                continue;
            }
            // Set before the grant, so the call it is parked at fails, its command runs to its end
            // failing every call, and ended then drops its Core.
            if (c.state == Copy::State::AtCall && crashAt.count(turn)) {
                c.crashing = true;
                result_.trace << c.name + QStringLiteral(": crashed");
            }
            // An idle copy gets a start when down, otherwise a random command that costs one of
            // the budget.
            if (c.state == Copy::State::Idle) {
                if (!c.up) {
                    c.next = [this, &c] { start(c); };
                } else {
                    c.next = nextCommand(c);
                    --budget;
                }
            }
            // Returns once the copy parks at its next call or ends its work.
            grant(c);
            if (c.crashing)
                ended(c);
        }
        // The end: each copy in turn starts again if it is down, writes
        // what it has and looks at the files once more.
        for (auto& c : copies_)
            runAlone(*c, [this, &c = *c] {
                if (!c.up)
                    start(c);
                save(c);
            });
        // Every copy has saved by now, so each look sees the others' final writes.
        for (auto& c : copies_)
            runAlone(*c, [&c = *c] {
                if (c.up)
                    (void)c.core->followOwnLists();
            });
        check();
        return result_;
    }

private:
    // Hands the turn to c and blocks until the turn is -1 again, which the copy's thread sets when
    // it parks at a call or when its work ends.
    void grant(Copy& c)
    {
        std::unique_lock lock(mutex_);
        turn_ = c.id;
        cv_.notify_all();
        cv_.wait(lock, [this] { return turn_ == -1; });
    }

    // Runs one piece of work on a copy, alone, to its end.
    void runAlone(Copy& c, std::function<void()> work)
    {
        // Grants repeatedly until the copy is idle, so its work passes every file call with no
        // other copy running in between.
        c.next = std::move(work);
        do
            grant(c);
        while (c.state != Copy::State::Idle);
    }

    // Writer tag, clock and call hook are set on the copy's own thread, so they hold for every
    // call its Core makes.
    void threadMain(Copy& c)
    {
        setThreadWriterTag(c.tag);
        // Reading gives the shared simulated time plus this copy's offset; a wait by any copy
        // moves timeMs_ on for all. Only the thread holding the turn runs, so the copies do not
        // race on it.
        setThreadFileClock({[this, &c] { return timeMs_ + c.clockOffsetMs; }, [this](qint64 ms) { timeMs_ += ms; }});
        setFileCallHook([this, &c](FileCall call, const QByteArray& path) {
            // A crashing copy fails calls without parking, so its work ends within the one grant.
            if (c.crashing)
                return CallAnswer::Fail;
            {
                std::unique_lock lock(mutex_);
                result_.trace << c.name + QLatin1Char(':') + QLatin1String(callName(call)) + QLatin1Char(' ') +
                        QFileInfo(QFile::decodeName(path)).fileName();
                // Parked: the turn goes back to the main thread and this thread waits for its id
                // to come round.
                c.state = Copy::State::AtCall;
                turn_ = -1;
                cv_.notify_all();
                cv_.wait(lock, [&] { return turn_ == c.id; });
                c.state = Copy::State::Running;
            }
            // The crash may have been chosen while this call was parked; the call then fails too.
            if (c.crashing)
                return CallAnswer::Fail;
            // Syncs are answered Skip, and locks as well when blindLocks is set, so then no copy
            // sees another's lock.
            if (call == FileCall::Sync || (call == FileCall::Lock && settings_.blindLocks))
                return CallAnswer::Skip;
            return CallAnswer::Make;
        });
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return turn_ == c.id; });
                if (c.exit) {
                    turn_ = -1;
                    cv_.notify_all();
                    return;
                }
                // Taken out of next, so granting an idle copy again without new work runs nothing.
                work = std::move(c.next);
                c.state = Copy::State::Running;
            }
            if (work)
                work();
            // Work done: idle, and the turn back to the main thread.
            std::unique_lock lock(mutex_);
            c.state = Copy::State::Idle;
            turn_ = -1;
            cv_.notify_all();
        }
    }

    // A copy that crashed is gone: what it held in memory with it. Its lock
    // folders, left on the share, are what another computer's crash leaves:
    // taken over once a copy has watched one unchanged for two minutes of its
    // own clock (a copy's clock runs as its waits move it on), or within
    // seconds when no mark was put in yet.
    void ended(Copy& c)
    {
        // Runs on the copy's own thread; the Core goes while crashing is still set, so any call it
        // makes on the way fails, and only then is crashing cleared.
        runAlone(c, [&c] {
            c.core.reset();
            c.up = false;
            c.crashing = false;
        });
    }

    // Each failed step returns with the copy still down, so the run loop hands it another start
    // when it is next idle and chosen.
    void start(Copy& c)
    {
        result_.trace << c.name + QStringLiteral(": start");
        auto core = std::make_unique<Core>(c.programDir);
        core->resolvePaths();
        const SettingsRead read = readSettings(core->settingsPath());
        if (!read.status.ok())
            return;
        core->setSettings(read.settings);
        core->removeLeftovers();
        if (!core->readJobs().ok())
            return;
        for (ListKind kind : {ListKind::Todo, ListKind::Schedule}) {
            FileStatus s;
            // The loop has no body: loading is tried again up to 300 times while another copy
            // holds the list.
            for (int i = 0; i < 300 && !(s = core->loadOwnList(kind)).ok() && s.error == FileError::PermissionDenied;
                 ++i) { }
            if (!s.ok())
                return;
        }
        // Jobs read from the program folder are first redone in memory, then carried out on the
        // files through the retry runner.
        core->redoJobsInMemory();
        RetryRunner runner;
        (void)core->finishJobs(runner);
        // A copy that crashed during its start keeps no Core; its new one is dropped here and
        // ended then clears crashing.
        if (!c.crashing) {
            c.core = std::move(core);
            c.up = true;
        }
    }

    // Writes both own lists, retrying while another copy holds them, then finishes any jobs left
    // pending.
    void save(Copy& c)
    {
        if (!c.up)
            return;
        RetryRunner runner;
        for (ListKind kind : {ListKind::Todo, ListKind::Schedule})
            (void)runner.run([&] { return c.core->writeOwnList(kind); }, Scope::Own, StepKind::Write);
        (void)c.core->finishJobs(runner);
    }

    // Items of the copy that are certain; with open set, only those with exactly one content and
    // not allowed to be gone, that is, items still in the lists.
    std::vector<Item*> ownItems(const Copy& c, bool open)
    {
        std::vector<Item*> out;
        for (auto& i : items_)
            if (i->copy == c.id && i->certain && (i->mayShow.size() == 1) == open && !(open && i->mayBeGone))
                out.push_back(i.get());
        return out;
    }

    template <class T> T record(const Item& item) const
    {
        T t;
        t.entryDate = Field("2026/12/10");
        t.date = Field("2026/12/24");
        t.time = Field("10:00");
        t.content = Field(item.content());
        t.person = Field(copies_[std::size_t(item.copy)]->name);
        t.memoNo = Field::number(item.memo);
        t.alarm = Field::number(0);
        if constexpr (std::is_same_v<T, TodoItem>)
            t.rank = Field::number(9999);
        return t;
    }
    QByteArray bytesOf(const Item& item) const
    {
        return item.list == ListKind::Todo ? recordBytes(record<TodoItem>(item))
                                           : recordBytes(record<ScheduleItem>(item));
    }

    // The oracle after a command on `item`: `after` is what a command that
    // went through leaves; a crash allows both.
    void settle(Copy& c, Item& item, const Item& before, const Item& after, const JobResult& r)
    {
        result_.trace << c.name +
                QStringLiteral(": %1 -> %2%3")
                    .arg(after.mayShow.empty() ? before.content() + QStringLiteral(" gone") : after.content())
                    .arg(r.state == JobResult::State::Done          ? QStringLiteral("done")
                             : r.state == JobResult::State::Pending ? QStringLiteral("pending")
                                                                    : QStringLiteral("not begun"))
                    .arg(c.crashing ? QStringLiteral(" (crashed)") : QString());
        // Crashed: the item may end as before or after, so shown contents, being gone and archive
        // counts are joined, and it is no longer certain.
        if (c.crashing) {
            item = after;
            item.certain = false;
            item.mayShow.insert(before.mayShow.begin(), before.mayShow.end());
            item.mayBeGone = before.mayBeGone || after.mayBeGone;
            item.archived.insert(before.archived.begin(), before.archived.end());
            return;
        }
        // Done and Pending both count as begun and take the after state; a command that did not
        // begin leaves the item as before.
        if (r.begun()) {
            item = after;
            ++result_.commandsDone;
        } else {
            item = before;
        }
    }

    // All random values are drawn up front in one order, whatever the pick. Out of 100: add 30,
    // and always when no open item; change 15, move 10, complete 10, delete 10, look 13, sort 6,
    // save 6.
    std::function<void()> nextCommand(Copy& c)
    {
        const unsigned pick = rng_() % 100;
        const std::vector<Item*> open = ownItems(c, true);
        // The target's pointer stays valid until the command runs, as items_ holds each Item
        // through its own unique_ptr.
        Item* target = open.empty() ? nullptr : open[rng_() % open.size()];
        const bool withMemo = rng_() % 2;
        const ListKind list = rng_() % 2 ? ListKind::Todo : ListKind::Schedule;
        const SortOrder order = SortOrder(rng_() % 3);
        if (pick < 30 || !target)
            return [this, &c, withMemo, list] { add(c, withMemo, list); };
        if (pick < 45)
            return [this, &c, target] { change(c, *target, false); };
        if (pick < 55)
            return [this, &c, target] { change(c, *target, true); };
        if (pick < 65)
            return [this, &c, target] { finish(c, *target, true); };
        if (pick < 75)
            return [this, &c, target] { finish(c, *target, false); };
        if (pick < 88)
            return [this, &c] {
                result_.trace << c.name + QStringLiteral(": look");
                (void)c.core->followOwnLists();
            };
        if (pick < 94)
            return [this, &c, order] {
                result_.trace << c.name + QStringLiteral(": sort");
                c.core->sortOwn(order, {});
            };
        return [this, &c] {
            result_.trace << c.name + QStringLiteral(": save");
            save(c);
        };
    }

    // Where the item is in the copy's memory; 0 when it is not there.
    int rowOf(const Copy& c, const Item& item) const
    {
        const QByteArray bytes = bytesOf(item);
        return item.list == ListKind::Todo ? findRecord(c.core->store().todos, bytes)
                                           : findRecord(c.core->store().schedules, bytes);
    }

    void add(Copy& c, bool withMemo, ListKind list)
    {
        auto item = std::make_unique<Item>();
        item->copy = c.id;
        // Numbered per copy: A1, A2 and so on.
        item->name = c.name + QString::number(++counter_[c.id]);
        item->list = list;
        // Before the add the item is in no list, and absence is allowed.
        const Item before = [&] {
            Item b = *item;
            b.mayBeGone = true;
            return b;
        }();
        commands::MemoFile memo;
        // The memo number is claimed before the command, and the memo file holds the item's name.
        if (withMemo)
            memo = {c.core->allocateMemoNo(), memoBytesFromText(item->name)};
        item->memo = memo.number;
        Item after = *item;
        after.mayShow = {after.content()};
        RetryRunner runner;
        const JobResult r = c.core->run(commands::add(list, bytesOf(*item), memo), runner);
        // A command that did not begin gives its number back; a crashed copy's Core is about to go
        // anyway.
        if (!r.begun() && memo.number != 0 && !c.crashing)
            c.core->releaseMemoNo(memo.number);
        // Kept even when not begun; settle then resets it to before, where absence at the end is
        // no loss.
        Item& kept = *items_.emplace_back(std::move(item));
        settle(c, kept, before, after, r);
    }

    void change(Copy& c, Item& item, bool move)
    {
        const int row = rowOf(c, item);
        // Not in memory: lost, which the end tells.
        if (row == 0)
            return;   // not in memory: lost, which the end tells
        const Item before = item;
        Item after = item;
        ++after.version;
        after.mayShow = {after.content()};
        commands::MemoFile memo;
        int removeMemo = 0;
        // A move puts the item into the other list; a memo is copied under a new number and the
        // old number is given to the command to remove.
        if (move) {
            after.list = item.list == ListKind::Todo ? ListKind::Schedule : ListKind::Todo;
            if (item.memo != 0) {
                memo = {c.core->allocateMemoNo(), memoBytesFromText(after.content())};
                after.memo = memo.number;
                removeMemo = item.memo;
            }
        } else if (item.memo != 0 && rng_() % 2) {
            memo = {item.memo, memoBytesFromText(after.content())};
        }
        RetryRunner runner;
        const Job job = move
            ? commands::move(item.list, row, bytesOf(item), after.list, bytesOf(after), memo, removeMemo)
            : commands::change(item.list, row, bytesOf(item), bytesOf(after), memo);
        const JobResult r = c.core->run(job, runner);
        // Only a move claims a number, so only a move that did not begin gives one back.
        if (!r.begun() && move && memo.number != 0 && !c.crashing)
            c.core->releaseMemoNo(memo.number);
        settle(c, item, before, after, r);
    }

    // Completed (into the archive) or deleted.
    void finish(Copy& c, Item& item, bool complete)
    {
        const int row = rowOf(c, item);
        if (row == 0)
            return;
        const Item before = item;
        Item after = item;
        after.mayShow.clear();
        after.mayBeGone = true;
        // Completed: exactly one record of it in the archive; a deletion keeps the counts it had.
        if (complete)
            after.archived = {1};
        RetryRunner runner;
        Job job;
        if (complete) {
            // The archive record is made from the item's current record and given the date
            // 2026/12/10.
            const QByteArray archived = item.list == ListKind::Todo
                ? archiveAppendBytes(doneRecord<DoneTodoItem>(record<TodoItem>(item), QStringLiteral("2026/12/10")), 0)
                : archiveAppendBytes(
                      doneRecord<DoneScheduleItem>(record<ScheduleItem>(item), QStringLiteral("2026/12/10")), 0);
            job = commands::complete(item.list, row, bytesOf(item), archived);
        } else {
            job = commands::remove(item.list, row, bytesOf(item), item.memo);
        }
        settle(c, item, before, after, c.core->run(job, runner));
    }

    // The files against the oracle.
    void check()
    {
        QMap<QString, int> shown;   // content -> how often in the lists
        QMap<QString, int> archived;   // item -> how often in its copy's archive
        QMap<int, QStringList> memoUsers;
        // Counts each content shown, notes which records name each memo number, and marks records
        // whose memo file is missing.
        const auto scan = [&](const auto& list) {
            for (const auto& t : list.items()) {
                ++shown[t.content.text()];
                if (const int m = memoNumber(t.memoNo)) {
                    memoUsers[m] << t.content.text();
                    if (!QFileInfo::exists(memoPath(dataDir_, m))) {
                        ++result_.memoFaults;
                        result_.faults << t.content.text() + QStringLiteral(": its memo file is gone");
                    }
                }
            }
        };
        // One header serves both reads and is not used further.
        QByteArray header;
        ItemList<TodoItem> todos;
        ItemList<ScheduleItem> schedules;
        parseList(readBytes(dataDir_ + kTodoFileName), header, todos);
        parseList(readBytes(dataDir_ + kScheduleFileName), header, schedules);
        scan(todos);
        scan(schedules);
        // A memo number named by more than one record is a fault.
        for (auto it = memoUsers.begin(); it != memoUsers.end(); ++it)
            if (it.value().size() > 1) {
                ++result_.memoFaults;
                result_.faults << QStringLiteral("memo %1 named by %2").arg(it.key()).arg(it.value().join(','));
            }
        for (auto& c : copies_) {
            ItemList<DoneTodoItem> doneTodos;
            ItemList<DoneScheduleItem> doneSchedules;
            parseRecords(readBytes(c->programDir + QLatin1Char('/') + kDoneTodoFileName), doneTodos);
            parseRecords(readBytes(c->programDir + QLatin1Char('/') + kDoneScheduleFileName), doneSchedules);
            // Archive records are counted under the name before 'v', so "A3v2" counts for "A3".
            for (const auto& d : doneTodos.items())
                ++archived[d.content.text().section('v', 0, 0)];
            for (const auto& d : doneSchedules.items())
                ++archived[d.content.text().section('v', 0, 0)];
        }
        for (const auto& i : items_) {
            int present = 0;
            for (auto it = shown.begin(); it != shown.end(); ++it)
                if (it.key().section('v', 0, 0) == i->name) {
                    present += it.value();
                    if (!i->mayShow.count(it.key())) {
                        ++result_.broughtBack;
                        result_.faults << it.key() + QStringLiteral(": there, but gone or changed since");
                    }
                }
            // Present more than once in the lists, in whatever versions, is doubled.
            if (present > 1) {
                ++result_.duplicated;
                result_.faults << i->name + QStringLiteral(": there %1 times").arg(present);
            }
            // Only items that must be somewhere count as expected, and only those can be lost.
            if (!i->mayShow.empty() && !i->mayBeGone) {
                ++result_.expected;
                if (present == 0) {
                    ++result_.lost;
                    result_.faults << *i->mayShow.begin() + QStringLiteral(": lost");
                }
            }
            // The archive count must be one the oracle allows, so 0 for an item never completed.
            if (!i->archived.count(archived.value(i->name))) {
                ++result_.archiveFaults;
                result_.faults << i->name + QStringLiteral(": %1 times in the archive").arg(archived.value(i->name));
            }
        }
        // Every copy shows what the files hold.
        for (auto& c : copies_) {
            // A copy that is down has no memory to compare.
            if (!c->up)
                continue;
            if (serializeList(c->core->store().todoHeader, c->core->store().todos) !=
                    serializeList(newListHeader(), todos) ||
                serializeList(c->core->store().scheduleHeader, c->core->store().schedules) !=
                    serializeList(newListHeader(), schedules))
                result_.faults << c->name + QStringLiteral(": shows other lists than the files hold");
        }
    }

    ModelSettings settings_;
    std::mt19937 rng_;
    // The program folders lie under root_ too, so they share the data folder's place.
    QTemporaryDir root_{dataFolderTemplate()};   // on a fresh volume when the test runs on one
    QString dataDir_;
    std::vector<std::unique_ptr<Copy>> copies_;
    // Items are added as the run goes on, each in its own unique_ptr, so Item pointers held by
    // pending commands stay valid.
    std::deque<std::unique_ptr<Item>> items_;
    // Per copy id, the number of the last item it added.
    QMap<int, int> counter_;
    ModelResult result_;

    std::mutex mutex_;
    qint64 timeMs_ = 1'000'000'000;   // the simulated time, moved on by the copies' waits
    std::condition_variable cv_;
    // The id of the copy allowed to run; -1 while the main thread has the turn.
    int turn_ = -1;
};

}   // namespace

// A fresh Model per call, so each seed gets new folders and new threads, which the Model's end
// stops.
ModelResult runModel(const ModelSettings& settings, unsigned seed)
{
    Model model(settings, seed);
    return model.run();
}
