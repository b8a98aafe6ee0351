#pragma once
// What the main window does, without its widgets: start-up and shutdown,
// whose lists are on display (own, a colleague's, the archives), which list
// the user chose, the memo panel's text and path, the alarm's queue, and the
// commands, each with its checks and messages. It asks the user through Ui
// (messages) and Forms (dialogs), changes data only through the core, and
// answers every call with what the window is to show again (Redisplay).

#include "core/core.h"
#include "core/list_sort.h"
#include "presentation/alarm_choice.h"
#include "presentation/file_error_handler.h"
#include "presentation/forms.h"
#include "presentation/redisplay.h"
#include "presentation/view_state.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TimeSource;
class Ui;

inline const QString kEmptyListHint = QStringLiteral("新規（Ctrl+N）かカレンダーの日付で登録します");

class Presenter : public QObject {
    Q_OBJECT
public:
    // programDir holds the settings, the archives and the password file.
    Presenter(QString programDir, Ui& ui, Forms& forms, const TimeSource& time);

    // The window messages are shown over; without one, they are centred on
    // the screen.
    void attachWindow(QWidget* window);
    // The window moved, was resized, minimised or maximised: its placement
    // as the settings will keep it.
    void windowPlaced(const WindowPlacement& placement);

    // Start-up: the settings (the first start, a damaged file, old data, the
    // password), then both own lists and what a crash left half done. End:
    // the program ends without showing its window; nothing was written then.
    enum class [[nodiscard]] Start{Run, End};
    Start start();
    // Shutdown: the settings and both own lists written. False when something
    // could not be saved: told, nothing lost from memory, the window stays.
    bool quit();

    const ItemStore& store() const { return core_.store(); }
    const AppSettings& settings() const { return core_.settings(); }
    const QString& programDir() const { return core_.programDir(); }
    const QString& passwordPath() const { return core_.passwordPath(); }
    // The user's guide "使い方" opens: beside the program unless told otherwise.
    QString helpDocumentPath() const;
    void setHelpDocument(const QString& path) { helpDocument_ = path; }

    View view() const { return view_; }
    // The commands the view on display offers; commandsChanged() when it changes.
    CommandStates commands() const { return commandsIn(view_); }
    // Whose entry the member combo names: 0 the user, k colleague k.
    int shownMember() const { return shownMember_; }
    // The list the user clicked in last; the commands act on its grid's row.
    ListChoice selectedList() const { return selectedList_; }
    // The lists on display: f(ToDo list, schedule list), whichever view.
    template <class F> decltype(auto) withShownLists(F&& f) const
    {
        const ItemStore& s = core_.store();
        switch (view_) {
        case View::Member:
            return f(s.memberTodos, s.memberSchedules);
        case View::Completed:
            return f(s.doneTodos, s.doneSchedules);
        case View::Own:
            break;
        }
        return f(s.todos, s.schedules);
    }
    int shownTodoCount() const;
    int shownScheduleCount() const;
    int shownCount(ListChoice list) const;
    // The cells of `row` of the grid showing `list` (date, time, content,
    // person), read from the list on display when the grid asks.
    QStringList rowCells(ListChoice list, int row) const;
    // Whether `row` of the grid showing `list` holds an item, and which.
    bool holdsItem(ListChoice list, int row) const;
    ItemTexts itemTexts(ListChoice list, int row) const;
    QByteArray itemBytes(ListChoice list, int row) const;
    // The row of the item with that record in the grid showing `list`: `near`
    // when it is still there, else its first place; 0 when it is gone.
    int rowOf(ListChoice list, const QByteArray& record, int near) const;
    // What the status bar keeps saying of the lists on display: whose they
    // are (a colleague's, read only; the archives) and their order.
    QString viewNote() const;
    // The days of `month` of `year` on which an item of the lists on display falls.
    QList<int> daysWithItems(int year, int month) const;
    // What an empty list says: how to add an item, where items can be added.
    QString emptyListHint() const { return view_ == View::Own ? kEmptyListHint : QString(); }
    // The memo panel's text; memoChanged() each time it is set.
    const QString& memoText() const { return memoText_; }
    // The memo file "メモ編集" opens; also set by a click on a search hit.
    const QString& memoEditPath() const { return memoEditPath_; }

