#pragma once

#include <QString>

// Dotted component numbers: 12 is a main component, 12.3 one level below it.
namespace component {

// 1 + the count of full stops: 1 for 12, 2 for 12.3, 3 for 12.3.1.
int level(const QString& number);
// The characters before the first full stop; the whole text when there is none.
QString mainNr(const QString& number);
// The main number of a component number as stored in the rows that point at a
// component: mainNr of the trimmed number (112 for " 112.01", 1001 for 1001.2).
QString MainCompNrOf(const QString& number);
// MainCompNrOf of a text column, as an SQL expression of a whole number, for ranges of
// main components compared by value.
QString mainNrSql(const QString& column);
// The number one level up: the characters before the last full stop (601.7 for 601.7.1);
// empty for a main number.
QString parentNr(const QString& number);
// Whether the number holds a blank (or any white space) between its characters.
bool hasInnerBlank(const QString& number);
// The certificates live under main component 112.
bool IsCertificateComponent(const QString& number);
// The number at the start of a shown text such as a tree node's "601.2 Pump": the
// trimmed text up to its first blank.
QString numberOfText(const QString& text);

// The bounds of every number below `number` in text order ("601." .. "601/"), so that a
// `LIKE '601.%'` condition can use an index: col >= lower AND col < upper.
struct DescendantRange {
    QString lower;
    QString upper;
};
DescendantRange descendantsOf(const QString& number);

} // namespace component
