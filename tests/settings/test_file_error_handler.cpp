/*
 * Checks how FileErrorHandler reacts when a file step fails: which message it shows through
 * FakeUi, which repair callback it calls, how often it retries and whether the result is ok or
 * given up. Each test builds a handler from a TrapVariant, a FakeUi, a null pointer and a set of
 * callbacks, then passes a ScriptedStep to run() with a scope and step kind. The step returns its
 * listed errors in turn and then succeeds, counting each call, so the attempt count shows how many
 * retries happened. Answers queued on the FakeUi stand for the user's choice at each message.
 */
#include "common/fake_ui.h"
#include "common/test_main.h"
#include "presentation/file_error_handler.h"

#include <QList>

namespace {

// Expected for a missing file or folder.
const QString kInvalid = QStringLiteral("指定されたパスが不正です。");
// In-use wording outside start-up.
const QString kUser = QStringLiteral("ただいま別のユーザがファイルを使用中です。\nもう一度実行して下さい。");
// In-use wording at start-up.
const QString kPerson = QStringLiteral("ただいま別の人がファイルを使用中です。\nもう一度実行して下さい。");

// A step that fails with the given conditions, one per attempt, then succeeds.
struct ScriptedStep {
    // One error per call in order; past the end the error keeps its default, which run treats as
    // success here.
    QList<FileError> failures;
    int attempts = 0;
    FileStatus operator()()
    {
        FileStatus s;
        if (attempts < failures.size())
            s.error = failures[attempts];
        // Every status carries the same path, so messages that name the file can be checked for
        // it.
        s.path = QStringLiteral("/data/todo.dat");
        // Counted on every call; run gets the step through std::ref so the count lands on this
        // object, not on a copy.
        ++attempts;
        return s;
    }
};

}   // namespace

// Registers the enums with Qt's meta-type system so QTest::addColumn and QFETCH accept them.
Q_DECLARE_METATYPE(TrapVariant)
Q_DECLARE_METATYPE(Scope)
Q_DECLARE_METATYPE(StepKind)
Q_DECLARE_METATYPE(FileError)

class TestFileErrorHandler : public QObject {
    Q_OBJECT
private slots:
    // Each row: variant, scope and step kind, the one error returned first, whether the repair
    // dialog is accepted, then expected attempts, outcome, messages and callbacks shown.
    void reactsToEachCondition_data()
    {
        QTest::addColumn<TrapVariant>("variant");
        QTest::addColumn<Scope>("scope");
        QTest::addColumn<StepKind>("kind");
        QTest::addColumn<FileError>("error");
        QTest::addColumn<bool>("repairAccepted");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("gaveUp");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("repairs");   // "member" / "own"

        using V = TrapVariant;
        QTest::newRow("member folder missing, repaired")
            << V::Shared << Scope::Member << StepKind::Read << FileError::PathNotFound << true << 2 << true << false
            << QStringList{kInvalid} << QStringList{"member"};
        // Cancelling the member dialog gives the step up after one attempt instead of retrying the
        // same failure.
        QTest::newRow("member file missing, dialog cancelled: no endless retry")
            << V::Shared << Scope::Member << StepKind::Read << FileError::FileNotFound << false << 1 << false << true
            << QStringList{kInvalid} << QStringList{"member"};
        QTest::newRow("own folder missing outside start-up: own dialog")
            << V::Shared << Scope::Own << StepKind::Write << FileError::PathNotFound << true << 2 << true << false
            << QStringList{kInvalid} << QStringList{"own"};
        QTest::newRow("start-up: own dialog even for a read")
            << V::Startup << Scope::Own << StepKind::Read << FileError::FileNotFound << true << 2 << true << false
            << QStringList{kInvalid} << QStringList{"own"};
        QTest::newRow("in use: retried after OK")
            << V::Shared << Scope::Member << StepKind::Read << FileError::PermissionDenied << true << 2 << true << false
            << QStringList{kUser} << QStringList{};
        QTest::newRow("in use at start-up: other wording")
            << V::Startup << Scope::Own << StepKind::Read << FileError::PermissionDenied << true << 2 << true << false
            << QStringList{kPerson} << QStringList{};
        // A read failing with Other shows nothing and ends neither ok nor given up.
        QTest::newRow("other read failure: passed over in silence")
            << V::Shared << Scope::Member << StepKind::Read << FileError::Other << true << 1 << false << false
            << QStringList{} << QStringList{};
        // Under the memo variant a missing file goes to the memo callback with no message box and
        // no retry.
        QTest::newRow("memo missing: told, not retried")
            << V::Memo << Scope::Own << StepKind::Read << FileError::FileNotFound << true << 1 << false << false
            << QStringList{} << QStringList{"memo"};
        QTest::newRow("memo in use: nothing") << V::Memo << Scope::Own << StepKind::Read << FileError::PermissionDenied
                                              << true << 1 << false << false << QStringList{} << QStringList{};
    }
    void reactsToEachCondition()
    {
        QFETCH(TrapVariant, variant);
        QFETCH(Scope, scope);
        QFETCH(StepKind, kind);
        QFETCH(FileError, error);
        QFETCH(bool, repairAccepted);
        QFETCH(int, attempts);
        QFETCH(bool, ok);
        QFETCH(bool, gaveUp);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, repairs);

