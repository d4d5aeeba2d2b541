#include "data/ComponentNumber.h"

namespace component {

int level(const QString& number) {
    return 1 + int(number.count(QLatin1Char('.')));
}

QString mainNr(const QString& number) {
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    return dot < 0 ? number : number.left(dot);
}

} // namespace component
