/*
 * Runs a modal list of colleagues, each line carrying its slot number, beside a name and folder
 * editor fed by drive and folder lists. Choosing a line loads its name and folder for a rename. 追加
 * switches to adding mode, where each colleague typed goes into the first free slot of working_, a
 * copy of the settings kept in step with the entries. Confirming, removing or a second 追加 appends
 * a MemberEntry to entries_. 決定 and 削除 then close the dialog with accept(), and 中止 closes it with
 * reject().
 */
#include "settings/f_memdata.h"

#include "settings/typed_text.h"

#include "settings/drive_follow.h"
#include "store/file_access.h"
#include "store/list_file.h"
#include "store/settings_file.h"
#include "ui/centre.h"
#include "ui/dialog_buttons.h"
#include "ui/dir_list.h"
#include "ui/drive_list.h"
#include "ui/named.h"
#include "ui/ui.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel* label(const char* name, const QString& text, QWidget* parent)
{
    auto* l = named<QLabel>(name, parent, text);
    l->setWordWrap(true);
    return l;
}

}   // namespace

F_memdata::F_memdata(const AppSettings& settings, Ui& ui, QWidget* mainWindow)
    : QDialog(mainWindow), working_(settings), ui_(ui), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("F_memdata"));

    Label1 = label(
        "Label1",
        QStringLiteral(
            "やることや予定を見たい人の名前と、その人のデータが格納されているドライブ、ディレクトリを指定して下さい。"),
        this);
    List1 = named<QListWidget>("List1", this);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label6 = label("Label6", QStringLiteral("←変更前の名前をここから　選んで下さい"), this);
    Label4 = label("Label4", QStringLiteral("氏名(変更前)"), this);
    Text1 = named<QLineEdit>("Text1", this);
    Text1->setReadOnly(true);
    Label5 = label("Label5", QStringLiteral("ディレクトリ(変更前)"), this);
    Text2 = named<QLineEdit>("Text2", this);
    Text2->setReadOnly(true);
    Label2 = label("Label2", QStringLiteral("氏名(変更後)"), this);
    Text3 = named<QLineEdit>("Text3", this);
    Label3 = label("Label3", QStringLiteral("ディレクトリ(変更後)"), this);
    Text4 = named<QLineEdit>("Text4", this);
    Drive1 = named<DriveListBox>("Drive1", this);
    Dir1 = named<DirListBox>("Dir1", this);
    Command1 = named<QPushButton>("Command1", this, QStringLiteral("決定"));
    Command2 = named<QPushButton>("Command2", this, QStringLiteral("中止"));
    Command3 = named<QPushButton>("Command3", this, QStringLiteral("追加"));
    Command4 = named<QPushButton>("Command4", this, QStringLiteral("削除"));
    // Without autoDefault these two never become the default button on focus, so Enter goes to the
    // dialog's default button even while one of them has focus.
    Command3->setAutoDefault(false);
    Command4->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(Label6, 0, 0, 1, 2);
    fields->addWidget(Label4, 1, 0);
    fields->addWidget(Text1, 1, 1);
    fields->addWidget(Label5, 2, 0);
    fields->addWidget(Text2, 2, 1);
    fields->addWidget(Label2, 3, 0);
    fields->addWidget(Text3, 3, 1);
    fields->addWidget(Label3, 4, 0);
    fields->addWidget(Text4, 4, 1);
    fields->addWidget(Drive1, 5, 0, 1, 2);
    fields->addWidget(Dir1, 6, 0, 1, 2);
    fields->setRowStretch(6, 1);
    fields->setColumnStretch(1, 1);

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(Command3);
    listButtons->addWidget(Command4);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(List1, 1);
    listColumn->addLayout(listButtons);
    auto* middle = new QHBoxLayout;
    middle->addLayout(listColumn, 2);
    middle->addLayout(fields, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle, 1);
    finishWithButtons(*this, *layout, *Command1, *Command2, QSize(600, 460));

    connect(List1, &QListWidget::currentRowChanged, this, &F_memdata::List1_Click);
    // A click on the line already chosen fills the texts again.
    connect(List1, &QListWidget::itemClicked, this, &F_memdata::List1_Click);
    connect(Dir1, &DirListBox::pathChanged, this, &F_memdata::Dir1_Change);
    connect(Dir1, &QAbstractItemView::clicked, this, &F_memdata::Dir1_Click);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &F_memdata::Drive1_Change);
    // A path typed moves the lists to it (or the nearest folder above it that exists).
    connect(Text4, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Both lists are silenced while they move: Dir1_Change and Drive1_Change would write the
        // folder they settle on into Text4, replacing what is being typed; for example, a typed
        // /srv/new that does not exist yet would become /srv.
        const QSignalBlocker keepDrive(Drive1);
        const QSignalBlocker keepText(Dir1);
        rememberedDrive_ = startAtFolder(*Drive1, *Dir1, typed);
    });
    connect(Command1, &QPushButton::clicked, this, &F_memdata::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &F_memdata::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &F_memdata::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &F_memdata::Command4_Click);

    Form_Load();
}

