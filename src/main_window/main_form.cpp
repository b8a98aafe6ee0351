/*
 * Builds the main window and connects it to the presenter. Widgets sit on a scrollable sheet at
 * fixed twip places from start_layout, and the menus and keyboard shortcuts run the same handlers
 * as the buttons unless busy_ is set. The presenter's signals refill the member combo, the
 * commands, the history and the memo. Resize, move and window-state changes report the placement
 * to the presenter and rerun applyLayout. fitCalendar records in calendarGrowth_ how far the
 * calendar outgrows its place, and applyLayout reads that value to shift the right-hand column and
 * narrow the lists.
 */
#include "main_window/main_form.h"

#include "main_window/main_layout.h"
#include "ui/calendar.h"
#include "ui/clock.h"
#include "ui/grid.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/ui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

namespace {

using namespace start_layout;

// Converts a place given in twips into a pixel geometry relative to the widget's parent.
void place(QWidget* w, const Place& p)
{
    w->setGeometry(twipsToPixels(p.left), twipsToPixels(p.top), twipsToPixels(p.width), twipsToPixels(p.height));
}

// Three buttons side by side in a frame.
QGroupBox* buttonFrame(QWidget* parent, const char* name, const QString& caption,
                       std::initializer_list<std::pair<QPushButton**, std::pair<const char*, QString>>> buttons)
{
    auto* frame = named<QGroupBox>(name, parent, caption);
    Place p = kFrameButton;
    // The frame's button width is shared equally: with four buttons, each gets kFrameButton.width
    // / 4 and starts where the previous one ends.
    p.width = kFrameButton.width / int(buttons.size());
    for (const auto& [b, nameAndCaption] : buttons) {
        *b = named<QPushButton>(nameAndCaption.first, frame, nameAndCaption.second);
        place(*b, p);
        p.left += p.width;
    }
    return frame;
}

}   // namespace

Main_Form::Main_Form(QString programDir, Ui& ui, const TimeSource& time, QWidget* parent)
    : QMainWindow(parent), ui_(ui), time_(time), forms_(ui, this, programDir),
      presenter_(std::move(programDir), ui, forms_, time)
{
    setObjectName(QStringLiteral("Main_Form"));
    presenter_.attachWindow(this);
    connect(&presenter_, &Presenter::membersChanged, this, &Main_Form::refillMemberCombo);
    connect(&presenter_, &Presenter::commandsChanged, this, &Main_Form::showCommands);
    connect(&presenter_, &Presenter::historyChanged, this, &Main_Form::showHistory);
    connect(&presenter_, &Presenter::memoChanged, this, &Main_Form::showMemo);
    // The menus must exist before the sizes below are computed, since the first height counts the
    // menu bar's size hint.
    setWindowTitle(kAppTitle);
    buildControls();
    buildMenus();
    // Small enough for any screen; below the smallest layout the sheet scrolls.
    setMinimumSize(twipsToPixels(kMinWindowWidth) / 2, twipsToPixels(kMinWindowHeight) / 2);
    // At first the whole sheet shows, with the menus and the status bar.
    const int sheetHeight =
        twipsToPixels(kMinSheetHeight) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    // The height is the larger of the smallest layout and the full sheet with the menu and status
    // bars.
    resize(twipsToPixels(kMinWindowWidth), std::max(twipsToPixels(kMinWindowHeight), sheetHeight));
    // Where notices that need no answer appear (changes taken in from another computer).
    statusBar()->setSizeGripEnabled(false);
    viewNote = named<QLabel>("viewNote", statusBar(), QString());
    // A permanent widget stays at the right of the status bar and is not covered by temporary
    // messages.
    statusBar()->addPermanentWidget(viewNote);
}

Main_Form::~Main_Form()
{
    // The grids draw their rows from the store, which goes before the widgets do.
    Grid1->replaceItems({});
    Grid2->replaceItems({});
}