    // The lists on display anew, with their view, no row chosen, no memo.
    static Redisplay wholeView();

    // A click in a grid: it becomes the list the commands act on, and the memo
    // of its row shows. A row changed by the keyboard shows its memo too.
    Redisplay select(ListChoice list, int row);
    Redisplay rowChanged(ListChoice list, int row);
    // The member combo: the own lists (0) or colleague k's.
    Redisplay showMember(int k);
    // 完了表示 / 予定表示.
    Redisplay toggleCompleted();
    // 日時, 名前, 重要: both lists on display; nothing is written.
    Redisplay sort(SortOrder order, const YieldFn& yield);
    // A day of the calendar: the entry form on a new item; a registered item
    // goes to its place in time.
    Redisplay newItem(const QDate& day, const YieldFn& yield);
    // 変更 on the selected list's `row`, and a double click on `row` of `list`.
    Redisplay change(int row);
    Redisplay changeByDoubleClick(ListChoice list, int row);
    // 削除, 転記 and 完了 on the selected list's `row`.
    Redisplay deleteItem(int row);
    Redisplay transcribe(int row);
    Redisplay complete(int row);
    // 元に戻す and やり直し of the session's commands, in any view; and in
    // 完了表示 an archived item back into its open list.
    Redisplay undo();
    Redisplay redo();
    Redisplay reopen(int row);
    // historyChanged() when either changes.
    bool canUndo() const { return core_.canUndo(); }
    bool canRedo() const { return core_.canRedo(); }
    // メモ編集, 使い方, 検索 and the settings dialogs.
    Redisplay editMemo();
    void openHelp();
    void search();
    Redisplay editOwnSettings();
    Redisplay editMembers();
    Redisplay editPassword();
    // 「iCalendar に書き出す…」: the lists on display (a colleague's as shown,
    // secret items masked; in 完了表示 the own open lists) into a file the
    // user chooses.
    Redisplay exportCalendar();
    // 「印刷…」: the lists on display, in their order, a colleague's as shown,
    // in a print preview.
    Redisplay print();
    // What 「印刷…」 prints: the lists on display as the grids show them.
    PrintDocument printedDocument() const;
    // Whose lists an export or a print takes: f(ToDo list, schedule list,
    // their owner's name, their folder).
    template <class F> decltype(auto) withExportedLists(F&& f) const
    {
        const ItemStore& s = core_.store();
        const AppSettings& settings = core_.settings();
        if (view_ == View::Member)
            return f(s.memberTodos, s.memberSchedules, settings.memberName(shownMember_),
                     settings.memberDirectory(shownMember_));
        return f(s.todos, s.schedules, settings.ownName(), settings.ownDirectory());
    }

    // The alarm: the "HH:MM" the clock is to be armed with ("23:59" when
    // none), and, when it went off at `rang`, the notices of the items due
    // (each shown in turn, including those that came due meanwhile) and the
    // next alarm. `unseen`: the window is minimised or behind others, so the
    // desktop is told as well.
    QString armAlarm(bool sameMinute);
    QString alarmRang(const QString& rang, bool unseen);
    // The item the alarm was last armed for.
    const std::optional<AlarmNotice>& alarmNotice() const { return alarmNotice_; }

