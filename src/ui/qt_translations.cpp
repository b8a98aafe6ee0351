/*
 * Installs Qt's own Japanese texts from Qt's translations folder into the application.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations(QCoreApplication& app)
{
    // The program speaks Japanese whatever the desktop's language is.
    auto* translator = new QTranslator(&app);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The translator is owned by app, so a failed one is deleted now rather than kept until
        // exit.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
