/*
 * Wraps each file step in a retry loop: runRepairing calls the step, and on failure react chooses
 * to retry, pass the failure on, or give up. That choice depends on the error kind, the handler's
 * variant, the scope and whether the step reads or writes. Missing paths are repaired through the
 * Repairs callbacks, and the choice is handed to an apply function before the step runs again.
 * Files in use and failed writes ask the user. readOrGiveUp adds its own retry dialog on top of
 * run for reads the trap would otherwise let pass.
 */
#include "presentation/file_error_handler.h"

#include "presentation/ui_seam.h"
#include "store/memo.h"

#include <QDir>

FileErrorHandler::FileErrorHandler(TrapVariant variant, Ui& ui, QWidget* parent, Repairs repairs)
    : variant_(variant), ui_(ui), parent_(parent), repairs_(std::move(repairs))
{
}

FileErrorHandler FileErrorHandler::forMemo(Ui& ui, QWidget* parent, int memoNo)
{
    Repairs repairs;
    // The lambda captures ui by reference, so the Ui must outlive the returned handler; parent and
    // memoNo are copied into it.
    repairs.memoMissing = [&ui, parent, memoNo](const FileStatus&) {
        ui.message(parent, memoMissingMessage(memoNo), MsgButtons::Ok, MsgIcon::Exclamation);
    };
    return FileErrorHandler(TrapVariant::Memo, ui, parent, std::move(repairs));
}

TrapResult FileErrorHandler::run(const std::function<FileStatus()>& step, Scope scope, StepKind kind)
{
    return runRepairing(step, scope, kind, repairs_.apply);
}

TrapResult FileErrorHandler::runRepairing(const std::function<FileStatus()>& step, Scope scope, StepKind kind,
                                          const ApplyRepair& apply)
{
    // Each Retry reruns the step from scratch, so every repair or user answer gets a fresh
    // attempt. Continue returns the failed status with gaveUp false, so the caller carries on past
    // it.
    for (;;) {
        TrapResult result{step(), false};
        if (result.ok())
            return result;
        switch (react(result.status, scope, kind, apply)) {
        case Next::Retry:
            continue;
        case Next::Continue:
            return result;
        case Next::GiveUp:
            result.gaveUp = true;
            return result;
        }
    }
}

bool FileErrorHandler::readOrGiveUp(const std::function<FileStatus()>& read, Scope scope)
{
    for (;;) {
        // A failure the trap passed over falls through to the dialog below; a trap give-up ends
        // the read without a second question.
        const TrapResult r = run(read, scope, StepKind::Read);
        if (r.ok())
            return true;
        if (r.gaveUp)
            return false;
        QString text = QStringLiteral("%1 を読み込めませんでした。").arg(QDir::toNativeSeparators(r.status.path));
        if (!r.status.detail().isEmpty())
            text += QStringLiteral("\n(%1)").arg(r.status.detail());
        // Any answer but Retry, closing the dialog included, gives the read up. Retry loops back
        // through run, so the trap's own repairs apply again.
        if (ui_.message(parent_, text, MsgButtons::RetryCancel, MsgIcon::Critical) != MsgAnswer::Retry)
            return false;
    }
}

FileErrorHandler::Next FileErrorHandler::react(const FileStatus& status, Scope scope, StepKind kind,
                                               const ApplyRepair& apply)
{
    switch (status.error) {
    case FileError::None:
        return Next::Continue;

    case FileError::FileNotFound:
    case FileError::PathNotFound: {
        if (variant_ == TrapVariant::Memo) {
            // Only a missing file is told; a missing folder is passed over silently. In neither
            // case is the memo step retried.
            if (status.error == FileError::FileNotFound && repairs_.memoMissing)
                repairs_.memoMissing(status);
            return Next::Continue;
        }
        // The Startup variant treats every missing path as the own folder, so it always offers the
        // own directory dialog. For example, Shared with Scope::Own gives OK/Cancel, while Startup
        // gives only OK.
        const bool own = scope == Scope::Own || variant_ == TrapVariant::Startup;
        // Outside start-up the own folder may be gone for good: let the user stop.
        const bool mayStop = own && variant_ != TrapVariant::Startup;
        const MsgAnswer a = ui_.message(parent_, kInvalidPathMessage, mayStop ? MsgButtons::OkCancel : MsgButtons::Ok);
        if (a == MsgAnswer::Cancel)
            return Next::GiveUp;
        // A cancelled dialog changed nothing, so retrying would only fail again.
        Repair chosen;
        if (own && repairs_.ownDirectory)
            chosen.own = repairs_.ownDirectory();
        else if (!own && repairs_.memberDirectories)
            chosen.members = repairs_.memberDirectories();
        // Having no callback for the chosen scope also ends here as a give-up.
        if (!chosen.own && chosen.members.empty())
            return Next::GiveUp;
        // With no apply function, nothing is applied and no failures are listed, yet the step is
        // still retried. The applied hook runs whether or not copying failed.
        const QStringList failed = apply ? apply(chosen) : QStringList();
        if (repairs_.applied)
            repairs_.applied();
        if (!failed.isEmpty())
            ui_.message(parent_, memosNotCopiedMessage(failed), MsgButtons::Ok, MsgIcon::Exclamation);
        return Next::Retry;
    }

    case FileError::PermissionDenied:
        if (variant_ == TrapVariant::Memo)
            return Next::Continue;
        // OK tries again once the other program is done; キャンセル stops waiting
        // for it, which gives the step up like any other failure the user ends.
        return ui_.message(parent_, variant_ == TrapVariant::Startup ? kInUseByPersonMessage : kInUseByUserMessage,
                           MsgButtons::OkCancel) == MsgAnswer::Cancel
            ? Next::GiveUp
            : Next::Retry;

    case FileError::Other:
        // Reads are passed over so that the caller, or readOrGiveUp, decides what to do; the Memo
        // variant never asks.
        if (kind == StepKind::Read || variant_ == TrapVariant::Memo)
            return Next::Continue;
        {
            // A write that failed for good must never pass in silence.
            QString text =
                QStringLiteral("ファイルに書き込めませんでした。\n%1").arg(QDir::toNativeSeparators(status.path));
            if (!status.detail().isEmpty())
                text += QStringLiteral("\n(%1)").arg(status.detail());
            text += QStringLiteral("\n再試行しますか？");
            return ui_.message(parent_, text, MsgButtons::RetryCancel, MsgIcon::Exclamation) == MsgAnswer::Retry
                ? Next::Retry
                : Next::GiveUp;
        }
    }
    // Reached only when status.error holds a value outside the cases above; such a status is
    // passed over.
    return Next::Continue;
}
