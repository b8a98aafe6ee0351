// Commands as jobs: written down, made in memory, then in the files step by
// step; finished after a crash or a step the user gave up.
#include "core/core.h"

#include "store/memo.h"
#include "store/writer_lock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

template <class T> int archiveCount(const QString& path, const QByteArray& record)
{
    ItemList<T> list;
    return loadDone(path, list).ok() ? countRecords(list, record) : 0;
}

}   // namespace

FileStatus Core::writeJobFile()
{
    if (jobs_.empty()) {
        const FileStatus s = removeFile(jobPath());
        return s.error == FileError::FileNotFound ? FileStatus::success() : s;
    }
    return writeFile(jobPath(), encodeJobs(jobOwner(), jobs_));
}

JobOwner Core::jobOwner() const { return {QDir::cleanPath(QDir(programDir_).absolutePath())}; }

FileStatus Core::readJobs(JobsAside* aside)
{
    jobs_.clear();
    const QString path = jobPath();
    if (!fileExists(path))
        return FileStatus::success();
    const ReadResult r = readFile(path, Locking::None);
    if (!r.ok())
        return r.status;
    std::optional<JobFile> file = decodeJobs(r.bytes);
    const bool foreign = file && !file->owner.programDir.isEmpty() && !(file->owner == jobOwner());
    if (!file || foreign) {
        // Not what this program wrote, or written for other folders: kept
        // for whoever wants to look, out of the way, and not applied.
        const QString moved = keptAsidePath(path, foreign ? QStringLiteral("other") : QStringLiteral("damaged"));
        if (const FileStatus s = renameFile(path, moved); !s.ok())
            return s;
        if (aside)
            *aside = {QFileInfo(moved).fileName(), foreign};
        return FileStatus::success();
    }
    jobs_ = std::move(file->jobs);
    for (const Job& job : jobs_)
        lastJobId_ = std::max(lastJobId_, job.id);
    return r.status;
}

void Core::redoJobsInMemory()
{
    for (Job& job : jobs_) {
        for (JobStep& step : job.steps) {
            if (step.done || step.kind != JobStep::Kind::List)
                continue;
            const bool applied = withOwnList(
                step.list, [&](auto& list) { return applyIfMissing(list, step.edit, step.held, step.heldAfter); });
            if (applied)
                sync(step.list).pending.push_back(step.edit);
            else
                step.done = true;
        }
    }
}

void Core::noteBefore(JobStep& step)
{
    switch (step.kind) {
    case JobStep::Kind::List:
        withOwnList(step.list, [&](const auto& list) {
            const ListEdit& e = step.edit;
            step.held = countRecords(list, e.kind == ListEdit::Kind::Add ? e.after : e.before);
            step.heldAfter = e.kind == ListEdit::Kind::Replace ? countRecords(list, e.after) : 0;
        });
        break;
    case JobStep::Kind::Archive:
        if (step.edit.kind == ListEdit::Kind::Add)
            step.sizeBefore = std::max<qint64>(fileSize(archivePath(step.list)), 0);
        else
            // Counted in the file: the archive in memory is read only for 完了表示.
            step.held = step.list == ListKind::Todo
                ? archiveCount<DoneTodoItem>(archivePath(step.list), step.edit.before)
                : archiveCount<DoneScheduleItem>(archivePath(step.list), step.edit.before);
        break;
    case JobStep::Kind::Settings:
    case JobStep::Kind::MemoWrite:
    case JobStep::Kind::MemoRemove:
        break;
    }
}

void Core::applyInMemory(const Job& job)
{
    for (const JobStep& step : job.steps) {
        const ListEdit& e = step.edit;
        if (step.kind == JobStep::Kind::Archive && e.kind == ListEdit::Kind::Remove) {
            withDoneList(step.list, [&](auto& list) {
                if (const int i = findRecord(list, e.before, step.row))
                    list.removeAt(i);
            });
            continue;
        }
        if (step.kind != JobStep::Kind::List)
            continue;
        withOwnList(step.list, [&](auto& list) {
            using T = typename std::remove_reference_t<decltype(list)>::value_type;
            switch (e.kind) {
            case ListEdit::Kind::Add:
                list.append(recordFromBytes<T>(e.after));
                break;
            case ListEdit::Kind::Remove:
                if (const int i = findRecord(list, e.before, step.row))
                    list.removeAt(i);
                break;
            case ListEdit::Kind::Replace:
                if (const int i = findRecord(list, e.before, step.row))
                    list[i] = recordFromBytes<T>(e.after);
                else
                    list.append(recordFromBytes<T>(e.after));
                break;
            }
        });
        sync(step.list).pending.push_back(e);
    }
}

