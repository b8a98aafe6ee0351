#pragma once
// The other members whose lists the user views: the colleagues there are, in
// slot order. Per confirmation one is renamed or given a new directory, or
// one is removed, or colleagues are added (each into the first free slot: a
// second 追加 keeps the one typed and shows it in the list at once);
// entries() is then what the user chose, in order. The dialog changes
// nothing itself.

#include "store/settings_file.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class DriveListBox;
class DirListBox;
class Ui;

class F_memdata : public QDialog {
    Q_OBJECT
public:
    F_memdata(const AppSettings& settings, Ui& ui, QWidget* mainWindow);

    const std::vector<MemberEntry>& entries() const { return entries_; }

    QLabel* Label1;
    QListWidget* List1;   // the colleagues there are, each line with its slot
    QPushButton* Command3;   // 追加
    QPushButton* Command4;   // 削除
    QLabel* Label6;
    QLabel* Label4;
    QLineEdit* Text1;   // name before, read-only
    QLabel* Label5;
    QLineEdit* Text2;   // directory before, read-only
    QLabel* Label2;
    QLineEdit* Text3;   // name after
    QLabel* Label3;
    QLineEdit* Text4;   // directory after
    DriveListBox* Drive1;
    DirListBox* Dir1;
    QPushButton* Command1;
    QPushButton* Command2;

public slots:
    void Form_Load();
    void List1_Click();
    void Dir1_Change();
    void Dir1_Click();
    void Drive1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

private:
    // The slot of the line selected; 0 when none is.
    int selectedSlot() const;
    // The name and folder typed, checked (each problem told); false when not usable.
    bool typedTextsUsable();
    // A folder that holds no lists is kept only when the user says so.
    bool folderAccepted(const QString& folder);
    // The colleague typed after 追加 taken into the entries and the list.
    bool keepTypedColleague();
    void showAdding(bool adding);

    AppSettings working_;   // the settings as the entries so far leave them
    std::vector<MemberEntry> entries_;
    Ui& ui_;
    QWidget* mainWindow_;
    QString rememberedDrive_;
    bool adding_ = false;   // 追加 pressed: 決定 fills the first free slot
};
