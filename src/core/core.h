#pragma once
// The data of one copy of the program: the settings, the own lists with the
// files they come from, the archives, the memo files, and the commands that
// change them. No widgets and no Ui: a file step that fails goes to the
// StepRunner the caller gives, which decides whether to retry.
//
// The own lists change in one way only: run() takes a command as a Job, writes
// it down in the job file, changes the lists in memory and then the files,
// step by step, and removes the job when every step is done. Everyone else
// sees the store read-only.

#include "core/item_entry.h"
#include "core/job.h"
#include "core/list_sort.h"
#include "core/step_runner.h"
#include "core/undo.h"
#include "store/item_store.h"
#include "store/list_file.h"
#include "store/settings_file.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WriterLock;

// What a command run through run() came to.
struct [[nodiscard]] JobResult {
    enum class State {
        NotBegun,   // its record could not be written and the user gave up: nothing changed
        Refused,   // a list or an archive would go past its limit (`full`), or no memo
                   // number is left (no `full`): nothing changed
        Gone,   // the item the command was given is no longer where it was
                // (another copy changed or removed it): nothing changed
        Pending,   // a step was given up: the lists in memory show the command, the
                   // files will when the rest is done (at the latest at shutdown or the next start)
        Done,
    };
    State state = State::Done;
    bool merged = false;   // a list written took in another copy's changes first
    bool keptBoth = false;   // ... and kept a record both copies changed twice
    // Refused: the list, or the archive, that has no room.
    struct Full {
        ListKind list = ListKind::Todo;
        bool archive = false;
    };
    std::optional<Full> full = std::nullopt;
    // Begun: the record the command put into an own list (added, changed,
    // brought back), so that the window can choose it wherever it now is.
    struct Placed {
        ListKind list = ListKind::Todo;
        QByteArray record;
    };
    std::optional<Placed> placed = std::nullopt;
    bool begun() const { return state == State::Pending || state == State::Done; }
};

// What a look at the own list files found.
struct [[nodiscard]] FollowReport {
    bool changed = false;   // the lists in memory changed (records or order)
    bool recordsChanged = false;   // records came or went, not just their order
    bool keptBoth = false;
    FollowReport& operator+=(const FollowReport& o)
    {
        changed = changed || o.changed;
        recordsChanged = recordsChanged || o.recordsChanged;
        keptBoth = keptBoth || o.keptBoth;
        return *this;
    }
};

class Core {
public:
    explicit Core(QString programDir);

    // Where the settings, the password, the archives and the job file are,
    // looked up in the program folder (their names in any letter case).
    void resolvePaths();
    const QString& programDir() const { return programDir_; }
    const QString& settingsPath() const { return settingsPath_; }
    const QString& passwordPath() const { return passwordPath_; }
    QString jobPath() const;
    // An archive's path, looked up afresh.
    const QString& archivePath(ListKind kind);

    const ItemStore& store() const { return store_; }
    const AppSettings& settings() const { return settings_; }
    // The settings dialogs change the member list and the own folder in place.
    AppSettings& settings() { return settings_; }
    void setSettings(AppSettings settings) { settings_ = std::move(settings); }
    // The window's state and geometry as it last was, written with the
    // settings; until told, the placement read is kept.
    void setPlacement(const WindowPlacement& placement) { placement_ = placement; }
    WindowPlacement placement() const;
    // The settings file written, with the window's present placement.
    FileStatus writeSettingsFile();

    // Removes what writes cut short by a crash or a kill left in the program
    // folder and the own data folder (see removeLeftoverTemporaries).
    void removeLeftovers();

    // A new own name and data folder (設定 → 自分): the memo files of the own
    // items are copied along when the folder changes; the names of those that
    // could not be copied.
    QStringList changeOwnEntry(const QString& name, const QString& directory);
    // A colleague's entry (設定 → 他ﾒﾝﾊﾞｰ), slot 1 .. 99, set or freed.
    void setMember(const MemberEntry& entry);
    // A folder mended at the file-error trap: the own entry changed as
    // changeOwnEntry does (what could not be copied is returned), or a
    // colleague's set. The core's own steps apply it themselves, between tries.
    QStringList applyRepair(const Repair& repair);

