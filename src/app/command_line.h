#pragma once
// What the command line asks for: the window (no arguments of ours), or an
// export of the own lists into a file without one.

#include <QString>
#include <QStringList>

struct CommandLine {
    enum class Run { Window, ExportIcs, ExportPdf, Refused };
    Run run = Run::Window;
    QString file;   // the export's file
    QString error;   // Refused: what is wrong, for standard error
};

// `arguments` without the program's name. "--export-ics FILE" and
// "--export-pdf FILE" (or "--export-ics=FILE"); any other argument is left
// to the toolkit (-platform and the like), except an option of ours
// misspelt, which is refused rather than opening a window.
CommandLine parseCommandLine(const QStringList& arguments);

inline const QString kUsage = QStringLiteral("使い方: poruka [--export-ics ファイル | --export-pdf ファイル]");
