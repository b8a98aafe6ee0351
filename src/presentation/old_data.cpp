/*
 * Runs the old-data conversion, or finishes one a crash cut short, with a busy pointer shown
 * throughout. It then turns the ConversionOutcome into messages and a Conversion code. tell checks
 * the outcome in a fixed order: a missing list, vanished files, a record set aside, a damaged
 * record, then a plain failure. failureText builds the failure sentence shared by the plain and
 * damaged-record paths.
 */
#include "presentation/old_data.h"

#include "core/conversion.h"
#include "presentation/ui_seam.h"

#include <QDir>

namespace {

// Picks the sentence by the step that failed and puts the path in native form. It adds the detail
// in parentheses when there is one, and ends by saying whether the data was rolled back.
// Step::None shares the write wording.
QString failureText(const ConversionOutcome& o)
{
    using Step = ConversionOutcome::Step;
    QString what;
    switch (o.failedStep) {
    case Step::Read:
        what = QStringLiteral("%1 を読み込めませんでした。");
        break;
    case Step::Backup:
        what = QStringLiteral("控えのファイル %1 を書けませんでした。");
        break;
    case Step::Record:
    case Step::Write:
    case Step::None:
        what = QStringLiteral("%1 を書けませんでした。");
        break;
    case Step::RemovePassword:
        what = QStringLiteral("%1 を消せませんでした。");
        break;
    }
    QString text = what.arg(QDir::toNativeSeparators(o.failure.path));
    if (!o.failure.detail().isEmpty())
        text += QStringLiteral("\n(%1)").arg(o.failure.detail());
    if (o.rolledBack) {
        text += QStringLiteral("\nデータは変換前のままです。ぽるかを終了します。");
    } else {
        text += QStringLiteral("\n変換の途中のデータを元に戻せませんでした");
        // The path that could not be restored is named only when the outcome carries one.
        if (!o.rollbackFailure.path.isEmpty())
            text += QStringLiteral("（%1）").arg(QDir::toNativeSeparators(o.rollbackFailure.path));
        text += QStringLiteral(
            "。\n元のデータは控えのファイルにあります。次に起動した時に変換を続けます。ぽるかを終了します。");
    }
    return text;
}

Conversion tell(const ConversionOutcome& o, const QString& dataDir, Ui& ui, QWidget* parent)
{
    // dataDir is prepended as it is, so it must end with the separator. finishOldDataConversion
    // passes an empty one, which leaves only the bare file name.
    if (o.result == ConversionOutcome::Result::ListMissing) {
        const QString what = o.missing == QLatin1String("todo.dat") ? QStringLiteral("やることのデータファイル(")
                                                                    : QStringLiteral("予定のデータファイル(");
        ui.message(parent, what + dataDir + o.missing + QStringLiteral("）がありません"), MsgButtons::Ok, MsgIcon::None,
                   QStringLiteral("変換できません"));
        return Conversion::ListMissing;
    }
    // Each vanished file gets its own message, but none of them changes the result decided below.
    for (const QString& path : o.vanished) {
        const QString what = path.endsWith(QLatin1String("TODO.DAT")) ? QStringLiteral("やることのファイル(")
                                                                      : QStringLiteral("予定のファイル(");
        ui.message(parent, what + path + QStringLiteral(")が無いので変換しませんでした。"));
    }
    if (o.result == ConversionOutcome::Result::NotOurs) {
        ui.message(parent,
                   QStringLiteral("%1 は別のフォルダのぽるかが書いた変換の記録なので、使わずに %2 として残します。")
                       .arg(kConversionRecordName, o.setAside),
                   MsgButtons::Ok, MsgIcon::Exclamation);
        return Conversion::SetAside;
    }
    // A damaged record still ends in Failed or Done. The password notice is shown only on success,
    // after the main message.
    if (o.recordDamaged) {
        QString text =
            QStringLiteral("変換の途中で終了した記録 %1 を読み取れませんでした。\n").arg(kConversionRecordName);
        if (o.result == ConversionOutcome::Result::Failed)
            text += QStringLiteral("データファイルを調べて変換を続けましたが、") + failureText(o);
        else if (o.repaired > 0)
            text += QStringLiteral("データファイルを調べ、まだ変換されていなかった %1 個のファイルを変換しました。")
                        .arg(o.repaired);
        else
            text += QStringLiteral("データファイルを調べたところ、すべて変換済みでした。");
        ui.message(parent, text, MsgButtons::Ok,
                   o.result == ConversionOutcome::Result::Failed ? MsgIcon::Critical : MsgIcon::Exclamation);
        if (o.result == ConversionOutcome::Result::Failed)
            return Conversion::Failed;
        if (o.passwordRemoved)
            ui.message(parent, QStringLiteral("パスワードが消去されました。再設定して下さい。"));
        return Conversion::Done;
    }
    if (o.result == ConversionOutcome::Result::Failed) {
        ui.message(parent, failureText(o), MsgButtons::Ok, MsgIcon::Critical);
        return Conversion::Failed;
    }
    if (o.passwordRemoved)
        ui.message(parent, QStringLiteral("パスワードが消去されました。再設定して下さい。"));
    return Conversion::Done;
}

}   // namespace

Conversion convertOldData(const QString& dataDir, const QString& programDir, Ui& ui, QWidget* parent)
{
    // The busy pointer is held for the whole conversion and every message tell shows, and is
    // released on return.
    const BusyPointer busy(ui);
    return tell(runConversion(dataDir, programDir), dataDir, ui, parent);
}

Conversion finishOldDataConversion(const QString& programDir, const QString& dataDir, bool settingsOld, Ui& ui,
                                   QWidget* parent)
{
    const BusyPointer busy(ui);
    // The empty dataDir affects only the ListMissing wording in tell.
    return tell(finishConversion(programDir, dataDir, settingsOld), QString(), ui, parent);
}