    // The start-up password in poruka.pas beside the settings.
    bool hasPassword() const;
    FileStatus writePassword(const QByteArray& line);
    FileStatus removePassword();

    // Shutdown: the settings and each own list that needs it written, and
    // whatever jobs are left done. False when something could not be saved.
    struct [[nodiscard]] SaveAll {
        bool saved = true;
        bool merged = false;   // another copy's records were taken in first
        bool keptBoth = false;
    };
    SaveAll saveAll(StepRunner& runner);

    // Start-up: an own list file created when missing, then read.
    FileStatus createOwnList(ListKind kind);
    FileStatus loadOwnList(ListKind kind);

    // The jobs a crash, or a step the user gave up, left in the job file: read
    // at start-up, after the settings and before the lists, their list edits
    // made again in memory where the files lack them once the lists are read,
    // and then finished. A job file that cannot be understood, or that was
    // written in another program folder (copied along from elsewhere), is
    // kept aside under another name and not applied; `aside` then names it.
    struct JobsAside {
        QString name;
        bool foreign = false;   // another's, not damaged
    };
    FileStatus readJobs(JobsAside* aside = nullptr);
    // After a damaged job file, once the lists are read: what a command cut
    // short left half done, found from the files and finished. A 完了 leaves
    // the item open and as the archive's last record; a reopen leaves it in
    // the archive and as the open list's last record. What was finished, and
    // the item's content, for each.
    struct HalfDone {
        Command command;
        QString content;
    };
    std::vector<HalfDone> finishHalfDone(StepRunner& runner);
    void redoJobsInMemory();
    JobResult finishJobs(StepRunner& runner);
    bool hasPendingJobs() const { return !jobs_.empty(); }

    // The one way into the own lists (and the archives): the command's steps,
    // written down first, then made in memory and in the files in order. A
    // command that would take an own list past its limit is refused: the list
    // it adds to is locked and another copy's changes taken in first, so the
    // count is the file's.
    JobResult run(Job job, StepRunner& runner);

    // The commands on items, each built here from what the user gave and run
    // through run(): the item found again by its record (`expected`; Gone
    // when it is not there), every limit checked (Refused), memo numbers
    // claimed for new memo files.
    //
    // 登録 of a new item, its memo written when one is typed; refused from
    // kNewItemLimit items in its list on.
    JobResult addItem(const ItemEntry& entry, const QString& memo, const QDate& today, StepRunner& runner);
    // 変更 of the own item at `row` of `from`: in place, or moved to the list
    // entry.list names when that is the other one (refused when it is full).
    JobResult changeItem(ListKind from, int row, const QByteArray& expected, const ItemEntry& entry,
                         const MemoEdit& memo, const QDate& today, StepRunner& runner);
    // 転記 of the colleague's item shown at `row` into the own list, with the
    // text of its memo as read (none: copied without a memo).
    JobResult transcribe(ListKind kind, int row, const QByteArray& expected, const std::optional<QString>& memo,
                         StepRunner& runner);
    // 完了 of the own item at `row`: its record appended to the archive
    // (created when missing), then taken out of its list. Refused when the
    // archive holds its limit; what to warn of besides.
    struct [[nodiscard]] CompleteResult {
        JobResult job;
        bool archiveNearlyFull = false;   // the archive holds kArchiveWarning records or more
        bool archiveCutShort = false;   // its last record was cut short: padded with empty lines
    };
    CompleteResult complete(ListKind kind, int row, const QDate& today, StepRunner& runner);
    // 削除 of an own item, or of an archived one shown in 完了表示, with its memo.
    JobResult remove(ListKind kind, int row, const QByteArray& expected, StepRunner& runner);
    JobResult removeArchived(ListKind kind, int row, const QByteArray& expected, StepRunner& runner);
    // The archived item at `row` (of the archives shown) back into its open list.
    JobResult reopen(ListKind kind, int row, StepRunner& runner);

