#pragma once
// The conversion of the previous major version's data (core/conversion.h),
// with what the user is told of it.

#include <QString>

class QWidget;
class Ui;

enum class [[nodiscard]] Conversion{
    Done,   // converted; start-up goes on
    ListMissing,   // todo.dat or sche.dat is not there: told, nothing changed
    Failed,   // a step failed: told; the program ends
    SetAside,   // the record of an unfinished conversion was another program folder's: told, kept aside
};

// The whole conversion: todo.dat and sche.dat in dataDir (ending with the
// separator), the archives and the password file in programDir.
Conversion convertOldData(const QString& dataDir, const QString& programDir, Ui& ui, QWidget* parent);
// A conversion a crash cut short, finished from its backups (or, its record
// damaged, from the files in dataDir and programDir; see finishConversion).
Conversion finishOldDataConversion(const QString& programDir, const QString& dataDir, bool settingsOld, Ui& ui,
                                   QWidget* parent);