void F_memdata::Form_Load()
{
    centreOver(*this, mainWindow_);
    setWindowTitle(kAppTitle);
    rememberedDrive_ = startAtWorkingDirectory(*Drive1, *Dir1);
    // The texts are cleared only after the lists start: moving the lists fires Dir1_Change or
    // Drive1_Change, which write the folder into Text4.
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text4->clear();

    // Refilling the list is silenced so that clear() and the new lines do not fire
    // currentRowChanged into List1_Click.
    const QSignalBlocker block(List1);
    List1->clear();
    for (int slot : usedMemberSlots(working_)) {
        // Slot 0 gets no line: 0 is what selectedSlot returns for no choice, so such a line could
        // never be renamed or removed.
        if (slot == 0)
            continue;
        auto* line = new QListWidgetItem(working_.memberName(slot), List1);
        line->setData(Qt::UserRole, slot);
    }
}

int F_memdata::selectedSlot() const
{
    // Focus alone can make a line current without selecting it; that is no choice.
    const QListWidgetItem* item = List1->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

void F_memdata::List1_Click()
{
    const int slot = selectedSlot();
    if (slot == 0)
        return;
    // Choosing a line ends adding mode, so 決定 renames this slot instead of filling the first free
    // one.
    showAdding(false);
    Text1->setText(working_.memberName(slot));
    Text2->setText(working_.memberDirectory(slot));
    Text3->setFocus();
}

void F_memdata::showAdding(bool adding)
{
    adding_ = adding;
    Label2->setText(adding ? QStringLiteral("氏名(追加)") : QStringLiteral("氏名(変更後)"));
    Label3->setText(adding ? QStringLiteral("フォルダ(追加)") : QStringLiteral("ディレクトリ(変更後)"));
}

bool F_memdata::keepTypedColleague()
{
    if (!typedTextsUsable())
        return false;
    // A slot of 0 means no free slot is left; the folder always ends in a separator, so /srv/a
    // becomes /srv/a/.
    const int slot = firstFreeSlot(working_);
    const QString folder = withTrailingSeparator(Text4->text());
    if (slot == 0 || !folderAccepted(folder))
        return false;
    entries_.push_back({slot, Text3->text(), folder, false});
    // working_ takes the new member too, keeping it the settings as the entries so far leave them;
    // the new line carries its slot like the lines from Form_Load.
    working_.members[std::size_t(slot)] = {Field(Text3->text()), Field(folder)};
    auto* line = new QListWidgetItem(Text3->text(), List1);
    line->setData(Qt::UserRole, slot);
    return true;
}

void F_memdata::Command3_Click()
{
    // A colleague typed after the last 追加 is kept, or what is missing told.
    if (adding_ && !(Text3->text().isEmpty() && Text4->text().isEmpty())) {
        if (!keepTypedColleague())
            return;
        // Text3 is cleared below too, so both fields are empty and a 決定 pressed right after
        // accepts the kept entries as they are.
        Text4->clear();
    }
    // Checked after keeping the typed colleague, since that colleague may have taken the last free
    // slot.
    if (firstFreeSlot(working_) == 0) {
        ui_.message(this, QStringLiteral("これ以上メンバーを追加できません（９９人まで）。"), MsgButtons::Ok,
                    MsgIcon::Exclamation);
        return;
    }
    showAdding(true);
    // No line stays selected, so selectedSlot gives 0 and 削除 asks for a choice.
    List1->clearSelection();
    Text1->setText(QStringLiteral("（新しいメンバー）"));
    Text2->clear();
    Text3->clear();
    Text3->setFocus();
}

void F_memdata::Command4_Click()
{
    const int slot = selectedSlot();
    if (slot == 0) {
        ui_.message(this, QStringLiteral("削除するメンバーを選んで下さい。"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (ui_.message(this,
                    QStringLiteral("%1 さんをメンバーから外しますか？\n（%1 さんのデータはそのまま残ります）")
                        .arg(working_.memberName(slot)),
                    MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // A removal carries no name or folder; the dialog closes at once, so a removal ends the round,
    // after any colleagues already kept by 追加.
    entries_.push_back({slot, QString(), QString(), true});
    accept();
}

void F_memdata::Dir1_Change() { Text4->setText(Dir1->path()); }

void F_memdata::Dir1_Click() { Text4->setText(Dir1->path()); }

void F_memdata::Drive1_Change()
{
    // The result is not needed here: whether the drive was followed or undone, Text4 shows where
    // the folder list is now.
    followDriveChoice(*Drive1, *Dir1, rememberedDrive_, ui_);
    Text4->setText(Dir1->path());
}

bool F_memdata::typedTextsUsable()
{
    // Empty fields are checked before the content checks, and each failure puts the focus on the
    // field at fault.
    if (Text3->text().isEmpty()) {
        ui_.beep();
        ui_.message(this, QStringLiteral("変更後の名前を入力して下さい。"), MsgButtons::Ok, MsgIcon::Exclamation);
        Text3->setFocus();
        return false;
    }
    if (Text4->text().isEmpty()) {
        ui_.beep();
        ui_.message(this, QStringLiteral("データを格納するディレクトリを指定して下さい。"), MsgButtons::Ok,
                    MsgIcon::Exclamation);
        Text4->setFocus();
        return false;
    }
    if (const QString problem = nameTextProblem(Text3->text(), QStringLiteral("氏名(変更後)")); !problem.isEmpty()) {
        ui_.beep();
        ui_.message(this, problem, MsgButtons::Ok, MsgIcon::Exclamation);
        Text3->setFocus();
        return false;
    }
    if (const QString problem = directoryTextProblem(Text4->text()); !problem.isEmpty()) {
        ui_.beep();
        ui_.message(this, problem, MsgButtons::Ok, MsgIcon::Exclamation);
        Text4->setFocus();
        return false;
    }
    return true;
}

bool F_memdata::folderAccepted(const QString& folder)
{
    // A folder holding the file of either list kind as a regular file (fileSize is -1 otherwise),
    // matched by resolvePath also in other letter case, is taken without asking.
    for (ListKind kind : {ListKind::Todo, ListKind::Schedule})
        if (fileSize(resolvePath(folder, listFileName(kind))) >= 0)
            return true;
    if (ui_.message(this,
                    QStringLiteral("%1 には、やることや予定のファイル（todo.dat、SCHE.DAT）がありません。\n"
                                   "このフォルダで登録しますか？")
                        .arg(QDir::toNativeSeparators(folder)),
                    MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes)
        return true;
    // Focus goes to the folder field so the user can type another folder.
    Text4->setFocus();
    return false;
}

void F_memdata::Command1_Click()
{
    // Colleagues added already, and nothing typed since: they are the answer.
    if (adding_ && !entries_.empty() && Text3->text().isEmpty() && Text4->text().isEmpty()) {
        accept();
        return;
    }
    if (!typedTextsUsable())
        return;
    // In adding mode this is the first free slot, otherwise the selected line's slot; 0 means
    // either that none is free or that no line is chosen.
    const int slot = adding_ ? firstFreeSlot(working_) : selectedSlot();
    if (slot == 0) {
        ui_.message(this, QStringLiteral("変更する名前を指定して下さい。"), MsgButtons::Ok, MsgIcon::Exclamation);
        Text3->setFocus();
        return;
    }
    const QString folder = withTrailingSeparator(Text4->text());
    // A folder kept as it was is not looked at again.
    const bool sameFolder = !adding_ && folder == working_.memberDirectory(slot);
    if (!sameFolder && !folderAccepted(folder))
        return;
    // One entry per confirmation; it follows any colleagues kept by earlier 追加 presses.
    entries_.push_back({slot, Text3->text(), folder, false});
    accept();
}

void F_memdata::Command2_Click() { reject(); }
