// Which editor "メモ編集" starts, told the memo's encoding.
#include "common/test_main.h"

#include "presentation/memo_editor.h"

// Declares EditorCommand to Qt's meta-type system, so that it can be held in a QVariant.
Q_DECLARE_METATYPE(EditorCommand)

class TestMemoEditor : public QObject {
    Q_OBJECT
private slots:
    void command_data()
    {
        // The user's editor setting; empty or blank means none, and the editor is then looked for
        // among the installed ones.
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("program");   // empty: no command
        QTest::addColumn<QStringList>("arguments");
        const QString memo = QStringLiteral("/data/~0000042.txt");
        // Gedit is expected even though kate and pluma are found too and come first in the list.
        QTest::newRow("gedit first") << "" << QStringList{"kate", "pluma", "gedit"} << "/usr/bin/gedit"
                                     << QStringList{"--encoding=CP932", memo};
        QTest::newRow("pluma") << "" << QStringList{"kate", "pluma"} << "/usr/bin/pluma"
                               << QStringList{"--encoding=CP932", memo};
        // Mousepad, though found, gives no command at all.
        QTest::newRow("mousepad cannot read the extensions") << "" << QStringList{"mousepad"} << "" << QStringList{};
        QTest::newRow("kate takes the encoding as its own word")
            << "" << QStringList{"kate"} << "/usr/bin/kate" << QStringList{"--encoding", "CP932", memo};
        QTest::newRow("none known") << "" << QStringList{"vi"} << "" << QStringList{};
        // With a setting, its %f becomes the memo's path and the installed editors are not
        // consulted.
        QTest::newRow("configured with %f") << "leafpad --codeset=SHIFT_JIS %f" << QStringList{"gedit"} << "leafpad"
                                            << QStringList{"--codeset=SHIFT_JIS", memo};
        // The quoted program path keeps its space as one word.
        QTest::newRow("configured without %f: the file goes last")
            << "\"/opt/my editor/ed\" -x" << QStringList{} << "/opt/my editor/ed" << QStringList{"-x", memo};
        QTest::newRow("blank setting is no setting")
            << "   " << QStringList{"xed"} << "/usr/bin/xed" << QStringList{"--encoding=CP932", memo};
    }
    void command()
    {
        QFETCH(QString, configured);
        QFETCH(QStringList, installed);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // Looks a name up as a PATH search would: a name in installed becomes /usr/bin/name; any
        // other gives an empty string, meaning not found.
        const auto find = [&](const QString& name) {
            return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
        };
        const std::optional<EditorCommand> c =
            memoEditorCommand(QStringLiteral("/data/~0000042.txt"), configured, find);
        // A command is expected exactly when the row names a program.
        QCOMPARE(c.has_value(), !program.isEmpty());
        if (c) {
            QCOMPARE(c->program, program);
            QCOMPARE(c->arguments, arguments);
        }
    }
};

PORUKA_TEST_MAIN(TestMemoEditor)
#include "test_memo_editor.moc"
