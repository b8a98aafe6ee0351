// Carrying out what the presenter answered: rows, headings, the view's
// captions and commands, the memo panel, the clock, the calendar, a note.
#include "main_window/main_form.h"

#include "presentation/time_source.h"
#include "ui/calendar.h"
#include "ui/grid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <utility>

namespace {

const QString kShowCompletedCaption = QStringLiteral("完了表示");
const QString kShowPlansCaption = QStringLiteral("予定表示");

QString todoTitle(int count) { return QStringLiteral("やること(%1件)").arg(count); }
QString scheduleTitle(int count) { return QStringLiteral("予定(%1件)").arg(count); }

}   // namespace

void Main_Form::showRows()
{
    // A row is built when the grid first draws or reads it.
    for (ListChoice list : {ListChoice::Todo, ListChoice::Schedule}) {
        Grid* grid = gridOf(list);
        grid->showItems(presenter_.shownCount(list), [this, list](int row) { return presenter_.rowCells(list, row); });
        grid->setEmptyHint(presenter_.emptyListHint());
    }
}

void Main_Form::showHeadings(Redisplay::Headings headings)
{
    if (headings == Redisplay::Headings::Same)
        return;
    const int todos = presenter_.shownTodoCount();
    const int schedules = presenter_.shownScheduleCount();
    for (const auto& [grid, title] : {std::pair{Grid1, todoTitle(todos)}, {Grid2, scheduleTitle(schedules)}}) {
        if (headings == Redisplay::Headings::Deselect) {
            // As the lists always showed their counts: row 0 and column 2
            // made current, which leaves no item chosen.
            grid->setRow(0);
            grid->setCol(2);
            grid->setText(title);
        } else {
            grid->setHeading(2, title);
        }
    }
}

void Main_Form::showCommands()
{
    const CommandStates c = presenter_.commands();
    for (const auto& [button, on] : {std::pair{Command9, c.change},
                                     {Command12, c.complete},
                                     {Command10, c.remove},
                                     {Command14, c.memoEdit},
                                     {Command11, c.transcribe}})
        button->setEnabled(on);
    // The menu's item commands go with their buttons.
    for (const auto& [action, button] : {std::pair{Menu_henkou, Command9},
                                         {Menu_sakujo, Command10},
                                         {Menu_tenki, Command11},
                                         {Menu_kanryo, Command12}})
        action->setEnabled(button->isEnabled());
    CSCalendar1->setEnabled(c.newItem);
    Menu_sinki->setEnabled(c.newItem);
    cmd_sinki->setEnabled(c.newItem);
    Menu_kanryo_torikesi->setEnabled(c.reopen);
    Combo1->setEnabled(c.memberChoice);
    Command13->setText(c.archives ? kShowPlansCaption : kShowCompletedCaption);
    // A note on what was done in another view is not about these lists.
    statusBar()->clearMessage();
    for (Grid* grid : {Grid1, Grid2})
        grid->setHeading(0, c.archives ? QStringLiteral("完了日付") : QStringLiteral("年/月/日"));
}

void Main_Form::showMemo()
{
    T_memo->setPlainText(presenter_.memoText());
    memoTold_ = true;
}

void Main_Form::showHistory() { }

void Main_Form::redisplay(const Redisplay& d)
{
    // Refilled and moved about here, the grids show no memo on the way.
    const bool wasLoading = std::exchange(loading_, true);
    switch (d.rows) {
    case Redisplay::Rows::Same:
        break;
    case Redisplay::Rows::Refill:
        showRows();
        break;
    case Redisplay::Rows::KeepPlaces: {
        const int row1 = Grid1->row();
        const int row2 = Grid2->row();
        showRows();
        for (const auto& [grid, row] : {std::pair{Grid1, row1}, {Grid2, row2}})
            if (row > 0 && row < grid->rows())
                grid->setRow(row);
        break;
    }
    case Redisplay::Rows::KeepItems: {
        // The item chosen in each grid stays chosen where it still is.
        QByteArray chosen[2];
        int at[2] = {Grid1->row(), Grid2->row()};
        for (int g = 0; g < 2; ++g) {
            const ListChoice list = g == 0 ? ListChoice::Todo : ListChoice::Schedule;
            const int count = presenter_.shownCount(list);
            if (at[g] >= 1 && at[g] <= count)
                chosen[g] = presenter_.itemBytes(list, at[g]);
        }
        showRows();
        for (int g = 0; g < 2; ++g) {
            const ListChoice list = g == 0 ? ListChoice::Todo : ListChoice::Schedule;
            gridOf(list)->setRow(chosen[g].isEmpty() ? 0 : presenter_.rowOf(list, chosen[g], at[g]));
        }
        break;
    }
    }
    showHeadings(d.headings);
    if (d.row)
        gridOf(d.row->first)->focusRow(d.row->second);
    loading_ = wasLoading;
    // The rows moved and the presenter set no memo on the way: the memo is
    // the highlighted row's, or none.
    if (!std::exchange(memoTold_, false) && d.rows != Redisplay::Rows::Same)
        if (Grid* grid = gridOf(presenter_.selectedList()))
            (void)presenter_.rowChanged(presenter_.selectedList(), grid->row());
    memoTold_ = false;
    if (d.alarm)
        armAlarm(true);
    if (d.calendarToday)
        CSCalendar1->setDate(time_.today());
    if (!d.status.isEmpty())
        statusBar()->showMessage(d.status, 15000);
    viewNote->setText(presenter_.viewNote());
    if (d.rows != Redisplay::Rows::Same)
        markCalendarDays();
}
