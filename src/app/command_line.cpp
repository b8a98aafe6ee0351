/*
 * Turns the arguments into a CommandLine by scanning for double-dash options. It accepts one
 * export, given as an option and a file in two arguments or joined by '='. It refuses --help, a
 * missing or empty file, a second export, and any unknown option that starts with --export. All
 * other arguments are skipped.
 */
#include "app/command_line.h"

namespace {

struct Export {
    QLatin1StringView option;
    CommandLine::Run run;
};
constexpr Export kExports[] = {{QLatin1StringView("--export-ics"), CommandLine::Run::ExportIcs},
                               {QLatin1StringView("--export-pdf"), CommandLine::Run::ExportPdf}};

// Every refusal puts the usage line after the reason.
CommandLine refused(const QString& why) { return {CommandLine::Run::Refused, {}, why + QLatin1Char('\n') + kUsage}; }

}   // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(QLatin1String("--")))
            continue;   // the toolkit's
        if (a == QLatin1String("--help"))
            return {CommandLine::Run::Refused, {}, kUsage};
        const Export* found = nullptr;
        QString file;
        for (const Export& e : kExports) {
            if (a == e.option) {
                found = &e;
                // The next argument is consumed as the file by advancing i, so it is never read as
                // an option.
                if (i + 1 >= arguments.size())
                    return refused(a + QStringLiteral(" の後に書き出すファイルを指定して下さい。"));
                file = arguments[++i];
            } else if (a.startsWith(e.option + QLatin1Char('='))) {
                found = &e;
                file = a.mid(e.option.size() + 1);
            }
        }
        if (!found) {
            // Other double-dash options pass on; only an unknown one under --export is taken as
            // misspelt.
            if (a.startsWith(QLatin1String("--export")))
                return refused(QStringLiteral("知らないオプションです: ") + a);
            continue;
        }
        if (file.isEmpty())
            return refused(a + QStringLiteral(" の後に書き出すファイルを指定して下さい。"));
        // A second export is refused, even when it repeats the same option.
        if (out.run != CommandLine::Run::Window)
            return refused(QStringLiteral("書き出しは一度に一つだけです。"));
        out.run = found->run;
        out.file = file;
    }
    return out;
}
