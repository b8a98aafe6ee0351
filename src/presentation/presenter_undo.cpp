// 元に戻す and やり直し of the session's commands, reopening an archived
// item, and the notes the status bar shows after a command.
#include "presentation/presenter.h"

#include "store/list_file.h"

#include "presentation/ui_seam.h"

namespace {

// What the status bar and the undo messages call a command, and the note after it.
struct CommandTexts {
    QString name;
    QString note;
    QString hint = {};   // after the item's name
};

CommandTexts textsOf(Command command)
{
    switch (command) {
    case Command::Register:
        return {QStringLiteral("登録"), QStringLiteral("登録しました")};
    case Command::Change:
        return {QStringLiteral("変更"), QStringLiteral("変更しました")};
    case Command::Delete:
        return {QStringLiteral("削除"), QStringLiteral("削除しました"), QStringLiteral("（元に戻す: Ctrl+Z）")};
    case Command::Complete:
        return {QStringLiteral("完了"), QStringLiteral("完了にしました"), QStringLiteral("（元に戻す: Ctrl+Z）")};
    case Command::Transcribe:
        return {QStringLiteral("転記"), QStringLiteral("転記しました")};
    case Command::Reopen:
        return {QStringLiteral("完了の取り消し"), QStringLiteral("完了を取り消して、元の一覧に戻しました")};
    case Command::None:
        break;
    }
    return {};
}

}   // namespace

QString doneNote(Command command, const QString& item)
{
    const CommandTexts t = textsOf(command);
    if (item.isEmpty())
        return t.note + t.hint;
    // A long content is cut: the note is one line of the status bar.
    constexpr int kShown = 24;
    const QString shown = item.size() > kShown ? item.left(kShown - 1) + QChar(0x2026) : item;
    return QStringLiteral("%1：%2%3").arg(t.note, shown, t.hint);
}
QString commandName(Command command) { return textsOf(command).name; }

Redisplay Presenter::undo()
{
    FileErrorHandler handler = trap(TrapVariant::Shared);
    return takeBack(core_.undo(handler), true);
}

Redisplay Presenter::redo()
{
    FileErrorHandler handler = trap(TrapVariant::Shared);
    return takeBack(core_.redo(handler), false);
}

Redisplay Presenter::takeBack(Core::UndoResult result, bool undo)
{
    noteHistory();
    Redisplay d;
    // Another copy's changes found by the check are on display either way.
    if (result.takenIn.changed) {
        d.rows = Redisplay::Rows::Refill;
        d.headings = Redisplay::Headings::Counts;
        d.alarm = true;
    }
    if (result.takenIn.recordsChanged)
        d.status = takenInNote(result.takenIn.keptBoth);
    switch (result.state) {
    case Core::TakeBack::Nothing:
        d.status = undo ? QStringLiteral("元に戻せる操作はありません") : QStringLiteral("やり直せる操作はありません");
        return d;
    case Core::TakeBack::Changed:
        tell(QStringLiteral("「%1」で変わった項目が、その後に変更されています。\n%2")
                 .arg(commandName(result.command),
                      undo ? QStringLiteral("元に戻せませんでした。") : QStringLiteral("やり直せませんでした。")));
        return d;
    case Core::TakeBack::GivenUp:
        return d;
    case Core::TakeBack::Ran:
        break;
    }
    if (result.job.full)
        tellFull(*result.job.full,
                 undo ? QStringLiteral("元に戻せませんでした。") : QStringLiteral("やり直せませんでした。"));
    if (!result.job.begun())
        return d;
    d.status = (undo ? QStringLiteral("「%1」を元に戻しました（やり直し: Ctrl+Shift+Z）")
                     : QStringLiteral("「%1」をやり直しました"))
                   .arg(commandName(result.command));
    if (result.job.merged || result.takenIn.recordsChanged)
        d.status += takenInNote(result.job.keptBoth || result.takenIn.keptBoth);
    // An archive that grew is read again for 完了表示; given up, the view
    // shows what it had.
    if (view_ == View::Completed)
        (void)loadArchives();
    d.rows = Redisplay::Rows::Refill;
    d.headings = Redisplay::Headings::Deselect;
    forgetMemo();
    d.alarm = true;
    // An item back in an own list goes to its place there, chosen.
    place(result.job.placed, true, d);
    return d;
}

Redisplay Presenter::reopen(int row)
{
    if (view_ != View::Completed)
        return {};
    const ListChoice list = selectedList_;
    if (list == ListChoice::None || row < 1) {
        tell(QStringLiteral("元の一覧に戻したい項目を選択して下さい。"));
        return {};
    }
    if (!holdsItem(list, row)) {
        tell(QStringLiteral("元の一覧に戻すデータがありません。"));
        return {};
    }
    const ListKind kind = list == ListChoice::Todo ? ListKind::Todo : ListKind::Schedule;
    const QString content = itemTexts(list, row).content;
    FileErrorHandler handler = trap(TrapVariant::Shared);
    Redisplay d;
    d.headings = Redisplay::Headings::Deselect;
    const JobResult result = core_.reopen(kind, row, handler);
    tellRefused(result, Command::Reopen);
    if (shown(result, Command::Reopen, content, d).begun()) {
        d.rows = Redisplay::Rows::Refill;
        forgetMemo();
        d.alarm = true;
        place(result.placed, true, d);
    }
    return d;
}
