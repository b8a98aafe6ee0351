/*
 * Builds Jobs, each an ordered list of steps for one command. Every list edit comes right after a
 * settings step. A memo is written before the edit that refers to it and removed after the edit
 * that drops it. Adding a move's target, or a completion's archive entry, comes before the source
 * removal; removals from the archive come last. If the steps are carried out in order, stopping
 * between them leaves the record in two places rather than in none.
 */
#include "core/commands.h"

namespace commands {

namespace {

void writeMemo(Job& job, const MemoFile& memo)
{
    // Memo number 0 means no memo, so nothing is written or claimed.
    if (memo.number == 0)
        return;
    job.steps.push_back(JobStep::memo(JobStep::Kind::MemoWrite, memo.number, memo.bytes));
    if (memo.claimed)
        job.claimed.push_back(memo.number);
}

void removeMemo(Job& job, int memoNo)
{
    // The same convention applies: 0 removes nothing.
    if (memoNo != 0)
        job.steps.push_back(JobStep::memo(JobStep::Kind::MemoRemove, memoNo));
}

// The row defaults to 0 for adds, which name no row.
JobStep archiveStep(ListKind list, ListEdit edit, int row = 0)
{
    JobStep s;
    s.kind = JobStep::Kind::Archive;
    s.list = list;
    s.edit = std::move(edit);
    s.row = row;
    return s;
}

}   // namespace

Job add(ListKind list, const QByteArray& record, const MemoFile& memo)
{
    Job job;
    job.command = Command::Register;
    writeMemo(job, memo);
    job.steps.push_back(JobStep::settings());
    job.steps.push_back(JobStep::listEdit(list, {ListEdit::Kind::Add, {}, record}, 0));
    return job;
}

Job change(ListKind list, int row, const QByteArray& before, const QByteArray& after, const MemoFile& memo,
           int removeMemo)
{
    Job job;
    job.command = Command::Change;
    writeMemo(job, memo);
    job.steps.push_back(JobStep::settings());
    // Replace carries both the old and the new bytes, and the row locates the record.
    job.steps.push_back(JobStep::listEdit(list, {ListEdit::Kind::Replace, before, after}, 0, 0, row));
    // The call is qualified because the parameter removeMemo hides the helper of the same name.
    commands::removeMemo(job, removeMemo);
    return job;
}

Job move(ListKind from, int row, const QByteArray& before, ListKind to, const QByteArray& after, const MemoFile& memo,
         int removeMemo)
{
    Job job;
    job.command = Command::Change;
    writeMemo(job, memo);
    job.steps.push_back(JobStep::settings());
    // Each of the two list edits gets its own settings step, and the target gains the record
    // before the source loses it.
    job.steps.push_back(JobStep::listEdit(to, {ListEdit::Kind::Add, {}, after}, 0));
    job.steps.push_back(JobStep::settings());
    job.steps.push_back(JobStep::listEdit(from, {ListEdit::Kind::Remove, before, {}}, 0, 0, row));
    commands::removeMemo(job, removeMemo);
    return job;
}

Job complete(ListKind list, int row, const QByteArray& record, const QByteArray& archived)
{
    Job job;
    job.command = Command::Complete;
    // The archived form is added before the record leaves the list.
    job.steps.push_back(archiveStep(list, {ListEdit::Kind::Add, {}, archived}));
    job.steps.push_back(JobStep::settings());
    job.steps.push_back(JobStep::listEdit(list, {ListEdit::Kind::Remove, record, {}}, 0, 0, row));
    return job;
}

Job remove(ListKind list, int row, const QByteArray& record, int memoNo)
{
    Job job;
    job.command = Command::Delete;
    job.steps.push_back(JobStep::settings());
    job.steps.push_back(JobStep::listEdit(list, {ListEdit::Kind::Remove, record, {}}, 0, 0, row));
    removeMemo(job, memoNo);
    return job;
}

Job removeArchived(ListKind list, int row, const QByteArray& record, int memoNo)
{
    Job job;
    job.command = Command::Delete;
    // Only the archive changes here, so this job has no settings step.
    job.steps.push_back(archiveStep(list, {ListEdit::Kind::Remove, record, {}}, row));
    removeMemo(job, memoNo);
    return job;
}

Job reopen(ListKind list, int row, const QByteArray& archived, const QByteArray& open)
{
    Job job;
    job.command = Command::Reopen;
    job.steps.push_back(JobStep::settings());
    job.steps.push_back(JobStep::listEdit(list, {ListEdit::Kind::Add, {}, open}, 0));
    // The record is back in the list before its archived copy is removed, in the reverse order of
    // complete.
    job.steps.push_back(archiveStep(list, {ListEdit::Kind::Remove, archived, {}}, row));
    return job;
}

}   // namespace commands