        FakeUi ui;
        QStringList shown;
        int applied = 0;
        // Callbacks in order: member dialog, own dialog, memo notice, apply a repair, and a last
        // one left empty; each records its name in shown.
        FileErrorHandler handler(variant, ui, nullptr,
                                 {[&]() -> std::vector<MemberEntry> {
                                      shown << "member";
                                      // Accepting returns one default entry; refusing returns
                                      // none, which the handler treats as a cancel.
                                      return repairAccepted ? std::vector{MemberEntry{}} : std::vector<MemberEntry>{};
                                  },
                                  [&]() -> std::optional<OwnEntry> {
                                      shown << "own";
                                      return repairAccepted ? std::optional(OwnEntry{}) : std::nullopt;
                                  },
                                  [&](const FileStatus&) { shown << "memo"; },
                                  [&](const Repair&) {
                                      // Counts applied repairs and returns an empty list.
                                      ++applied;
                                      return QStringList();
                                  },
                                  {}});
        ScriptedStep step{{error}};
        const TrapResult r = handler.run(std::ref(step), scope, kind);
        QCOMPARE(step.attempts, attempts);
        QCOMPARE(r.ok(), ok);
        QCOMPARE(r.gaveUp, gaveUp);
        QCOMPARE(ui.messageTexts(), messages);
        QCOMPARE(shown, repairs);
        // A repair the user accepted is applied once for each retry it brings.
        QCOMPARE(applied, repairAccepted ? int(repairs.size() - repairs.count("memo")) : 0);
        // Every message carries the program title.
        for (const RecordedMessage& m : ui.messages)
            QCOMPARE(m.title, QStringLiteral("ぽるか　Ver.2.10"));
    }

    // Every refusal waits for the user again: the user decides how long to wait.
    void retriesAsOftenAsItFails()
    {
        FakeUi ui;
        // Empty callbacks are enough, since an in-use refusal opens no repair dialog.
        FileErrorHandler handler(TrapVariant::Shared, ui, nullptr, {});
        ScriptedStep step{{FileError::PermissionDenied, FileError::PermissionDenied, FileError::PermissionDenied}};
        QVERIFY(handler.run(std::ref(step), Scope::Member, StepKind::Read).ok());
        // Three refusals mean three messages and four calls, the last succeeding; with nothing
        // queued each message lets the retry go ahead.
        QCOMPARE(step.attempts, 4);
        QCOMPARE(ui.messages.size(), 3);
    }

    // Waiting for the other program is the user's choice: OK tries again,
    // キャンセル gives the step up (at shutdown the window then stays open).
    void inUseCanBeGivenUp_data()
    {
        QTest::addColumn<TrapVariant>("variant");
        QTest::addColumn<StepKind>("kind");
        QTest::newRow("shared, write") << TrapVariant::Shared << StepKind::Write;
        QTest::newRow("shared, read") << TrapVariant::Shared << StepKind::Read;
        QTest::newRow("start-up") << TrapVariant::Startup << StepKind::Read;
    }
    void inUseCanBeGivenUp()
    {
        QFETCH(TrapVariant, variant);
        QFETCH(StepKind, kind);
        FakeUi ui;
        ui.answer(MsgAnswer::Ok);
        ui.answer(MsgAnswer::Cancel);
        FileErrorHandler handler(variant, ui, nullptr, {});
        ScriptedStep step{{FileError::PermissionDenied, FileError::PermissionDenied, FileError::PermissionDenied}};
        const TrapResult r = handler.run(std::ref(step), Scope::Own, kind);
        // OK retries once and キャンセル on the second message gives up, so two calls although three
        // failures are scripted.
        QCOMPARE(step.attempts, 2);
        QVERIFY(r.gaveUp);
        QVERIFY(!r.ok());
        QCOMPARE(ui.messages.size(), 2);
        // The in-use message offers OK and Cancel in every variant and kind.
        for (const RecordedMessage& m : ui.messages)
            QCOMPARE(m.buttons, MsgButtons::OkCancel);
    }

    // A write that fails for good (disk full, read-only folder) is never passed
    // over: the user retries or gives up, and is told which file it was.
    void failedWriteIsReported_data()
    {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("ok");
        QTest::newRow("retry") << MsgAnswer::Retry << 2 << true;
        QTest::newRow("give up") << MsgAnswer::Cancel << 1 << false;
    }
    void failedWriteIsReported()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(int, attempts);
        QFETCH(bool, ok);
        FakeUi ui;
        // Answer for the one Retry/Cancel message.
        ui.answer(answer);
        FileErrorHandler handler(TrapVariant::Shared, ui, nullptr, {});
        // Other on a write, unlike on a read, is reported.
        ScriptedStep step{{FileError::Other}};
        const TrapResult r = handler.run(std::ref(step), Scope::Own, StepKind::Write);
        QCOMPARE(step.attempts, attempts);
        QCOMPARE(r.ok(), ok);
        QCOMPARE(r.gaveUp, !ok);
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].buttons, MsgButtons::RetryCancel);
        // The message names the step's file path.
        QVERIFY(ui.messages[0].text.contains(QStringLiteral("/data/todo.dat")));
    }

    // A missing folder on an own write under Shared is first reported with OK and キャンセル; Cancel
    // gives up before the own dialog opens, so its counter stays 0.
    void ownFolderMessageLetsTheUserStop()
    {
        FakeUi ui;
        ui.answer(MsgAnswer::Cancel);
        int dialogs = 0;
        FileErrorHandler handler(TrapVariant::Shared, ui, nullptr,
                                 {{},
                                  [&] {
                                      ++dialogs;
                                      return std::optional(OwnEntry{});
                                  },
                                  {},
                                  {},
                                  {}});
        ScriptedStep step{{FileError::PathNotFound}};
        const TrapResult r = handler.run(std::ref(step), Scope::Own, StepKind::Write);
        QVERIFY(r.gaveUp);
        QCOMPARE(dialogs, 0);
        QCOMPARE(ui.messages[0].buttons, MsgButtons::OkCancel);
    }
};

PORUKA_TEST_MAIN(TestFileErrorHandler)
#include "test_file_error_handler.moc"
