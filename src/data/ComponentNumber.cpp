#include "data/ComponentNumber.h"

#include <algorithm>

namespace component {

int level(const QString& number) {
    return 1 + int(number.count(QLatin1Char('.')));
}

QString mainNr(const QString& number) {
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    return dot < 0 ? number : number.left(dot);
}

QString MainCompNrOf(const QString& number) {
    return mainNr(number.trimmed());
}

QString mainNrSql(const QString& column) {
    // The full stop appended makes instr find one also in a main number.
    return QStringLiteral("CAST(substr(trim(%1), 1, instr(trim(%1) || '.', '.') - 1) AS INTEGER)")
        .arg(column);
}

QString parentNr(const QString& number) {
    const qsizetype dot = number.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : number.left(dot);
}

bool hasInnerBlank(const QString& number) {
    const QString trimmed = number.trimmed();
    return std::any_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); });
}

bool IsCertificateComponent(const QString& number) {
    return number.left(3) == QLatin1String("112");
}

QString numberOfText(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return blank < 0 ? trimmed : trimmed.left(blank);
}

DescendantRange descendantsOf(const QString& number) {
    // '/' follows '.' in every code page, so [n., n/) holds exactly the texts that
    // start with "n.".
    return {number + QLatin1Char('.'), number + QLatin1Char('/')};
}

} // namespace component
