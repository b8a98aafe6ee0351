#pragma once
// The shared folders of tests/fixtures/shares.sh, when a test runs with them:
// PORUKA_SHARES names the fixture's folder, whose file "env" names the ways
// to each ("server", "a", "b", "gvfs": one SMB share on this disk, through
// two smbnetfs sessions as two computers reach it, and through gvfs;
// "bind-source", "bind": a local folder and a bindfs mount of it; "ext4": a
// fresh ext4 volume). A test run with PORUKA_DATA_ON=<way> keeps its data
// folders there; its program folders stay on this computer, as in an office.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

class Shares {
public:
    static const Shares& get()
    {
        static const Shares shares;
        return shares;
    }
    bool has(const QString& way) const { return !ways_.value(way).isEmpty(); }
    // Why a way is not there.
    QString whyNot(const QString& way) const
    {
        const QString general = reason(QStringLiteral("skip"),
                                       QStringLiteral("the shares were not started (PORUKA_SHARES is %1)")
                                           .arg(root_.isEmpty() ? QStringLiteral("not set") : root_));
        if (ways_.isEmpty())
            return general;
        const QString file = way == QLatin1String("bind-source") ? QStringLiteral("bind") : way;
        return reason(file + QStringLiteral("-skip"), way + QStringLiteral(" is not there"));
    }
    // The folder reached that way.
    QString way(const QString& way) const { return ways_.value(way); }
    // A path reached one way, reached another way.
    QString through(const QString& path, const QString& to) const
    {
        for (auto it = ways_.begin(); it != ways_.end(); ++it)
            if (path.startsWith(it.value() + QLatin1Char('/')))
                return ways_.value(to) + path.mid(it.value().size());
        return path;
    }
    // The way a second copy of the program reaches what a first reaches
    // `way`: another SMB session, the bindfs mount of the folder, or the
    // same way where there is no second one.
    static QString otherWay(const QString& way)
    {
        if (way == QLatin1String("a") || way == QLatin1String("gvfs"))
            return QStringLiteral("b");
        if (way == QLatin1String("b"))
            return QStringLiteral("a");
        if (way == QLatin1String("bind-source"))
            return QStringLiteral("bind");
        return way;
    }
    // The way this test's data folders are reached; empty: a local folder.
    static QString dataWay() { return QString::fromLocal8Bit(qgetenv("PORUKA_DATA_ON")); }
    // Where this test makes its data folders: a shared folder, or "" for a local one.
    static QString dataPlace() { return dataWay().isEmpty() ? QString() : get().way(dataWay()); }
    // A data path of this test, as a second copy reaches it.
    static QString forSecondCopy(const QString& path)
    {
        return dataWay().isEmpty() ? path : get().through(path, otherWay(dataWay()));
    }

private:
    Shares() : root_(QString::fromLocal8Bit(qgetenv("PORUKA_SHARES")))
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
// shared folder, or "" for a local one).
inline QString dataFolderTemplate(const QString& place = Shares::dataPlace())
{
    return (place.isEmpty() ? QDir::tempPath() : place) + QStringLiteral("/poruka-test-XXXXXX");
}

// The exit status CTest counts as "skipped" (SKIP_RETURN_CODE).
inline constexpr int kSkippedExitCode = 77;

// For the test mains: a test asked to keep its data on a shared folder that
// is not there ends at once, saying why; 0 otherwise.
inline int skipWithoutShare()
{
    const QString way = Shares::dataWay();
    if (way.isEmpty() || Shares::get().has(way))
        return 0;
    qInfo("SKIP: data folders on %s: %s", qPrintable(way), qPrintable(Shares::get().whyNot(way)));
    return kSkippedExitCode;
}
