#include "app/command_line.h"
#include "app/program_folders.h"
#include "app/single_instance.h"
#include "export/calendar_export.h"
#include "main_window/main_form.h"
#include "presentation/time_source.h"
#include "print/page_painter.h"
#include "ui/qt_translations.h"
#include "ui/ui.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QTimeZone>
#include <cstdio>

namespace {

ProgramFolders folders()
{
    return programFolders(QCoreApplication::applicationDirPath(), qEnvironmentVariable("XDG_DATA_HOME"),
                          QDir::homePath());
}

// An export from the command line: no window, no display needed, and no
// claim on the program folder, so it runs beside an open window (from cron,
// say). 0, or non-zero with the reason on standard error.
int exportWithoutWindow(int argc, char** argv, const CommandLine& command)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("poruka"));
    const QString error = exportOwnCalendar(folders().programDir, command.file, QDateTime::currentDateTimeUtc(),
                                            QTimeZone::systemTimeZone());
    if (error.isEmpty())
        return 0;
    std::fprintf(stderr, "poruka: %s\n", qPrintable(error));
    return 1;
}

// The same for a PDF: fonts need Qt Gui, whose platform is the offscreen one
// unless the caller chose another, so no display is needed.
int exportPdfWithoutWindow(int argc, char** argv, const CommandLine& command)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's remarks on a session without a desktop (no runtime
    // folder, say) would reach a cron job's mail on every run; only what
    // went wrong is said.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "poruka: %s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("poruka"));
    const QString error = exportOwnPdf(folders().programDir, command.file, QDate::currentDate());
    if (error.isEmpty())
        return 0;
    std::fprintf(stderr, "poruka: %s\n", qPrintable(error));
    return 1;
}

}   // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments);
    switch (command.run) {
    case CommandLine::Run::Refused:
        std::fprintf(stderr, "poruka: %s\n", qPrintable(command.error));
        return 2;
    case CommandLine::Run::ExportIcs:
        return exportWithoutWindow(argc, argv, command);
    case CommandLine::Run::ExportPdf:
        return exportPdfWithoutWindow(argc, argv, command);
    case CommandLine::Run::Window:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("poruka"));
    // Ties the window to its desktop entry (the dock's icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("poruka"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/poruka.png")));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    (void)installQtTranslations(app);

    const ProgramFolders folders = ::folders();
    if (folders.installed)
        QDir().mkpath(folders.programDir);
    // Started again on the same program folder: the running window comes forward.
    SingleInstance instance(folders.programDir);
    if (!instance.isFirst())
        return 0;

    SystemTimeSource time;
    QtUi ui;
    Main_Form form(folders.programDir, ui, time);
    form.setHelpDocument(folders.helpDocument);
    QObject::connect(&instance, &SingleInstance::activationRequested, &form, &Main_Form::bringToFront);
    // Start-up may end the program before the window is ever shown.
    if (!form.Form_Load())
        return 0;
    form.show();
    return app.exec();
}
