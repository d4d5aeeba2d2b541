#pragma once

#include "reports/Band.h"

#include <QString>

// Pieces several report templates share.
namespace report {

// The usual line height of a row of body text, in millimetres.
inline constexpr double kRowHeight = 5.0;

// "Page : 3    Date : 15.03.2026"; two templates write "Page: ".
enum class PageLabel { Spaced, Tight };
Band pageFooter(int page, const QString& date, PageLabel label);

// The width of a box that starts at `x` and is centred under a heading at `headingX`.
double widthCentredUnder(double x, double headingX, const QString& heading,
                         FontRole headingRole = FontRole::Heading);

// Whole numbers print "x" for 0.
QString xForZero(const QString& number);

// A title centred across the page.
Band centredTitle(const QString& title, double height = 12);

} // namespace report