    // Another copy of the program on the same data folder, or a colleague's
    // program: what changed in the files on display is taken in. Quiet: a
    // file that cannot be read now is looked at next time.
    Redisplay followFiles();
    // The folders whose files are on display: to be watched.
    QStringList watchedFolders() const;

signals:
    // The member list may have changed: the combo is to be refilled.
    void membersChanged();
    // Another view is on display: commands() changed.
    void commandsChanged();
    // canUndo() or canRedo() changed.
    void historyChanged();
    // The memo panel's text was set (memoText()).
    void memoChanged();

private:
    FileErrorHandler trap(TrapVariant variant);
    void setView(View view);
    // After anything that may have run, undone or made again a command.
    void noteHistory();
    // The settings dialogs, also as the trap's repairs; true when accepted.
    bool askOwnSettings();
    bool askMembers();
    void tell(const QString& text);
    EntryContext entryContext(TargetKind kind, int row, const QDate& calendarDate);
    // The entry form on the item in `row` of `list`, then that row again.
    Redisplay changeAt(ListChoice list, int row);
    int memoNumberAt(ListChoice list, int row) const;
    QString memoOf(ListChoice list, int row);
    QString readMemoText(const QString& directory, int memoNo);
    QString chooseNextAlarm(const QString& after, bool inclusive);
    std::optional<AlarmNotice> alarmDue(const QString& alarmTime);
    template <class F> decltype(auto) withShownList(ListChoice list, F&& f) const
    {
        return withShownLists([&](const auto& todos, const auto& schedules) -> decltype(auto) {
            return list == ListChoice::Todo ? f(todos) : f(schedules);
        });
    }
    // A command the core ran (or did not): the status note, and the grids
    // refilled when another copy's changes were taken in on the way.
    JobResult shown(JobResult result, Command command, const QString& item, Redisplay& display);
    // The content of the item `d` chooses, if any.
    QString chosenContent(const Redisplay& d) const;
    Redisplay takeBack(Core::UndoResult result, bool undo);
    // Start-up pieces (presenter_startup.cpp).
    bool loadOwnListAtStartup(ListKind kind);
    bool recoverSettings(FileErrorHandler& handler, const SettingsRead& read);
    bool convertOldVersion(const QString& dataDirectory);
    bool askPassword(FileErrorHandler& handler);
    void tellNoLineEnds(const QString& path);
    bool loadMember(int k);
    // The archives read into the store for 完了表示; false when given up.
    bool loadArchives();
    template <class T> bool loadArchive(FileErrorHandler& handler, ListKind kind, ItemList<T>& out);
    void tellArchiveFull(ListKind kind);
    // A job record kept aside at the start, and what was found half done instead.
    void tellJobsAside(const Core::JobsAside& aside, const std::vector<Core::HalfDone>& finished);
    // An item a command put into an own list goes to its place in the order
    // the own lists were last sorted in (`sortAgain`), and is chosen, now or
    // as soon as the own lists are on display again.
    void place(const std::optional<JobResult::Placed>& placed, bool sortAgain, Redisplay& d);
    void choosePlaced(Redisplay& d);
    // The memo panel emptied: its file is no longer followed, メモ編集 opens none.
    void forgetMemo();
    Redisplay withoutMemo(Redisplay d);
    void showMemo(const QString& text);
    // A command the core refused for want of room; `outcome` says what did not happen.
    void tellFull(const JobResult::Full& full, const QString& outcome);
    // What a command the core refused was refused for (nothing when it was not).
    void tellRefused(const JobResult& result, Command command);

    Core core_;
    Ui& ui_;
    Forms& forms_;
    const TimeSource& time_;
    QWidget* window_ = nullptr;

    // The colleague's list files on display and the versions shown.
    QString memberTodoPath_, memberSchedulePath_;
    Fingerprint memberTodoSeen_, memberScheduleSeen_;

    View view_ = View::Own;
    bool couldUndo_ = false;   // as historyChanged() last told
    bool couldRedo_ = false;
    int shownMember_ = 0;
    ListChoice selectedList_ = ListChoice::None;
    // The order the lists on display were last sorted in; none: as read.
    std::optional<SortOrder> ownOrder_;
    std::optional<SortOrder> otherOrder_;   // a colleague's lists, the archives
    std::optional<JobResult::Placed> toChoose_;   // an item placed while other lists were shown

    QString memoEditPath_;
    QString memoText_;
    struct ShownMemo {
        QString path;   // the memo file the panel shows, if any
        Fingerprint seen;
    } shownMemo_;
    QString helpDocument_;
    QString rangAt_;   // date and minute of the last alarm that went off
    std::optional<AlarmNotice> alarmNotice_;
};

// "他のパソコンでの変更を取り込みました。" and the like.
QString takenInNote(bool keptBoth);
// An own list at its 30000 items: nothing more goes into it.
inline const QString kListFullMessage = QStringLiteral("３００００件を越えたので登録できません。");
// The status bar's note after a command on `item` (its content): "登録しました：電話"
// and the like.
QString doneNote(Command command, const QString& item = {});
// What the sort buttons call an order: "日時", "名前", "重要".
QString sortName(SortOrder order);
// What the status bar and the messages call a command: "登録" and the like.
QString commandName(Command command);
