#pragma once
// Memo files: "~" + seven-digit number + ".txt" in the owner's data directory,
// the text with CR LF line ends followed by one CR LF.

#include "store/file_access.h"

#include <QSet>

struct AppSettings;

QString memoFileName(int memoNo);
// What the memo panel says of a memo whose file is gone:
// "メモファイル『~0000012.TXT』が見つかりません".
QString memoMissingMessage(int memoNo);
QString memoPath(const QString& directory, int memoNo);

// The memo text ("\n" line breaks) from a file's bytes, and back.
QString memoTextFromBytes(const QByteArray& bytes);
QByteArray memoBytesFromText(const QString& text);

struct [[nodiscard]] MemoRead {
    FileStatus status;
    QString text;
    bool cut = false;   // readMemoStart: the file holds more than was read
    Fingerprint fingerprint;   // of the version read
};
MemoRead readMemo(const QString& path);
// What a memo panel shows of a memo: at most the first kMemoShownBytes of its
// file, followed by a note when there is more, and a line longer than
// kMemoShownLine characters shown in pieces of that length (a text box lays
// out one line of tens of thousands of characters without a space slowly,
// and wraps it at its width all the same). So a memo of megabytes on one
// line, or of anything at all, keeps the window responsive.
inline constexpr qint64 kMemoShownBytes = 64 * 1024;
inline constexpr qsizetype kMemoShownLine = 1024;
MemoRead readMemoStart(const QString& path);
inline const QString kMemoCutNote =
    QStringLiteral("\n\n……（メモが長いので、最初の部分だけを表示しています。全体はメモファイルにあります。）");
// What the entry form takes of a memo to edit: the whole text when the file
// holds at most kMemoShownBytes and no line longer than kMemoEditableLine
// characters (a text box edits that at once). A longer memo comes as the
// memo panel shows it, with a note, and `cut` set: the form shows it without
// letting it be changed, and the file is left as it is.
inline constexpr qsizetype kMemoEditableLine = 4096;
MemoRead readMemoToEdit(const QString& path);
inline const QString kMemoNotEditableNote =
    QStringLiteral("\n\n……（メモが長いので、最初の部分だけを表示しています。ここではメモを変更できません。"
                   "メモはメイン画面の「メモ編集」で編集して下さい。）");
FileStatus writeMemo(const QString& path, const QString& text);

// Steps the memo counter in memory and returns the new number, whose memo file
// it creates, empty, to claim it. A number whose file already exists in the
// directory is passed over, so a counter that went back (an old settings file)
// or another copy of the program on the same folder never makes two items share
// a memo. On a file system that tells letter case apart, a memo file named in
// other letters ("~0000012.TXT", copied from elsewhere) is not seen by the
// claim: `takenInOtherCase` names those numbers (memoNumbersInOtherCase gives
// them from a listing of the folder). 0 only when all seven-digit numbers are
// taken.
int allocateMemoNo(AppSettings& settings, const QString& ownDirectory, const QSet<int>& takenInOtherCase = {});
// The numbers of the memo files among a folder's entries whose names differ
// from the program's own only in letter case.
QSet<int> memoNumbersInOtherCase(const QList<QByteArray>& entries);
// Gives back a number claimed for a memo that was never written (its file is
// still empty); the counter does not go back.
void releaseMemoNo(const QString& ownDirectory, int memoNo);
