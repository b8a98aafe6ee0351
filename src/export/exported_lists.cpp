/*
 * Gathers what an export reads: the memo texts named by the items of two lists, and the own lists
 * found through the settings file. It also turns a failed FileStatus into the message an export
 * returns, and writes an export's bytes to a file. readOwnLists checks the settings in a fixed
 * order and stops at the first problem it meets.
 */
#include "export/exported_lists.h"

#include "core/conversion.h"
#include "store/list_file.h"
#include "store/memo.h"
#include "store/settings_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

template <class T> void addMemos(const QString& directory, const ItemList<T>& list, QHash<int, QString>& memos)
{
    for (const T& item : list.items()) {
        const int memoNo = memoNumber(item.memoNo);
        // Memo number 0 means the item has none; a number already in `memos`, from this list or
        // the other, is not read again.
        if (memoNo == 0 || memos.contains(memoNo))
            continue;
        const MemoRead memo = readMemo(resolvePath(directory, memoFileName(memoNo)));
        // A memo that cannot be read is left out instead of failing the export.
        if (memo.status.ok())
            memos.insert(memoNo, memo.text);
    }
}

}   // namespace

QHash<int, QString> readMemos(const QString& directory, const ItemList<TodoItem>& todos,
                              const ItemList<ScheduleItem>& schedules)
{
    QHash<int, QString> memos;
    // To-dos are read first, so a schedule item naming the same memo number reuses the text
    // already read.
    addMemos(directory, todos, memos);
    addMemos(directory, schedules, memos);
    return memos;
}

QString fileFailureText(const FileStatus& status)
{
    QString why;
    // The three common failures get a fixed reason; any other uses the status's own detail, or a
    // general reason when that detail is empty.
    switch (status.error) {
    case FileError::FileNotFound:
        why = QStringLiteral("ファイルがありません");
        break;
    case FileError::PathNotFound:
        why = QStringLiteral("フォルダがありません");
        break;
    case FileError::PermissionDenied:
        why = QStringLiteral("他のプログラムが使用中か、アクセスする権限がありません");
        break;
    case FileError::Other:
    case FileError::None:
        why = status.detail();
        if (why.isEmpty())
            why = QStringLiteral("読み書きできません");
        break;
    }
    // Example: a missing file at path P gives "P: ファイルがありません", with P in native separators.
    return QDir::toNativeSeparators(status.path) + QStringLiteral(": ") + why;
}

OwnListsRead readOwnLists(const QString& programDir)
{
    OwnListsRead out;
    const QString settingsPath = programFile(programDir, kSettingsFileName);
    // Each check returns at its first failure, in this order: no settings file, settings
    // unreadable, settings not understood, data still to convert, then each list.
    if (!fileExists(settingsPath)) {
        out.error = QStringLiteral(
                        "設定ファイル（%1）がありません。先にぽるかを起動して、名前とデータのフォルダを決めて下さい。")
                        .arg(QDir::toNativeSeparators(settingsPath));
        return out;
    }
    const SettingsRead settings = readSettings(settingsPath);
    if (!settings.status.ok()) {
        out.error = fileFailureText(settings.status);
        return out;
    }
    if (!settingsUnderstood(settings)) {
        out.error = QStringLiteral("設定ファイル（%1）を読み取れません。ぽるかを起動して直して下さい。")
                        .arg(QDir::toNativeSeparators(settingsPath));
        return out;
    }
    // Data of the previous version, or a conversion cut short: the dates are
    // not yet what they will be. The program converts them at its start.
    if (bannerMajorVersion(settings.settings.banner) == 1 ||
        fileExists(programFile(programDir, kConversionRecordName))) {
        out.error = QStringLiteral("前のバージョンのデータです。先にぽるかを起動して、データを変換して下さい。");
        return out;
    }
    // The data folder ends with a separator, so file names can be appended to it.
    const QString directory = withTrailingSeparator(settings.settings.ownDirectory());
    ItemStore store;
    for (const ListKind kind : {ListKind::Todo, ListKind::Schedule}) {
        const FileStatus read = loadOwnList(directory, kind, store);
        // A list not made yet is an empty list.
        if (!read.ok() && !(read.error == FileError::FileNotFound && QFileInfo(directory).isDir())) {
            out.error = fileFailureText(read);
            return out;
        }
    }
    // The lists are moved out of the store; the owner and folder come from the settings.
    out.lists.todos = std::move(store.todos);
    out.lists.schedules = std::move(store.schedules);
    out.lists.owner = settings.settings.ownName();
    out.lists.directory = directory;
    return out;
}

QString writeExport(const QString& path, const std::function<bool(const PutPiece& put)>& produce)
{
    // A relative path is made absolute from the present folder before writing; an empty result
    // means the write succeeded.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const FileStatus written = writeFileInPieces(absolute, produce);
    return written.ok() ? QString() : fileFailureText(written);
}
