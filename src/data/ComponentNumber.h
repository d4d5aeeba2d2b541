#pragma once

#include <QString>

// Dotted component numbers: 12 is a main component, 12.3 one level below it.
namespace component {

// 1 + the count of full stops: 1 for 12, 2 for 12.3, 3 for 12.3.1.
int level(const QString& number);
// The characters before the first full stop; the whole text when there is none.
QString mainNr(const QString& number);

} // namespace component
