#pragma once

#include "data/Status.h"

#include <QSqlDatabase>
#include <QString>

class TDataForm;

// What opening a register did to its layout.
struct RegisterOpening {
    int fromVersion = -1; // the layout version found
    int toVersion = -1;   // the layout version it was left at
    // A numbered step that failed leaves its part as it was and runs again at the next
    // opening; the register still opens.
    Status upgrade = Status::success();
};

// The one way to open a register file: the connection with the case-blind collation and
// the journal's functions, the inherited upgrade, the numbered layout steps and the one-time
// relinking of jobs to their counters. A non-empty `event` (an import) is written to the
// journal as a whole-register mark afterwards.
Status openRegister(TDataForm& data, const QString& path, RegisterOpening* opening = nullptr,
                    const QString& event = {});

// Opens a register only to read it (a backup, a report). Where its folder may be written it
// is opened as above, its layout brought up to date; where it may only be read, it is read
// as it lies, which needs a layout that is already current.
Status openRegisterToRead(TDataForm& data, const QString& path);

// Makes the restored file at `restoredPath` the next generation of the register that
// `current` holds: brought to the current layout, its generation moved above both its own
// and the current one's, and a mark row naming `archive`. The identity it carries is
// kept: a restored register is the same register. Runs before the file replaces the
// current one, so a failure leaves the current register as it was.
Status prepareRestoredRegister(const QSqlDatabase& current, const QString& restoredPath,
                               const QString& archive);
