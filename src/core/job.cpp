/*
 * Turns the list of unfinished jobs into the job file's bytes and back. encodeJobs first writes
 * the owner and each job's steps into a body, then wraps that body with the magic, the format
 * version and the body's hash. decodeJobs checks those three before it reads the body, so a
 * damaged or foreign file gives no value instead of a partial job list.
 */
#include "core/job.h"

#include <QDataStream>
#include <QIODevice>

namespace {

// "PRKJ", then the format version: 2 names the owner, 1 did not.
constexpr quint32 kMagic = 0x50524B4A;
constexpr quint16 kVersion = 2;

}   // namespace

QByteArray encodeJobs(const JobOwner& owner, const std::vector<Job>& jobs)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << owner.programDir << quint32(jobs.size());
        for (const Job& job : jobs) {
            out << job.id << quint32(job.steps.size());
            for (const JobStep& s : job.steps)
                out << quint8(s.kind) << quint8(s.list) << quint8(s.edit.kind) << s.edit.before << s.edit.after
                    << qint32(s.held) << qint32(s.heldAfter) << qint64(s.sizeBefore) << qint32(s.memoNo) << s.memoBytes
                    << s.done;
        }
    }
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // The hash covers only the body, so any changed byte in it is rejected before a count inside
    // it is believed.
    out << kMagic << kVersion << body << bytesHash(body);
    return file;
}

std::optional<JobFile> decodeJobs(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    QByteArray body;
    quint64 hash = 0;
    in >> magic >> version >> body >> hash;
    if (in.status() != QDataStream::Ok || magic != kMagic || (version != 1 && version != kVersion) ||
        bytesHash(body) != hash)
        return std::nullopt;

    QDataStream b(body);
    b.setVersion(QDataStream::Qt_6_4);
    JobFile file;
    if (version >= 2)
        b >> file.owner.programDir;
    quint32 jobCount = 0;
    b >> jobCount;
    std::vector<Job>& jobs = file.jobs;
    // Both loops stop as soon as the stream fails, so a large count in a short body ends early.
    // The status check after the loops then rejects the file.
    for (quint32 j = 0; j < jobCount && b.status() == QDataStream::Ok; ++j) {
        Job job;
        quint32 stepCount = 0;
        b >> job.id >> stepCount;
        for (quint32 k = 0; k < stepCount && b.status() == QDataStream::Ok; ++k) {
            JobStep s;
            quint8 kind = 0, list = 0, edit = 0;
            qint32 held = 0, heldAfter = 0, memoNo = 0;
            qint64 sizeBefore = 0;
            b >> kind >> list >> edit >> s.edit.before >> s.edit.after >> held >> heldAfter >> sizeBefore >> memoNo >>
                s.memoBytes >> s.done;
            // An enum byte beyond the last known value rejects the whole file instead of being
            // cast into a kind that does not exist.
            if (kind > quint8(JobStep::Kind::MemoRemove) || list > quint8(ListKind::Schedule) ||
                edit > quint8(ListEdit::Kind::Replace))
                return std::nullopt;
            s.kind = JobStep::Kind(kind);
            s.list = ListKind(list);
            s.edit.kind = ListEdit::Kind(edit);
            s.held = held;
            s.heldAfter = heldAfter;
            s.sizeBefore = sizeBefore;
            s.memoNo = memoNo;
            job.steps.push_back(std::move(s));
        }
        jobs.push_back(std::move(job));
    }
    // Leftover bytes after the last job also reject the file, so the counts must account for the
    // body exactly.
    if (b.status() != QDataStream::Ok || !b.atEnd())
        return std::nullopt;
    return file;
}
