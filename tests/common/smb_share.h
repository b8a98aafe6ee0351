#pragma once
// The real SMB share of tests/smb/smb_fixture.sh, when a test runs through
// it: PORUKA_SMB names the fixture's folder, whose file "env" names the ways
// to the one shared folder ("server": on this disk; "a", "b": through
// smbnetfs, two SMB sessions, as two computers; "gvfs": through gvfs). A test
// run with PORUKA_DATA_ON=a (or b, gvfs) keeps its data folders on the share
// that way; its program folders stay on this computer, as in an office.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

class SmbShare {
public:
    static const SmbShare& get()
    {
        static const SmbShare share;
        return share;
    }
    bool available() const { return !ways_.value(QStringLiteral("a")).isEmpty(); }
    // Why the share is not there, or a way of it missing (gvfs).
    QString whyNot(const QString& way = QStringLiteral("a")) const
    {
        if (way == QLatin1String("gvfs") && available() && !has(way))
            return reason(QStringLiteral("gvfs-skip"), QStringLiteral("gvfs did not mount the share"));
        return reason(QStringLiteral("skip"), QStringLiteral("the SMB fixture was not started (PORUKA_SMB is %1)")
                                                   .arg(root_.isEmpty() ? QStringLiteral("not set") : root_));
    }
    bool has(const QString& way) const { return !ways_.value(way).isEmpty(); }
    // The shared folder reached that way ("server", "a", "b", "gvfs").
    QString way(const QString& way) const { return ways_.value(way); }
    // A path reached one way, reached another way.
    QString through(const QString& path, const QString& to) const
    {
        for (auto it = ways_.begin(); it != ways_.end(); ++it)
            if (path.startsWith(it.value() + QLatin1Char('/')))
                return ways_.value(to) + path.mid(it.value().size());
        return path;
    }
    // The way this test's data folders are reached; empty: a local folder.
    static QString dataWay() { return QString::fromLocal8Bit(qgetenv("PORUKA_DATA_ON")); }
    // Where this test makes its data folders: the share, or "" for a local temporary folder.
    static QString dataPlace() { return dataWay().isEmpty() ? QString() : get().way(dataWay()); }

private:
    SmbShare() : root_(QString::fromLocal8Bit(qgetenv("PORUKA_SMB")))
    {
        QFile env(root_ + QStringLiteral("/env"));
        if (root_.isEmpty() || !env.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray& line : env.readAll().split('\n'))
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                ways_.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    QString reason(const QString& file, const QString& otherwise) const
    {
        QFile f(root_ + QLatin1Char('/') + file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : otherwise;
    }
    QString root_;
    QMap<QString, QString> ways_;
};

// A template for QTemporaryDir: where a test makes its data folders (a
// folder on the share, or "" for a local one).
inline QString dataFolderTemplate(const QString& place = SmbShare::dataPlace())
{
    return (place.isEmpty() ? QDir::tempPath() : place) + QStringLiteral("/poruka-test-XXXXXX");
}

// The exit status CTest counts as "skipped" (SKIP_RETURN_CODE).
inline constexpr int kSkippedExitCode = 77;

// For the test mains: a test asked to keep its data on the share when there
// is none ends at once, saying why; 0 otherwise.
inline int skipWithoutShare()
{
    const QString way = SmbShare::dataWay();
    if (way.isEmpty() || SmbShare::get().has(way))
        return 0;
    qInfo("SKIP: data on the SMB share through %s: %s", qPrintable(way), qPrintable(SmbShare::get().whyNot(way)));
    return kSkippedExitCode;
}
