#pragma once

#include "data/Status.h"

#include <QString>

class TDataForm;

// Start-up could not open the register `database` for `reason`. The user restores a
// backup into its place, starts an empty register, or quits; the file that would not open
// is kept aside under a dated name, never deleted. Answers whether a register is open in
// `data` now.
bool rescueRegister(TDataForm& data, const QString& database, const Status& reason);
