/*
 * Builds the search dialog, lays it out and wires its buttons and grid to the slots. A search
 * checks that the chosen file exists and reads it under an exclusive lock through the context's
 * error handler. It then hands the bytes to searchRecords with a callback that lets events run and
 * reports whether to go on. showHits copies the hits into hits_ and the grid. Grid clicks map a
 * row back to hits_, load that hit's memo start and store the memo path in the context for the
 * edit button. searching_ blocks a second search while one runs. stopRequested_, set by reject()
 * or closeEvent(), ends a running search at its next callback.
 */
#include "maintenance/f_kensaku.h"

#include "store/file_access.h"
#include "store/memo.h"
#include "ui/centre.h"
#include "ui/dialog_buttons.h"
#include "ui/grid.h"
#include "ui/named.h"
#include "ui/scrolling_sheet.h"
#include "ui/ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One width per grid column, in the order date, time, content, name, in the grid's own units.
constexpr int kColumnWidths[] = {1000, 700, 3910, 785};

QString titleOf(SearchTarget target)
{
    switch (target) {
    case SearchTarget::Todo:
        return QStringLiteral("やること(検索結果");
    case SearchTarget::Schedule:
        return QStringLiteral("予定(検索結果");
    case SearchTarget::DoneTodo:
        return QStringLiteral("やること【完了】(検索結果");
    case SearchTarget::DoneSchedule:
        break;
    }
    return QStringLiteral("予定【完了】(検索結果");
}

}   // namespace

