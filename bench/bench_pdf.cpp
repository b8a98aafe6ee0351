// The PDF of the lists, beside its floor:
//   ExportPdf/N       `poruka --export-pdf`'s work on N items (half ToDo, half
//                     appointments): the settings and both lists read under
//                     their locks, the pages laid out and drawn into a PDF in
//                     the print font, written to a temporary file, flushed and
//                     renamed over the target
//   Floor_PlainPdf/N  the least any program must do for the same pages: the
//                     same rows' texts, already in memory, drawn in the same
//                     font at fixed places into a PDF (a new page when one
//                     is full at the same line spacing, no wrapping, no
//                     header), written the same way
//   Part_Layout/N     which row goes on which page, content wrapped, alone
#include "bench_support.h"

#include "export/exported_lists.h"
#include "export/page_layout.h"
#include "print/page_painter.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace {

struct PdfFolder {
    StartupFolders folders;
    QString target;

    explicit PdfFolder(int items)
    {
        std::mt19937 rng(7);
        const auto fill = [&](auto& item, int i) {
            item.date = Field::fromBytes(randomListDate(rng));
            item.time = Field::fromBytes(randomListTime(rng));
            item.content = Field(meetingText(i));
            item.person = Field(kOwnName);
        };
        folders.putList(kTodoFileName, sampleList<TodoItem>(items / 2, fill));
        folders.putList(kScheduleFileName, sampleList<ScheduleItem>(items - items / 2, fill));
        target = folders.root.filePath(QStringLiteral("poruka.pdf"));
    }
};

void ExportPdf(benchmark::State& state)
{
    PdfFolder f(int(state.range(0)));
    for (auto _ : state) {
        const QString error = exportOwnPdf(f.folders.programDir, f.target, QDate(2026, 12, 10));
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
    state.counters["MB"] = double(QFile(f.target).size()) / 1e6;
}
BENCHMARK(ExportPdf)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond);

void Part_Layout(benchmark::State& state)
{
    PdfFolder f(int(state.range(0)));
    const OwnListsRead r = readOwnLists(f.folders.programDir);
    const PrintDocument doc = printDocument(r.lists.todos, r.lists.schedules, r.lists.owner, QDate(2026, 12, 10));
    QFont font = printFont();
    QPdfWriter writer(f.target);
    writer.setPageLayout(printPageLayout());
    writer.setResolution(600);
    const QFontMetrics fm(font, &writer);
    const PageMetrics metrics{.bodyHeight = writer.height() - 2 * fm.lineSpacing(),
                              .lineHeight = fm.lineSpacing(),
                              .contentWidth = writer.width() / 2,
                              .textWidth = [&fm](const QString& t) { return fm.horizontalAdvance(t); }};
    for (auto _ : state) {
        QList<Page> pages = layoutPages(doc, metrics);
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(Part_Layout)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond);

void Floor_PlainPdf(benchmark::State& state)
{
    PdfFolder f(int(state.range(0)));
    const OwnListsRead r = readOwnLists(f.folders.programDir);
    const PrintDocument doc = printDocument(r.lists.todos, r.lists.schedules, r.lists.owner, QDate(2026, 12, 10));
    for (auto _ : state) {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setPageLayout(printPageLayout());
            writer.setResolution(600);
            QPainter painter(&writer);
            painter.setFont(printFont());
            const int line = painter.fontMetrics().lineSpacing();
            const int perPage = writer.height() / line - 2;
            const int ascent = painter.fontMetrics().ascent();
            const int w = writer.width();
            int n = 0;
            for (const PrintSection& section : doc.sections)
                for (const PrintRow& row : section.rows) {
                    if (n == perPage) {
                        writer.newPage();
                        n = 0;
                    }
                    const int y = n++ * line + ascent;
                    painter.drawText(0, y, row.date);
                    painter.drawText(w / 6, y, row.time);
                    painter.drawText(w / 4, y, row.content);
                    painter.drawText(w * 5 / 6, y, row.person);
                }
        }
        if (!floorWriteSyncRename(f.target, bytes))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(Floor_PlainPdf)->Arg(300)->Arg(30000)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return runBenchmarks<QGuiApplication>(argc, argv); }