void Main_Form::buildControls()
{
    // The controls keep their places on a sheet that never gets smaller than
    // the smallest layout; a window smaller than that (a small screen, a
    // large display scale) scrolls the sheet instead of cutting it.
    auto* sheet = new QScrollArea(this);
    sheet->setObjectName(QStringLiteral("centralScroll"));
    sheet->setFrameShape(QFrame::NoFrame);
    // A resizable scroll widget lets the sheet grow with the window, while its minimum size keeps
    // it from shrinking below the smallest layout.
    sheet->setWidgetResizable(true);
    // sheet_ is kept so fitCalendar can raise the sheet's minimum height when the calendar grows.
    auto* central = sheet_ = new QWidget;
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setMinimumSize(twipsToPixels(kMinWindowWidth), twipsToPixels(kMinSheetHeight));
    sheet->setWidget(central);
    setCentralWidget(sheet);

    Combo1 = named<QComboBox>("Combo1", central);
    Grid1 = named<Grid>("Grid1", central);
    Grid2 = named<Grid>("Grid2", central);
    T_memo = named<QPlainTextEdit>("T_memo", central);
    T_memo->setReadOnly(true);
    CSCalendar1 = named<Calendar>("CSCalendar1", central);
    // The right-hand column is narrow: a slightly smaller font lets all seven days show.
    QFont small = CSCalendar1->font();
    // For example, a 10-point font becomes 8 points.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    CSCalendar1->setFont(small);
    CurTime1 = named<Clock>("CurTime1", central, time_);
    // Named by their role for screen readers, whatever they show.
    Grid1->describe(QStringLiteral("やることの一覧"), QStringLiteral("やることの一覧。行を選ぶとメモが下に出ます"));
    Grid2->describe(QStringLiteral("予定の一覧"), QStringLiteral("予定の一覧。行を選ぶとメモが下に出ます"));
    T_memo->setAccessibleName(QStringLiteral("メモ"));
    T_memo->setToolTip(QStringLiteral("選んだ項目のメモ"));
    Combo1->setAccessibleName(QStringLiteral("表示するメンバー"));
    Combo1->setAccessibleDescription(QStringLiteral("表示するメンバー"));
    Combo1->setToolTip(QStringLiteral("誰のやることと予定を表示するか"));
    CSCalendar1->setAccessibleName(QStringLiteral("カレンダー"));
    CSCalendar1->setToolTip(QStringLiteral("日付をクリックすると、その日の項目を登録します（Ctrl+N で今日）"));

    Frame1 = buttonFrame(central, "Frame1", QStringLiteral("並替え"),
                         {{&Command6, {"Command6", QStringLiteral("日時")}},
                          {&Command7, {"Command7", QStringLiteral("名前")}},
                          {&Command8, {"Command8", QStringLiteral("重要")}}});
    Frame2 = buttonFrame(central, "Frame2", QStringLiteral("編集"),
                         {{&cmd_sinki, {"cmd_sinki", QStringLiteral("新規")}},
                          {&Command9, {"Command9", QStringLiteral("変更")}},
                          {&Command10, {"Command10", QStringLiteral("削除")}},
                          {&Command11, {"Command11", QStringLiteral("転記")}}});
    Command12 = named<QPushButton>("Command12", central, QStringLiteral("完了"));
    Command13 = named<QPushButton>("Command13", central, QStringLiteral("完了表示"));
    Command14 = named<QPushButton>("Command14", central, QStringLiteral("メモ編集"));
    cmd_syuryo = named<QPushButton>("cmd_syuryo", central, QStringLiteral("ぽるか終了"));

    // These are the starting places only: fitCalendar and applyLayout later move and resize most
    // of these widgets.
    for (const auto& [w, p] : {std::pair<QWidget*, Place>{Grid1, kGrid1},
                               {Grid2, kGrid2},
                               {T_memo, kMemo},
                               {Combo1, kCombo},
                               {CSCalendar1, kCalendar},
                               {Frame1, kFrame1},
                               {Frame2, kFrame2},
                               {Command12, kCommand12},
                               {Command13, kCommand13},
                               {CurTime1, kClock},
                               {Command14, kCommand14},
                               {cmd_syuryo, kQuit}})
        place(w, p);

    // activated fires only on a user's choice, not when the combo is refilled from code.
    connect(Combo1, &QComboBox::activated, this, &Main_Form::Combo1_Click);
    connect(Grid1, &Grid::Click, this, &Main_Form::Grid1_Click);
    connect(Grid2, &Grid::Click, this, &Main_Form::Grid2_Click);
    connect(Grid1, &Grid::RowColChange, this, &Main_Form::Grid1_RowColChange);
    connect(Grid2, &Grid::RowColChange, this, &Main_Form::Grid2_RowColChange);
    connect(Grid1, &Grid::DblClick, this, &Main_Form::Grid1_DblClick);
    connect(Grid2, &Grid::DblClick, this, &Main_Form::Grid2_DblClick);
    connect(cmd_sinki, &QPushButton::clicked, this, &Main_Form::Menu_sinki_Click);
    cmd_sinki->setToolTip(QStringLiteral("今日の日付で新しい項目を登録します（Ctrl+N）"));
    connect(Command9, &QPushButton::clicked, this, &Main_Form::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Main_Form::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &Main_Form::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &Main_Form::Command12_Click);
    connect(Command14, &QPushButton::clicked, this, &Main_Form::Command14_Click);
    connect(cmd_syuryo, &QPushButton::clicked, this, [this] { cmd_syuryo_Click(); });
    connect(Command6, &QPushButton::clicked, this, &Main_Form::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Main_Form::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Main_Form::Command8_Click);
    connect(Command13, &QPushButton::clicked, this, &Main_Form::Command13_Click);
    connect(CurTime1, &Clock::Alarm, this, &Main_Form::CurTime1_Alarm);
    // An alarm is chosen among the minutes still ahead today; a new day brings
    // its own, also when nothing else re-arms the clock overnight.
    connect(CurTime1, &Clock::NewDay, this, [this] { armAlarm(true); });
    connect(CSCalendar1, &Calendar::Click, this, &Main_Form::CSCalendar1_Click);
    // Paging to another month marks that month's days with items.
    connect(CSCalendar1, &QCalendarWidget::currentPageChanged, this, &Main_Form::markCalendarDays);
    // Measures the calendar once all the widgets exist; it ends by running applyLayout.
    fitCalendar();

    // F2 and Enter in a list change its row, whichever list was clicked last.
    for (ListChoice list : {ListChoice::Todo, ListChoice::Schedule})
        for (QKeySequence key : {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
            new QShortcut(
                key, gridOf(list)->view(),
                [this, list] {
                    // The row under the keyboard is selected first, so the change acts on this
                    // list's row rather than on an earlier selection. As a WidgetShortcut, the key
                    // works only while this grid's view has focus.
                    if (busy_ || !presenter_.commands().change)
                        return;
                    redisplay(presenter_.select(list, gridOf(list)->row()));
                    Command9_Click();
                },
                Qt::WidgetShortcut);
}

void Main_Form::buildMenus()
{
    // Each top-level menu gets an object name so it can be found by name like the widgets.
    const auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // Shortcuts run the handlers the buttons run; none while a long command works.
    const auto item = [this](QMenu* m, const char* name, const QString& caption, QList<QKeySequence> keys,
                             void (Main_Form::*handler)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        // busy_ is read when the action fires, not when it is built, so a key pressed during a
        // long command does nothing.
        connect(a, &QAction::triggered, this, [this, handler] {
            if (!busy_)
                (this->*handler)();
        });
        return a;
    };
    Menu_koumoku = menu("Menu_koumoku", QStringLiteral("項目(&I)"));
    Menu_sinki =
        item(Menu_koumoku, "Menu_sinki", QStringLiteral("新規(&N)"), {QKeySequence::New}, &Main_Form::Menu_sinki_Click);
    // F2 and Enter change the row of the list that has the keyboard (see
    // setUpGrid): in a combo or a button they are that control's own keys.
    // The menu only names F2.
    Menu_henkou =
        item(Menu_koumoku, "Menu_henkou", QStringLiteral("変更(&E)"), {Qt::Key_F2}, &Main_Form::Command9_Click);
    // As a WidgetShortcut, the action's F2 works only while its menu has focus, so it does not
    // compete with the grids' own F2 shortcuts, which would make the key ambiguous.
    Menu_henkou->setShortcutContext(Qt::WidgetShortcut);
    Menu_sakujo = item(Menu_koumoku, "Menu_sakujo", QStringLiteral("削除(&D)"), {QKeySequence::Delete},
                       &Main_Form::Command10_Click);
    Menu_kanryo = item(Menu_koumoku, "Menu_kanryo", QStringLiteral("完了(&C)"), {QKeySequence(Qt::CTRL | Qt::Key_D)},
                       &Main_Form::Command12_Click);
    Menu_tenki = item(Menu_koumoku, "Menu_tenki", QStringLiteral("転記(&T)"), {QKeySequence(Qt::CTRL | Qt::Key_T)},
                      &Main_Form::Command11_Click);
    // This item and the export item below have no key and are reached only through the menu.
    Menu_kanryo_torikesi = item(Menu_koumoku, "Menu_kanryo_torikesi", QStringLiteral("完了を取り消す(&O)"), {},
                                &Main_Form::Menu_kanryo_torikesi_Click);
    Menu_koumoku->addSeparator();
    Menu_modosu = item(Menu_koumoku, "Menu_modosu", QStringLiteral("元に戻す(&U)"), {QKeySequence::Undo},
                       &Main_Form::Menu_modosu_Click);
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
    Menu_yarinaosi = item(Menu_koumoku, "Menu_yarinaosi", QStringLiteral("やり直し(&R)"),
                          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                          &Main_Form::Menu_yarinaosi_Click);
    Menu_koumoku->addSeparator();
    Menu_ical =
        item(Menu_koumoku, "Menu_ical", QStringLiteral("&iCalendar に書き出す…"), {}, &Main_Form::Menu_ical_Click);
    Menu_insatu = item(Menu_koumoku, "Menu_insatu", QStringLiteral("印刷…"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
                       &Main_Form::Menu_insatu_Click);
    Menu_koumoku->addSeparator();
    Menu_syuryo = item(Menu_koumoku, "Menu_syuryo", QStringLiteral("ぽるか終了(&X)"),
                       {QKeySequence(Qt::CTRL | Qt::Key_Q)}, &Main_Form::Menu_syuryo_Click);

    Menu_Settei = menu("Menu_Settei", QStringLiteral("設定(&S)"));
    Menu_Settei_jibun =
        item(Menu_Settei, "Menu_Settei_jibun", QStringLiteral("自分(&M)"), {}, &Main_Form::Menu_Settei_jibun_Click);
    Menu_Settei_member = item(Menu_Settei, "Menu_Settei_member", QStringLiteral("他ﾒﾝﾊﾞｰ(&O)"), {},
                              &Main_Form::Menu_Settei_member_Click);
    Menu_Settei_pass =
        item(Menu_Settei, "Menu_Settei_pass", QStringLiteral("ﾊﾟｽﾜｰﾄﾞ(&P)"), {}, &Main_Form::Menu_Settei_pass_Click);
    Menu_kensaku1 = menu("Menu_kensaku1", QStringLiteral("検索(&F)"));
    Menu_kensaku = item(Menu_kensaku1, "Menu_kensaku", QStringLiteral("検索(&F)"), {QKeySequence::Find},
                        &Main_Form::Menu_kensaku_Click);
    Menu_help1 = menu("Menu_help1", QStringLiteral("使い方(&H)"));
    Menu_help = item(Menu_help1, "Menu_help", QStringLiteral("使い方(&H)"), {QKeySequence::HelpContents},
                     &Main_Form::Menu_help_Click);
}

// The layout is applied before the placement is reported, so the presenter hears about a window
// that is already laid out.
void Main_Form::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyLayout();
    presenter_.windowPlaced(placement());
}

// Moving changes no layout; only the new placement is reported.
void Main_Form::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    presenter_.windowPlaced(placement());
}

void Main_Form::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimizing, maximizing and restoring change the placement without always sending a resize or
    // move.
    if (event->type() == QEvent::WindowStateChange)
        presenter_.windowPlaced(placement());
    // The calendar's minimum size hint depends on the style and font, so a change to either can
    // change how far it has to grow.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitCalendar();
}