JobResult Core::run(Job job, StepRunner& runner)
{
    DoneCommand ran;
    const std::vector<int> claimed = job.claimed;
    const JobResult result = execute(std::move(job), runner, &ran);
    if (!result.begun())
        for (int n : claimed)
            releaseMemoNo(n);
    else if (ran.job.command != Command::None)
        history_.recordCommand(std::move(ran));
    return result;
}

bool Core::lockAndTakeIn(ListKind kind, StepRunner& runner, std::vector<std::unique_ptr<WriterLock>>& locks,
                         FollowReport& report, bool readAnyway)
{
    const TrapResult locked = attempt(
        runner,
        [&] {
            auto lock = std::make_unique<WriterLock>(ownListPath(kind));
            if (!lock->held())
                return lock->failure();
            locks.push_back(std::move(lock));
            return FileStatus::success();
        },
        Scope::Own, StepKind::Write);
    if (locked.gaveUp)
        return false;
    report += takeInFile(kind, readAnyway);
    return true;
}

namespace {

JobResult refusal(ListKind list, bool archive)
{
    JobResult r{JobResult::State::Refused};
    r.full = JobResult::Full{list, archive};
    return r;
}

// How many records the job's steps of `kind` add to an own list (List) or
// an archive (Archive), less those they remove.
int recordsAdded(const Job& job, JobStep::Kind kind, ListKind list)
{
    int added = 0;
    for (const JobStep& step : job.steps) {
        if (step.kind != kind || step.list != list)
            continue;
        if (step.edit.kind == ListEdit::Kind::Add)
            ++added;
        else if (step.edit.kind == ListEdit::Kind::Remove)
            --added;
    }
    return added;
}

// The record the job's last list step puts into an own list, if any.
std::optional<JobResult::Placed> placedBy(const Job& job)
{
    for (auto s = job.steps.rbegin(); s != job.steps.rend(); ++s)
        if (s->kind == JobStep::Kind::List && s->edit.kind != ListEdit::Kind::Remove)
            return JobResult::Placed{s->list, s->edit.after};
    return std::nullopt;
}

}   // namespace

std::optional<JobResult> Core::refuseOverLimit(const Job& job, StepRunner& runner,
                                               std::vector<std::unique_ptr<WriterLock>>& locks, FollowReport& takenIn)
{
    for (ListKind kind : {ListKind::Todo, ListKind::Schedule}) {
        const int added = recordsAdded(job, JobStep::Kind::List, kind);
        if (added <= 0)
            continue;
        if (!lockAndTakeIn(kind, runner, locks, takenIn, false))
            return JobResult{JobResult::State::NotBegun};
        const int count = withOwnList(kind, [](const auto& list) { return list.count(); });
        if (count + added > ItemList<TodoItem>::kCapacity)
            return refusal(kind, false);
    }
    return std::nullopt;
}

std::optional<JobResult> Core::refuseOverArchiveLimit(const Job& job, StepRunner& runner)
{
    for (ListKind kind : {ListKind::Todo, ListKind::Schedule}) {
        const int added = recordsAdded(job, JobStep::Kind::Archive, kind);
        if (added <= 0)
            continue;
        RecordCount archived;
        const QString& path = archivePath(kind);
        const auto count = [&] {
            const FileStatus created = createArchive(path);
            return created.ok() ? (archived = countDoneRecords(path)).status : created;
        };
        if (!attempt(runner, count, Scope::Own, StepKind::Read).ok())
            return JobResult{JobResult::State::NotBegun};
        if (archived.records + added > ItemList<DoneTodoItem>::kCapacity)
            return refusal(kind, true);
    }
    return std::nullopt;
}

JobResult Core::execute(Job job, StepRunner& runner, DoneCommand* ran)
{
    // What earlier commands left to do comes first; while it cannot be done
    // (a list a colleague's program holds, say), no new command begins.
    if (!jobs_.empty() && finishJobs(runner).state != JobResult::State::Done)
        return {JobResult::State::NotBegun};

    // No list past its limit, counted on the file under its lock: another
    // copy may have filled it since this one last looked.
    std::vector<std::unique_ptr<WriterLock>> locks;
    FollowReport takenIn;
    std::optional<JobResult> refused = refuseOverLimit(job, runner, locks, takenIn);
    // Whatever comes of it, what was taken in is on display.
    const auto withTakenIn = [&](JobResult r) {
        r.merged = r.merged || takenIn.recordsChanged;
        r.keptBoth = r.keptBoth || takenIn.keptBoth;
        return r;
    };
    const auto notBegun = [&] { return withTakenIn(JobResult{JobResult::State::NotBegun}); };
    if (refused)
        return withTakenIn(*refused);

    // Every list edit of a job is counted against the lists as they are
    // before it: a job changes each list once at most.
    job.id = ++lastJobId_;
    for (JobStep& step : job.steps)
        noteBefore(step);
    if (ran)
        *ran = recordOf(job);
    jobs_.push_back(std::move(job));
    if (!attempt(
             runner, [&] { return writeJobFile(); }, Scope::Own, StepKind::Write)
             .ok()) {
        jobs_.pop_back();
        return notBegun();
    }

    // The lists in memory change just before the first list file is written:
    // a step before that given up (an archive or a memo that cannot be
    // written) leaves nothing changed, in memory or on disk.
    JobResult result = withTakenIn({});
    Job& current = jobs_.back();
    result.placed = placedBy(current);
    bool inMemory = false;
    for (JobStep& step : current.steps) {
        if (!inMemory && step.kind == JobStep::Kind::List) {
            applyInMemory(current);
            inMemory = true;
        }
        if (runStep(step, runner, result).ok())
            continue;
        if (!inMemory) {
            jobs_.pop_back();
            (void)attempt(
                runner, [&] { return writeJobFile(); }, Scope::Own, StepKind::Write);
            return notBegun();
        }
        result.state = JobResult::State::Pending;
        (void)writeJobFile();
        return result;
    }
    if (!inMemory)
        applyInMemory(current);
    jobs_.pop_back();
    (void)writeJobFile();
    return result;
}