// The QDialog base is initialised before ctx_, so context.mainWindow is read before the move
// empties context.
F_kensaku::F_kensaku(SearchContext context) : QDialog(context.mainWindow), ctx_(std::move(context))
{
    setObjectName(QStringLiteral("F_kensaku"));
    Label1 = named<QLabel>("Label1", this, QStringLiteral("検索ｷｰﾜｰﾄﾞ"));
    Text1 = named<QLineEdit>("Text1", this);
    Frame1 = named<QGroupBox>("Frame1", this, QStringLiteral("検索する対象"));
    Option1 = named<QRadioButton>("Option1", Frame1, QStringLiteral("やること"));
    Option2 = named<QRadioButton>("Option2", Frame1, QStringLiteral("予定"));
    Option3 = named<QRadioButton>("Option3", Frame1, QStringLiteral("やること(完了)"));
    Option4 = named<QRadioButton>("Option4", Frame1, QStringLiteral("予定(完了)"));
    chk_aimai = named<QCheckBox>("chk_aimai", this,
                                 QStringLiteral("全角・半角、ひらがな・カタカナ、大文字・小文字を区別しない"));
    Command1 = named<QPushButton>("Command1", this, QStringLiteral("検索"));
    Grid1 = named<Grid>("Grid1", this);
    Text2 = named<QPlainTextEdit>("Text2", this);
    Text2->setReadOnly(true);
    Command2 = named<QPushButton>("Command2", this, QStringLiteral("メモ編集"));
    Command3 = named<QPushButton>("Command3", this, QStringLiteral("検索終了"));
    Command1->setDefault(true);   // Enter in the keyword box searches

    // The four radio buttons share Frame1 as their parent, so Qt keeps exactly one of them
    // checked.
    auto* options = new QHBoxLayout(Frame1);
    for (QRadioButton* o : {Option1, Option2, Option3, Option4})
        options->addWidget(o);
    auto* keyword = new QHBoxLayout;
    keyword->addWidget(Label1);
    keyword->addWidget(Text1, 1);
    keyword->addWidget(Command1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    // The folding choice goes with the keyword; on a small screen the sheet
    // scrolls rather than cut it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keyword);
    layout->addWidget(chk_aimai);
    layout->addWidget(Frame1);
    // Stretch 3 against Text2's 1 gives the grid three times as much of any extra height.
    layout->addWidget(Grid1, 3);
    layout->addWidget(Text2, 1);
    layout->addLayout(buttons);
    putOnScrollingSheet(*this, *layout, 1, QSize(640, 480));

    connect(Command1, &QPushButton::clicked, this, &F_kensaku::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &F_kensaku::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &F_kensaku::Command3_Click);
    connect(Grid1, &Grid::Click, this, &F_kensaku::Grid1_Click);
    // Runs last, once every widget it resets exists.
    Form_Load();
}

void F_kensaku::Form_Load()
{
    centreOver(*this, ctx_.mainWindow);
    setWindowTitle(kAppTitle);
    Text1->clear();
    Text2->clear();
    Option1->setChecked(true);
    chk_aimai->setChecked(false);
    // A single row leaves only the heading row; results are added below it.
    Grid1->setRows(1);
    Grid1->setCols(4);
    const QStringList headings{QStringLiteral("年/月/日"), QStringLiteral("時:分"), QStringLiteral("やること(0件)"),
                               QStringLiteral("名前")};
    for (int c = 0; c < 4; ++c) {
        Grid1->setColumnWidth(c, kColumnWidths[c]);
        Grid1->setColumnAlignment(c, Qt::AlignCenter);
        // The grid writes through a current-cell cursor, so the row and column are set before each
        // setText.
        Grid1->setRow(0);
        Grid1->setCol(c);
        Grid1->setText(headings[c]);
    }
    // The samples include "完了日付" because showHits renames this heading for archives, and the
    // column must fit either heading.
    Grid1->widenColumnFor(0, {QStringLiteral("2026/12/31"), QStringLiteral("完了日付"), headings[0]});
    Grid1->widenColumnFor(1, {QStringLiteral("00:00"), headings[1]});
}

SearchTarget F_kensaku::target() const
{
    if (Option2->isChecked())
        return SearchTarget::Schedule;
    if (Option3->isChecked())
        return SearchTarget::DoneTodo;
    if (Option4->isChecked())
        return SearchTarget::DoneSchedule;
    return SearchTarget::Todo;
}

void F_kensaku::Command1_Click()
{
    // One search at a time: the button stays usable while the window repaints,
    // but a second press meanwhile does nothing.
    if (searching_)
        return;
    const SearchTarget searched = target();
    // Archives are looked up in the program folder, with a separator appended; live lists are
    // looked up in the data folder.
    const QString dir = isArchive(searched) ? withTrailingSeparator(ctx_.programDirectory) : ctx_.dataDirectory;
    const QString name = searchFileName(searched);
    // The file name is matched ignoring case, and the message shows it in lower case.
    if (!fileExistsIgnoringCase(dir, name)) {
        ctx_.ui.message(this, name.toLower() + QStringLiteral("ファイルがありません。"));
        return;
    }
    searching_ = true;
    // Reset here so that a stop requested by an earlier close cannot end this search.
    stopRequested_ = false;
    SearchResult result;
    bool read = false;
    {
        // Scoped to this block, so the busy pointer is gone before any message below is shown.
        const BusyPointer busy(ctx_.ui);
        ReadResult file;
        FileErrorHandler handler = ctx_.trap();
        // The lambda keeps the whole read result in file and returns only its status. readOrGiveUp
        // is false when the user gives up, and then nothing is searched.
        read = handler.readOrGiveUp(
            [&] { return (file = readFile(resolvePath(dir, name), Locking::Exclusive)).status; }, Scope::Own);
        if (read)
            result = searchRecords(file.bytes, searched, Text1->text(),
                                   chk_aimai->isChecked() ? Matching::Folded : Matching::Exact, [this] {
                                       ctx_.ui.yieldToEvents();
                                       return !stopRequested_;
                                   });
    }
    // Cleared before any early return, so the next press can search again.
    searching_ = false;
    // Given up, or stopped by closing the dialog: the previous result stays.
    if (!read || result.stopped)
        return;
    showHits(searched, result.hits);
    // cut means the hit limit was reached, so more records may have matched.
    if (result.cut)
        ctx_.ui.message(
            this, QStringLiteral("検索結果が１００件を越えましたので\n１００件を越えた分は検索を打ち切りました。"));
}

void F_kensaku::showHits(SearchTarget target, const std::vector<SearchHit>& hits)
{
    // Copied so that Grid1_Click can map a clicked row back to its hit.
    hits_ = hits;
    Grid1->setRow(0);
    Grid1->setCol(0);
    Grid1->setText(isArchive(target) ? QStringLiteral("完了日付") : QStringLiteral("年/月/日"));
    Grid1->setCol(2);
    Grid1->setText(titleOf(target) + QString::number(hits.size()) + QStringLiteral("件)"));
    std::vector<QStringList> rows;
    rows.reserve(hits.size());
    for (const SearchHit& hit : hits)
        rows.push_back({hit.date, hit.time, hit.content, hit.person});
    Grid1->replaceItems(std::move(rows));
    // The memo of an earlier selection no longer matches any row.
    Text2->clear();
}

void F_kensaku::Grid1_Click()
{
    const int r = Grid1->row();
    // Row 0 holds the headings, so row r shows hits_[r - 1]; for example row 3 is hits_[2]. The
    // heading row, an out-of-range row or a hit without a memo all give 0.
    const int memoNo = r >= 1 && r <= int(hits_.size()) ? hits_[std::size_t(r - 1)].memoNo : 0;
    Text2->clear();
    if (memoNo == 0) {
        // With the path cleared, Command2_Click does nothing.
        ctx_.setMemoEditPath(QString());
        return;
    }
    const QString path = memoPath(ctx_.dataDirectory, memoNo);
    ctx_.setMemoEditPath(path);
    MemoRead memo;
    // The handler's own result is ignored; the text is shown only when the read status is ok.
    FileErrorHandler handler = FileErrorHandler::forMemo(ctx_.ui, this, memoNo);
    (void)handler.run(
        [&] { return (memo = readMemoStart(resolvePath(ctx_.dataDirectory, memoFileName(memoNo)))).status; },
        Scope::Own, StepKind::Read);
    if (memo.status.ok())
        Text2->setPlainText(memo.text);
}

void F_kensaku::Command2_Click()
{
    const QString path = ctx_.memoEditPath();
    if (path.isEmpty())
        return;
    // A memo file that is missing, or an editor that cannot open it, both lead to the same
    // warning.
    if (!QFileInfo(path).isFile() || !ctx_.ui.editMemo(path))
        ctx_.ui.message(this,
                        QStringLiteral("メモファイル（%1）を開けませんでした。").arg(QDir::toNativeSeparators(path)),
                        MsgButtons::Ok, MsgIcon::Exclamation);
}

void F_kensaku::Command3_Click() { reject(); }

void F_kensaku::reject()
{
    // Closing stops a search that is running; it ends at its next look.
    stopRequested_ = true;
    QDialog::reject();
}

// Closing from the title bar arrives here rather than through reject(), so the flag is also set
// here.
void F_kensaku::closeEvent(QCloseEvent* event)
{
    stopRequested_ = true;
    QDialog::closeEvent(event);
}
