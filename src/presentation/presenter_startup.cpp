// Start-up: the settings file, the first start, the own lists.
#include "presentation/presenter.h"

#include "core/conversion.h"
#include "core/password.h"
#include "presentation/old_data.h"
#include "presentation/time_source.h"
#include "presentation/ui_seam.h"
#include "store/list_file.h"

#include <QDir>
#include <QFileInfo>

bool Presenter::loadOwnListAtStartup(ListKind kind)
{
    FileErrorHandler handler = trap(TrapVariant::Startup);
    if (handler.run([&] { return core_.createOwnList(kind); }, Scope::Own, StepKind::Write).gaveUp)
        return false;
    // Carrying on with an empty list would overwrite the file at the next save.
    BusyPointer busy(ui_);
    if (!handler.readOrGiveUp([&] { return core_.loadOwnList(kind); }, Scope::Own))
        return false;
    const ItemStore& store = core_.store();
    const bool overflow =
        kind == ListKind::Todo ? !store.todos.overflow.isEmpty() : !store.schedules.overflow.isEmpty();
    if (kind == ListKind::Todo ? store.todos.noLineEnds : store.schedules.noLineEnds)
        tellNoLineEnds(resolvePath(core_.settings().ownDirectory(), listFileName(kind)));
    if (overflow)
        ui_.message(window_,
                    QStringLiteral("%1が30000件を越えています。\n最初の30000件だけを表示します。"
                                   "残りのデータはそのまま保存されます。")
                        .arg(kind == ListKind::Todo ? QStringLiteral("やること") : QStringLiteral("予定")),
                    MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

void Presenter::tellNoLineEnds(const QString& path)
{
    ui_.message(
        window_,
        QStringLiteral("%1 には、ぽるかが項目として読み取れない形のデータがあります（行の区切りが見つかりません）。\n"
                       "ファイルの内容は消さずにそのまま残します。")
            .arg(QDir::toNativeSeparators(path)),
        MsgButtons::Ok, MsgIcon::Exclamation);
}

bool Presenter::recoverSettings(FileErrorHandler& handler, const SettingsRead& read)
{
    const QString& settingsPath = core_.settingsPath();
    const QString backup =
        settingsPath + QStringLiteral(".damaged-") + time_.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    ui_.message(window_,
                QStringLiteral("設定ファイル（%1）の内容を読み取れませんでした。\n"
                               "自分の名前とデータを格納するディレクトリを、もう一度指定して下さい。\n"
                               "元のファイルは %2 として残します。")
                    .arg(QDir::toNativeSeparators(settingsPath), QFileInfo(backup).fileName()),
                MsgButtons::Ok, MsgIcon::Exclamation);
    core_.setSettings(salvageSettings(read));
    // Cancelled: nothing is written, the damaged file stays as it is.
    if (!askOwnSettings())
        return false;
    if (handler.run([&] { return copyFile(settingsPath, backup); }, Scope::Own, StepKind::Write).gaveUp)
        return false;
    return !handler.run([&] { return core_.writeSettingsFile(); }, Scope::Own, StepKind::Write).gaveUp;
}

bool Presenter::convertOldVersion(const QString& dataDirectory)
{
    for (;;) {
        if (!forms_.convertOldData())
            return false;
        switch (convertOldData(withTrailingSeparator(dataDirectory), core_.programDir(), ui_, window_)) {
        case Conversion::Done:
            return true;
        case Conversion::Failed:
            return false;
        case Conversion::ListMissing:
        case Conversion::SetAside:
            break;   // the choice again
        }
    }
}

void Presenter::tellJobsAside(const Core::JobsAside& aside, const std::vector<Core::HalfDone>& finished)
{
    QString text;
    if (aside.foreign) {
        text = QStringLiteral("前回の終了時に途中だった操作の記録は、別のフォルダのぽるかが書いたものでした。\n"
                              "使わずに %1 として残します。")
                   .arg(aside.name);
    } else {
        text = QStringLiteral("前回の終了時に途中だった操作の記録を読み取れませんでした。\n記録は %1 として残します。")
                   .arg(aside.name);
        if (finished.empty())
            text += QStringLiteral("\nデータファイルには、途中で終わった操作は見つかりませんでした。");
        else
            text += QStringLiteral("\nデータファイルを調べ、途中で終わっていた次の操作を済ませました。");
        for (const Core::HalfDone& h : finished)
            text += QStringLiteral("\n・「%1」の%2").arg(h.content, commandName(h.command));
    }
    ui_.message(window_, text, MsgButtons::Ok, MsgIcon::Exclamation);
}

bool Presenter::askPassword(FileErrorHandler& handler)
{
    PasswordRead stored;
    if (!handler.readOrGiveUp([&] { return (stored = readPasswordFile(core_.passwordPath())).status; }, Scope::Own))
        return false;
    return forms_.password(stored.line);
}

Presenter::Start Presenter::start()
{
    core_.resolvePaths();
    const QString& settingsPath = core_.settingsPath();

    FileErrorHandler handler = trap(TrapVariant::Startup);
    const bool firstRun = !fileExists(settingsPath);
    bool converted = false;
    if (!firstRun && conversionUnfinished(core_.programDir())) {
        // A conversion the user agreed to, cut short by a crash: finished
        // first. The settings say where the lists are, and, while they are
        // still the previous version's, that the conversion was not done.
        const SettingsRead found = readSettings(settingsPath);
        const bool settingsOld = !found.status.ok() || bannerMajorVersion(found.settings.banner) == 1;
        switch (finishOldDataConversion(core_.programDir(), found.settings.ownDirectory(), settingsOld, ui_, window_)) {
        case Conversion::Done:
            converted = true;
            break;
        case Conversion::SetAside:
            break;
        case Conversion::Failed:
        case Conversion::ListMissing:
            return Start::End;
        }
    }
    if (!firstRun && !converted) {
        // The first reading tells which major version wrote the data.
        SettingsRead first;
        if (!handler.readOrGiveUp([&] { return (first = readSettings(settingsPath)).status; }, Scope::Own))
            return Start::End;
        if (bannerMajorVersion(first.settings.banner) == 1) {
            if (!convertOldVersion(first.settings.ownDirectory()))
                return Start::End;
            converted = true;
        }
    }
    if (fileExists(core_.passwordPath()) && !askPassword(handler))
        return Start::End;

    if (firstRun) {
        core_.setSettings(newSettings(QString(), QString(), core_.placement()));
        // Cancelled: there is no data folder yet, so nothing may be written.
        if (!askOwnSettings())
            return Start::End;
        (void)handler.run([&] { return core_.writeSettingsFile(); }, Scope::Own, StepKind::Write);
    } else {
        // Empty settings would lose the data folder and the members at the next save.
        SettingsRead read;
        if (!handler.readOrGiveUp(
                [&] {
                    read = readSettings(settingsPath);
                    return read.status;
                },
                Scope::Own))
            return Start::End;
        if (settingsUnderstood(read)) {
            core_.setSettings(read.settings);
        } else if (!recoverSettings(handler, read)) {
            return Start::End;
        }
        AppSettings& settings = core_.settings();
        addMissingSeparators(settings);
        settings.banner = Field::fromBytes(currentBanner());
        // Converted data are this version's now, and the settings say so at
        // once: a second start must not convert them again. Only then is
        // the conversion's record done with.
        if (converted) {
            if (handler.run([&] { return writeSettings(settingsPath, settings); }, Scope::Own, StepKind::Write).gaveUp)
                return Start::End;
            (void)handler.run([&] { return closeConversion(core_.programDir()); }, Scope::Own, StepKind::Write);
        }
    }

    // What writes cut short by a crash left behind, and what commands a crash
    // (or a step given up) left half done: finished before anything else.
    core_.removeLeftovers();
    Core::JobsAside aside;
    if (!handler.readOrGiveUp([&] { return core_.readJobs(&aside); }, Scope::Own))
        return Start::End;

    if (!loadOwnListAtStartup(ListKind::Todo) || !loadOwnListAtStartup(ListKind::Schedule))
        return Start::End;
    if (core_.hasPendingJobs()) {
        core_.redoJobsInMemory();
        (void)core_.finishJobs(handler);
    }
    if (!aside.name.isEmpty())
        tellJobsAside(aside, aside.foreign ? std::vector<Core::HalfDone>{} : core_.finishHalfDone(handler));
    setView(View::Own);
    shownMember_ = 0;
    return Start::Run;
}
