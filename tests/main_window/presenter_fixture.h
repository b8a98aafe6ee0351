#pragma once
// A presenter on a program folder, an own data folder and a colleague's data
// folder in a temporary directory, with a scripted Ui, scripted dialogs and a
// fixed clock. No window and no widget: what the main window would do is done
// by calling the presenter.

#include "common/fake_ui.h"
#include "fake_forms.h"
#include "office_folders.h"
#include "presentation/presenter.h"
#include "presentation/time_source.h"

#include <memory>

struct PresenterFixture : OfficeFolders {
    FakeUi ui;
    FakeForms forms;
    FixedTimeSource time{QDateTime(QDate(2026, 12, 10), QTime(14, 50))};
    std::unique_ptr<Presenter> presenter;

    explicit PresenterFixture(const QString& dataPlace = Shares::dataPlace()) : OfficeFolders(dataPlace) { }

    // An office at work, for the tests of commands: ToDos 一番 (memo 11, a
    // spare field), 二番 (memo 12), 三番; appointments 会議 (memo 13, alarm)
    // and 忘年会; 済んだ件 (memo 14) archived; colleague 1 with 同僚の件 (memo 5).
    void writeOffice();

    bool start()
    {
        presenter = std::make_unique<Presenter>(programDir, ui, forms, time);
        return presenter->start() == Presenter::Start::Run;
    }

    const ItemStore& store() const { return presenter->store(); }
};

inline void PresenterFixture::writeOffice()
{
    writeSettingsFile(20);
    TodoItem t1 = todo("2026/12/20", "10:00", QStringLiteral("一番"), QStringLiteral("山田"), 11);
    t1.spare = Field::fromBytes("\x85\x40spare");
    writeList(todoPath(),
              QList<TodoItem>{t1, todo("2026/12/21", "11:00", QStringLiteral("二番"), QStringLiteral("山田"), 12),
                              todo("2026/12/22", "12:00", QStringLiteral("三番"))});
    writeList(
        schedulePath(),
        QList<ScheduleItem>{schedule("2026/12/23", "13:00", QStringLiteral("会議"), QStringLiteral("山田"), 13, 1),
                            schedule("2026/12/24", "99:99", QStringLiteral("忘年会"))});
    DoneTodoItem d;
    d.doneDate = Field("2026/12/01");
    d.date = Field("2026/11/30");
    d.content = Field(QStringLiteral("済んだ件"));
    d.memoNo = Field::number(14);
    writeArchive(ListKind::Todo, QList<DoneTodoItem>{d});
    for (int n : {11, 12, 13, 14})
        writeBytes(memoPath(dataDir, n), sjis(QStringLiteral("メモ%1\r\n").arg(n)));
    writeList(colleagueDir + "TODO.DAT",
              QList<TodoItem>{todo("2026/12/25", "09:00", QStringLiteral("同僚の件"), QStringLiteral("山田"), 5)});
    writeList(colleagueDir + "SCHE.DAT", QList<ScheduleItem>{});
    writeBytes(memoPath(colleagueDir, 5), sjis(QStringLiteral("同僚のメモ\r\n")));
}
