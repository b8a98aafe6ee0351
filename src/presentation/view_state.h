#pragma once
// What the main window shows, as typed values.

// Whose lists the grids show: the user's own open lists, a colleague's open
// lists (read-only), or the user's archives of completed items.
enum class View { Own, Member, Completed };

// The list the user last clicked in; the editing commands act on its grid's
// current row. None until the first click.
enum class ListChoice { None, Todo, Schedule };

// What the window offers in the view on display.
struct CommandStates {
    bool change = false;   // 変更 and 完了: the own open items
    bool complete = false;
    bool remove = false;   // 削除 and メモ編集: the own items, open or archived
    bool memoEdit = false;
    bool transcribe = false;   // 転記: a colleague's items
    bool newItem = false;   // 新規 and a day of the calendar
    bool reopen = false;   // 完了を取り消す
    bool memberChoice = false;   // the member combo
    bool archives = false;   // the archives are on display
    bool operator==(const CommandStates&) const = default;
};

inline CommandStates commandsIn(View view)
{
    const bool own = view == View::Own;
    const bool completed = view == View::Completed;
    CommandStates c;
    c.change = c.complete = c.newItem = own;
    // The archives are the user's own: their items can be deleted and their
    // memos edited, whichever view the archives were opened from.
    c.remove = c.memoEdit = own || completed;
    c.transcribe = view == View::Member;
    c.reopen = c.archives = completed;
    c.memberChoice = !completed;
    return c;
}