void Main_Form::fitCalendar()
{
    const QSize placed(twipsToPixels(kCalendar.width), twipsToPixels(kCalendar.height));
    // The growth is never negative: with a place of 200×150 and a hint of 230×140 it is 30×0, and
    // the calendar becomes 230×150.
    calendarGrowth_ = (CSCalendar1->minimumSizeHint() - placed).expandedTo(QSize(0, 0));
    CSCalendar1->resize(placed + calendarGrowth_);
    // The column's left-hand controls widen with it, the frames' buttons share
    // the room again; those at the right keep their places.
    const int dx = calendarGrowth_.width();
    // Each of these widens by the calendar's extra width from its standard width, so repeated
    // calls do not add up.
    for (const auto& [w, p] : {std::pair<QWidget*, Place>{Combo1, kCombo},
                               {Frame1, kFrame1},
                               {Frame2, kFrame2},
                               {Command12, kCommand12},
                               {Command14, kCommand14}})
        w->resize(twipsToPixels(p.width) + dx, w->height());
    for (QGroupBox* frame : {Frame1, Frame2}) {
        const QList<QPushButton*> buttons = frame->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        const int left = twipsToPixels(kFrameButton.left);
        // The buttons split the frame's width less a margin on each side: a 300-wide frame with a
        // margin of 10 gives four buttons 70 each. Using max with 1 avoids dividing by zero in a
        // frame without buttons.
        const int each = (frame->width() - 2 * left) / int(std::max<qsizetype>(buttons.size(), 1));
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setGeometry(left + i * each, twipsToPixels(kFrameButton.top), each,
                                    twipsToPixels(kFrameButton.height));
    }
    const int dy = calendarGrowth_.height();
    for (const auto& [w, p] : {std::pair<QWidget*, Place>{Frame1, kFrame1},
                               {Frame2, kFrame2},
                               {Command12, kCommand12},
                               {Command13, kCommand13},
                               {CurTime1, kClock}})
        w->move(w->x(), twipsToPixels(p.top) + dy);
    // The buttons at the bottom stay below the clock; the sheet holds them.
    const int bottomButtons = std::max(twipsToPixels(kCommand14.top), CurTime1->geometry().bottom() + 8);
    // The sheet must be tall enough to show those buttons, plus a 2-pixel margin, or they would
    // fall off the scrolled area.
    sheet_->setMinimumHeight(
        std::max(twipsToPixels(kMinSheetHeight), bottomButtons + twipsToPixels(kCommand14.height) + 2));
    // applyLayout is rerun so the right-hand column moves left by the new growth.
    applyLayout();
}

