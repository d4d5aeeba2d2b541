/*
 * Small layout helpers shared by the report templates: a footer band with a rule and the page and
 * date text, the width of a box centred under a heading, the "x" for a zero count, and a centred
 * title band.
 */
#include "reports/TemplateParts.h"

#include "reports/ReportFonts.h"

#include <algorithm>

namespace report {

Band pageFooter(int page, const QString& date, PageLabel label) {
    const QString text =
        (label == PageLabel::Spaced ? QStringLiteral("Page : ") : QStringLiteral("Page: ")) +
        QString::number(page) + QStringLiteral("    Date : ") + date;
    // A rule at 0.5, then the footer text one unit below it.
    return std::move(Band(6).line(0, 0.5, kBodyWidth, 0.5).text(0, 1.5, text, FontRole::Footer));
}

double widthCentredUnder(double x, double headingX, const QString& heading, FontRole headingRole) {
    const double centre = headingX + TextMetrics::instance().width(heading, headingRole) / 2;
    // The centre of the heading minus the box start is half the box width; heading at 86, 30 wide,
    // box at 90: 2 × (101 - 90) = 22, but never less than 2.
    return std::max(2.0, 2 * (centre - x));
}

QString xForZero(const QString& number) {
    // Only a text that trims to exactly "0" becomes "x"; "00" or "0.0" stay as they are.
    return number.trimmed() == QLatin1String("0") ? QStringLiteral("x") : number;
}

Band centredTitle(const QString& title, double height) {
    return std::move(Band(height).aligned(0, 2, kBodyWidth, title, FontRole::Title));
}

} // namespace report
