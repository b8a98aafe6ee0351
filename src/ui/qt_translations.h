#pragma once
// Qt's own texts (はい/いいえ, キャンセル, the standard dialogs, the context
// menus of text fields) in Japanese like the rest of the program, from the
// system's Qt translations.

class QCoreApplication;

// False when the Japanese Qt translations are not installed: Qt's English
// texts stay then.
bool installQtTranslations(QCoreApplication& app);
