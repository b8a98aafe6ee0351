/*
 * Gives each widget test the same surroundings before QTest runs it: an offscreen display unless
 * one is named, Tokyo time, a Japanese locale and the Fusion style.
 */
#include "common/test_main.h"

#include "common/shares.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

int porukaTestMain(int argc, char** argv, QObject* testObject)
{
    // Keeps a platform the caller named; only an unset or empty one becomes offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    qputenv("TZ", "Asia/Tokyo");
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (const int skipped = skipWithoutShare())
        return skipped;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(testObject, argc, argv);
}