JobResult Core::finishJobs(StepRunner& runner)
{
    JobResult result;
    for (Job& job : jobs_) {
        for (JobStep& step : job.steps) {
            if (step.done || runStep(step, runner, result).ok())
                continue;
            result.state = JobResult::State::Pending;
            break;
        }
        if (result.state == JobResult::State::Pending)
            break;
    }
    std::erase_if(jobs_, [](const Job& job) { return job.isDone(); });
    // What is done now is done for good; should this write fail, the next
    // start finds the steps made and passes over them.
    (void)writeJobFile();
    return result;
}

TrapResult Core::runStep(JobStep& step, StepRunner& runner, JobResult& result)
{
    TrapResult r;
    switch (step.kind) {
    case JobStep::Kind::List: {
        bool merged = false, keptBoth = false;
        r = attempt(
            runner, [&] { return writeOwnList(step.list, &merged, &keptBoth); }, Scope::Own, StepKind::Write);
        result.merged = result.merged || merged;
        result.keptBoth = result.keptBoth || keptBoth;
        // A successful write has marked every edit of that list done.
        return r;
    }
    case JobStep::Kind::Archive:
        r = attempt(
            runner,
            [&] { return step.edit.kind == ListEdit::Kind::Add ? appendArchive(step) : removeFromArchive(step); },
            Scope::Own, StepKind::Write);
        break;
    case JobStep::Kind::Settings:
        // The settings carry the memo counter and the window; a write given
        // up holds up nothing: the next one stores them.
        (void)attempt(
            runner, [&] { return writeSettingsFile(); }, Scope::Own, StepKind::Write);
        step.done = true;
        return TrapResult{FileStatus::success(), false};
    case JobStep::Kind::MemoWrite:
        r = attempt(
            runner, [&] { return writeFile(memoPath(settings_.ownDirectory(), step.memoNo), step.memoBytes); },
            Scope::Own, StepKind::Write);
        break;
    case JobStep::Kind::MemoRemove:
        // Given up, the memo file stays: a file no record names, never a
        // record without its file.
        (void)attempt(
            runner, [&] { return removeMemo(step.memoNo); }, Scope::Own, StepKind::Write);
        step.done = true;
        return TrapResult{FileStatus::success(), false};
    }
    if (r.ok())
        step.done = true;
    return r;
}

FileStatus Core::appendArchive(const JobStep& step)
{
    const QString& path = archivePath(step.list);
    // Only this program, one step at a time, writes its archives: grown since
    // the job was written down means appended already.
    if (std::max<qint64>(fileSize(path), 0) > step.sizeBefore)
        return FileStatus::success();
    return appendToFile(path, step.edit.after);
}

FileStatus Core::removeFromArchive(const JobStep& step)
{
    const QString& path = archivePath(step.list);
    const auto remove = [&](auto list) {
        const FileStatus read = loadDone(path, list);
        if (!read.ok())
            return read;
        if (!applyIfMissing(list, step.edit, step.held, 0))
            return FileStatus::success();
        return writeFile(path, serializeRecords(list));
    };
    return step.list == ListKind::Todo ? remove(ItemList<DoneTodoItem>()) : remove(ItemList<DoneScheduleItem>());
}

FileStatus Core::removeMemo(int memoNo)
{
    // A record another copy changed while this one deleted it is kept with its memo.
    if (isMemoNamed(memoNo))
        return FileStatus::success();
    FileStatus s = removeFile(memoPath(settings_.ownDirectory(), memoNo));
    // Already gone is as good as deleted: retrying could never help.
    if (s.error == FileError::FileNotFound)
        s = FileStatus::success();
    return s;
}