    // Undo and redo of this session's commands: each runs as a command of its
    // own, refused (job.full) like any other where a list or an archive has no
    // room; it stays to be tried again. Changed: another copy (or a command since, on a list not kept in
    // memory) changed what it would take back; it is forgotten, nothing runs.
    // Given up: the list's writer lock could not be had and the user gave up
    // waiting; nothing ran.
    enum class TakeBack { Nothing, Changed, GivenUp, Ran };
    struct [[nodiscard]] UndoResult {
        TakeBack state = TakeBack::Nothing;
        Command command = Command::None;   // what was taken back or made again
        JobResult job;
        FollowReport takenIn;   // another copy's changes the check found and took in first
    };
    UndoResult undo(StepRunner& runner);
    UndoResult redo(StepRunner& runner);
    bool canUndo() const { return history_.nextUndo() != nullptr; }
    bool canRedo() const { return history_.nextRedo() != nullptr; }

    // Whether the own list in memory holds what its file does not: edits or
    // an order not yet written, or the file is in another folder now.
    bool needsWriting(ListKind kind);
    // Writes an own list, taking in first what another copy of the program
    // changed in the file meanwhile.
    FileStatus writeOwnList(ListKind kind, bool* merged = nullptr, bool* keptBoth = nullptr);
    // Looks at both own list files and takes in what another copy changed;
    // quiet: a file that cannot be read now is looked at next time. Then the
    // jobs still waiting are tried once more.
    FollowReport followOwnLists();
    // Looks at one own list file and takes in what another copy changed;
    // readAnyway: its bytes tell, not its stat (under its writer lock, where
    // nothing may be missed).
    FollowReport takeInFile(ListKind kind, bool readAnyway = false);

    // Sorting: the own lists (the order is written with the next save), a
    // colleague's or the archives on display.
    void sortOwn(SortOrder order, const YieldFn& yield);
    void sortMember(SortOrder order, const YieldFn& yield);
    void sortDone(SortOrder order, const YieldFn& yield);

    // A colleague's lists read into the store, secret items masked; `seen`
    // stands for the versions read. Both go in, or neither.
    FileStatus readMemberList(const QString& directory, ListKind kind, ItemStore& into, Fingerprint* seen);
    void showMemberLists(ItemStore&& incoming);
    // The archives, read by the caller, into the store for 完了表示.
    void showDoneLists(ItemList<DoneTodoItem>&& todos, ItemList<DoneScheduleItem>&& schedules);

    // Memo numbers: the next free number claimed by creating its file (in the
    // own folder), 0 when none is left. A command given a claimed number
    // (commands::MemoFile::claimed) has it given back by run() when it does
    // not go ahead.
    int allocateMemoNo();
    void releaseMemoNo(int memoNo);
    // Whether a record of the own lists in memory names this memo.
    bool isMemoNamed(int memoNo) const;

private:
    struct ListSync {
        QString path;   // the file these stand for; another (a new data folder) starts afresh
        Fingerprint seen;   // the version the list in memory came from
        std::vector<ListEdit> pending;   // made in memory, not yet in the file, in order
        bool reordered = false;   // sorted since: the order is to be written
    };
    ListSync& sync(ListKind kind) { return kind == ListKind::Todo ? todoSync_ : scheduleSync_; }
    // Whether `path` names a file right inside `directory` (a list found there before).
    static bool isListIn(const QString& path, const QString& directory)
    {
        return !path.isEmpty() && path.startsWith(directory) && !path.mid(directory.size()).contains(QLatin1Char('/'));
    }
    template <class T> ItemList<T>& ownList();
    // The own list's file: the one found at the start, while the data folder stays.
    QString ownListPath(ListKind kind);
    QByteArray& ownHeader(ListKind kind) { return kind == ListKind::Todo ? store_.todoHeader : store_.scheduleHeader; }
    template <class F> decltype(auto) withOwnList(ListKind kind, F&& f)
    {
        return kind == ListKind::Todo ? f(store_.todos) : f(store_.schedules);
    }
    template <class F> decltype(auto) withDoneList(ListKind kind, F&& f)
    {
        return kind == ListKind::Todo ? f(store_.doneTodos) : f(store_.doneSchedules);
    }
    template <class F> decltype(auto) withOwnList(ListKind kind, F&& f) const
    {
        return kind == ListKind::Todo ? f(store_.todos) : f(store_.schedules);
    }
    template <class F> decltype(auto) withDoneList(ListKind kind, F&& f) const
    {
        return kind == ListKind::Todo ? f(store_.doneTodos) : f(store_.doneSchedules);
    }

