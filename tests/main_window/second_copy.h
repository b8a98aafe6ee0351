#pragma once
// A second copy of the program: copy_driver in a process of its own,
// driven line by line with the commands of copy_commands.h.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

class SecondCopy {
public:
    // stopAt: the durable file call at which the copy stops (says "stopped"
    // and waits to be killed), counted from its start; 0 none.
    // wrapper: a program the copy runs under, with its arguments first
    // (faketime and its offset: another computer's clock).
    explicit SecondCopy(const QString& programDir, int stopAt = 0, const QStringList& wrapper = {})
    {
        const QStringList args{programDir, QString::number(stopAt)};
        if (!wrapper.isEmpty()) {
            // A wrapper that preloads a library of its own (faketime) comes
            // before a sanitizer's runtime, which is fine by it.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                           QStringLiteral("verify_asan_link_order=0"));
            process_.setProcessEnvironment(env);
        }
        if (wrapper.isEmpty())
            process_.start(QStringLiteral(PORUKA_COPY_DRIVER), args);
        else
            process_.start(wrapper.front(), wrapper.mid(1) + QStringList{QStringLiteral(PORUKA_COPY_DRIVER)} + args);
        started_ = process_.waitForStarted(10000);
    }
    ~SecondCopy()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    bool isRunning() const { return started_ && process_.state() == QProcess::Running; }
    QString run(const QString& command)
    {
        send(command);
        return answer();
    }
    // A command whose answer is read later.
    void send(const QString& command)
    {
        process_.write(command.toUtf8() + '\n');
        process_.waitForBytesWritten(10000);
    }
    // Lets a copy stopped by pause-at-call go on.
    void resume() { ::kill(pid_t(process_.processId()), SIGCONT); }
    // The next line the copy writes.
    QString answer()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(20000))
                return QStringLiteral("error no answer (%1)").arg(QString::fromUtf8(process_.readAllStandardError()));
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Ends it as a power cut or kill -9 would.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    bool started_ = false;
};