void Main_Form::markCalendarDays()
{
    // The presenter reports which days of the shown year and month have items.
    CSCalendar1->markDays(presenter_.daysWithItems(CSCalendar1->yearShown(), CSCalendar1->monthShown()));
}

void Main_Form::applyLayout()
{
    // Laid out for the window's size, but never for less than the smallest
    // layout: the sheet scrolls then.
    const ResizePlan plan = planResize(std::max(pixelsToTwips(width()), kMinWindowWidth),
                                       std::max(pixelsToTwips(height()), kMinWindowHeight), isMinimized());
    // A calendar wider than its place takes the room from the lists.
    const int dx = calendarGrowth_.width();
    if (const auto& h = plan.horizontal) {
        for (QWidget* w :
             {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
              static_cast<QWidget*>(Command12), static_cast<QWidget*>(Command14), static_cast<QWidget*>(CSCalendar1)})
            w->move(twipsToPixels(h->rightColumnLeft) - dx, w->y());
        for (QWidget* w : {static_cast<QWidget*>(Command13), static_cast<QWidget*>(cmd_syuryo)})
            w->move(twipsToPixels(h->secondColumnLeft), w->y());
        CurTime1->move(twipsToPixels(h->clockLeft), CurTime1->y());
        for (QWidget* w : {static_cast<QWidget*>(Grid1), static_cast<QWidget*>(Grid2), static_cast<QWidget*>(T_memo)})
            w->resize(twipsToPixels(h->listWidth) - dx, w->height());
        // The content column takes what the others, widened for the font, leave.
        for (Grid* grid : {Grid1, Grid2}) {
            int widened = 0;
            for (int c : {0, 1, 3})
                widened += std::max(0, grid->columnWidth(c) - start_layout::kColumnWidths[c]);
            // The content column gets the planned width less the other columns' extra widths and
            // dx converted to twips. Its width never drops below half its standard width. For
            // example, 3000 − 200 − 225 gives 2575.
            grid->setColumnWidth(
                2, std::max(h->contentColumnWidth - widened - pixelsToTwips(dx), start_layout::kColumnWidths[2] / 2));
        }
    }
    if (const auto& v = plan.vertical) {
        Grid1->resize(Grid1->width(), twipsToPixels(v->grid1Height));
        Grid2->move(Grid2->x(), twipsToPixels(v->grid2Top));
        T_memo->move(T_memo->x(), twipsToPixels(v->memoTop));
        // The bottom buttons stay at least 8 pixels below the clock when the calendar has pushed
        // the clock down.
        const int bottom = std::max(twipsToPixels(v->bottomButtonsTop), CurTime1->geometry().bottom() + 8);
        Command14->move(Command14->x(), bottom);
        cmd_syuryo->move(cmd_syuryo->x(), bottom);
    }
}
