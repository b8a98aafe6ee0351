#pragma once
// What every main-window test starts from, window or presenter alike: a
// program folder, an own data folder and colleague 1's (on the SMB share when
// the test runs through one), the files written in them, and the items they
// hold. The fixtures add what they drive: MainFormFixture a window,
// PresenterFixture a presenter.

#include "common/shares.h"
#include "common/temp_files.h"
#include "store/list_file.h"
#include "store/memo.h"
#include "store/settings_file.h"

#include <QDir>
#include <QTemporaryDir>

struct OfficeFolders {
    QTemporaryDir root;
    QTemporaryDir dataRoot;   // on the share when the test runs through it
    QString programDir;
    QString dataDir;   // ends with the separator
    QString colleagueDir;   // ends with the separator

    // dataPlace: where the data folders go (a folder on an SMB share; "" a local one).
    explicit OfficeFolders(const QString& dataPlace = Shares::dataPlace()) : dataRoot(dataFolderTemplate(dataPlace))
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        for (const char* d : {"data", "colleague"})
            QDir(dataRoot.path()).mkpath(QLatin1String(d));
        programDir = root.filePath(QStringLiteral("prog"));
        dataDir = dataRoot.filePath(QStringLiteral("data")) + QLatin1Char('/');
        colleagueDir = dataRoot.filePath(QStringLiteral("colleague")) + QLatin1Char('/');
    }

    QString settingsPath() const { return programDir + QStringLiteral("/poruka.ini"); }
    QString todoPath() const { return dataDir + kTodoFileName; }
    QString schedulePath() const { return dataDir + kScheduleFileName; }
    QString archivePath(ListKind kind) const
    {
        return programDir + QLatin1Char('/') + (kind == ListKind::Todo ? kDoneTodoFileName : kDoneScheduleFileName);
    }

    // Settings naming the own data folder, 山田's, and colleague 1, 鈴木.
    AppSettings officeSettings(long long memoCounter = 0) const
    {
        AppSettings s = newSettings(QStringLiteral("山田"), dataDir, {0, 1500, 1500, 6975, 9450});
        s.members[1] = {Field(QStringLiteral("鈴木")), Field(colleagueDir)};
        s.memoCounter = Field::number(memoCounter);
        return s;
    }
    void writeSettingsFile(long long memoCounter = 0) const { writeSettingsFile(officeSettings(memoCounter)); }
    void writeSettingsFile(const AppSettings& s) const { writeBytes(settingsPath(), serializeSettings(s)); }

    template <class T> static void writeList(const QString& path, const QList<T>& items)
    {
        ItemList<T> list;
        for (const T& i : items)
            list.append(i);
        writeBytes(path, serializeList(newListHeader(), list));
    }

    template <class T> void writeArchive(ListKind kind, const QList<T>& items) const
    {
        ItemList<T> list;
        for (const T& i : items)
            list.append(i);
        writeBytes(archivePath(kind), serializeRecords(list));
    }
};

inline TodoItem todo(const char* date, const char* time, const QString& content,
                     const QString& person = QStringLiteral("山田"), int memoNo = 0, int alarm = 0, bool secret = false)
{
    TodoItem t;
    t.entryDate = Field("2026/12/01");
    t.date = Field(date);
    t.time = Field(time);
    t.content = Field(content);
    t.person = Field(person);
    t.memoNo = Field::number(memoNo);
    t.rank = Field::number(9999);
    t.alarm = Field::number(alarm);
    t.secret = secret ? Field("SECRET") : Field();
    return t;
}

inline ScheduleItem schedule(const char* date, const char* time, const QString& content,
                             const QString& person = QStringLiteral("山田"), int memoNo = 0, int alarm = 0,
                             bool secret = false)
{
    ScheduleItem s;
    static_cast<OpenItem&>(s) = static_cast<const OpenItem&>(todo(date, time, content, person, memoNo, alarm, secret));
    return s;
}

template <class T> QStringList contents(const ItemList<T>& list)
{
    QStringList out;
    for (const T& item : list.items())
        out << item.content.text();
    return out;
}
