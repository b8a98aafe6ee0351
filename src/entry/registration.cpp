#include "entry/registration.h"

#include "presentation/time_source.h"
#include "store/cp932.h"
#include "ui/ui.h"

namespace {

// What became of the command the form gave the core: its message, and what
// the main window is to bring up to date.
RegistrationOutcome outcomeOf(const JobResult& r, const EntryContext& ctx, ListKind from, ListKind to, QWidget* parent)
{
    const bool isNew = ctx.targetKind == TargetKind::New;
    EntryChanges changes;
    changes.merged = r.merged;
    changes.keptBoth = r.keptBoth;
    switch (r.state) {
    case JobResult::State::Gone:
        ctx.ui.message(parent, kItemGoneMessage, MsgButtons::Ok, MsgIcon::Exclamation);
        return {RegistrationResult::ItemGone, changes};
    case JobResult::State::Refused:
        if (!r.full) {
            ctx.ui.message(parent, kNoMemoNumberMessage, MsgButtons::Ok, MsgIcon::Exclamation);
            return {RegistrationResult::GivenUp, changes};
        }
        if (isNew) {
            ctx.ui.message(parent, r.full->list == ListKind::Todo ? kTodoFullMessage : kScheduleFullMessage,
                           MsgButtons::Ok);
            return {RegistrationResult::ListFull, changes};
        }
        ctx.ui.message(parent, r.full->list == ListKind::Todo ? kTodoTargetFullMessage : kScheduleTargetFullMessage,
                       MsgButtons::Ok);
        return {RegistrationResult::Refused, changes};
    case JobResult::State::NotBegun:
        return {RegistrationResult::GivenUp, changes};
    case JobResult::State::Pending:
    case JobResult::State::Done:
        break;
    }
    // A list write given up leaves the change in memory; the core writes it
    // with the next write of that list, at the latest at shutdown.
    for (ListKind k : {from, to})
        (k == ListKind::Todo ? changes.todos : changes.schedules) = true;
    changes.memoPanelStale = !isNew && from != to;
    changes.placed = r.placed;
    changes.armAlarm = true;
    return {RegistrationResult::Done, changes};
}

}   // namespace

RegistrationOutcome registerEntry(EntryContext& context, const EntryState& state, QWidget* messageParent)
{
    if (state.content.isEmpty()) {
        context.ui.beep();
        context.ui.message(messageParent, kEmptyContentMessage, MsgButtons::Ok);
        return {RegistrationResult::EmptyContent, {}};
    }
    // Refused before anything changes: such a character would be stored as '?'.
    // A memo left as loaded is passed over: the user did not type it, and in
    // place it is not written again.
    const auto unusable = [&]() -> QString {
        if (!cp932::canEncode(state.content))
            return QStringLiteral("内容");
        if (!cp932::canEncode(state.person))
            return QStringLiteral("やる人");
        if (!(state.memoAsLoaded && state.memo == *state.memoAsLoaded) && !cp932::canEncode(state.memo))
            return QStringLiteral("メモ");
        return {};
    }();
    if (!unusable.isEmpty()) {
        context.ui.beep();
        const QString text = kUnusableCharactersMessage + QStringLiteral("\n（") + unusable + QStringLiteral("）");
        context.ui.message(messageParent, text, MsgButtons::Ok, MsgIcon::Exclamation);
        return {RegistrationResult::UnusableCharacters, {}};
    }
    // One command of the core: a new item, or the item the form was opened
    // on changed in place or moved to the other list. Nothing changes when a
    // step before the list edits (a memo's file) is given up: the form then
    // stays open with everything typed.
    FileErrorHandler trap = context.trap();
    const ItemEntry entry = itemEntry(state);
    const QDate today = context.time.today();
    if (context.targetKind == TargetKind::New)
        return outcomeOf(context.core.addItem(entry, state.memo, today, trap), context, entry.list, entry.list,
                         messageParent);
    const ListKind from = context.targetKind == TargetKind::ChangeTodo ? ListKind::Todo : ListKind::Schedule;
    return outcomeOf(
        context.core.changeItem(from, context.row, context.itemAtOpen, entry, memoEdit(state), today, trap), context,
        from, entry.list, messageParent);
}