    FileStatus writeJobFile();
    int ownCount(ListKind kind) const;
    JobOwner jobOwner() const;
    // A file step of the core through the runner, a repair the user chooses
    // meanwhile applied here before the step is tried again.
    TrapResult attempt(StepRunner& runner, const std::function<FileStatus()>& step, Scope scope, StepKind kind);
    // run() without the history; `ran` gets the job with the memo files it
    // will change as they are now.
    JobResult execute(Job job, StepRunner& runner, DoneCommand* ran);
    // Whether the own lists have room for what the job adds, each list it
    // adds to locked (into `locks`) and read first; nothing when they have.
    // What was taken in goes into `takenIn`.
    std::optional<JobResult> refuseOverLimit(const Job& job, StepRunner& runner,
                                             std::vector<std::unique_ptr<WriterLock>>& locks, FollowReport& takenIn);
    // The own list's writer lock taken for the rest of a command (its write
    // takes it again without waiting) and another copy's changes in the file
    // taken in; readAnyway as for takeInFile. False when the user gave up
    // waiting for the lock.
    bool lockAndTakeIn(ListKind kind, StepRunner& runner, std::vector<std::unique_ptr<WriterLock>>& locks,
                       FollowReport& report, bool readAnyway);
    // Whether the archives have room for the records the job appends.
    std::optional<JobResult> refuseOverArchiveLimit(const Job& job, StepRunner& runner);
    DoneCommand recordOf(const Job& job) const;
    // The job that takes `done` back, ready to run; nothing when the records
    // it would remove are no longer there. `claimed`: memo numbers taken for it.
    std::optional<Job> takeBackJob(const DoneCommand& done, std::vector<int>& claimed);
    bool holdsRecord(const NeededRecord& record);
    enum class Direction { Undo, Redo };
    UndoResult takeBack(Direction direction, StepRunner& runner);
    // Counts and sizes the job file keeps for finishing a step after a crash.
    void noteBefore(JobStep& step);
    void applyInMemory(const Job& job);
    TrapResult runStep(JobStep& step, StepRunner& runner, JobResult& result);
    FileStatus appendArchive(const JobStep& step);
    FileStatus removeFromArchive(const JobStep& step);
    FileStatus removeMemo(int memoNo);
    // Takes the file's present version into the list in memory, with this
    // copy's pending edits made again on top.
    template <class T> MergeReport takeIn(ListKind kind, const QByteArray& bytes);
    void forgetWritten(ListKind kind);

    QString programDir_;
    QString settingsPath_;
    QString passwordPath_;
    std::optional<WindowPlacement> placement_;

    ItemStore store_;
    AppSettings settings_;
    ListSync todoSync_, scheduleSync_;
    // The memory the last own list was read into, used again for the next
    // (at start-up the second list is read into the memory the first took).
    QByteArray readBuffer_;
    // Memo files of the data folder named in other letters than the
    // program's, learnt from one listing of the folder.
    QSet<int> memosInOtherCase_;
    QString memosListedIn_;
    std::vector<Job> jobs_;
    quint64 lastJobId_ = 0;
    UndoHistory history_;
};
