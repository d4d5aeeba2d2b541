#pragma once

#include "reports/PageModel.h"

#include <QFont>
#include <QStringList>

// Fonts are loaded from their files and named explicitly, so that a report measures and
// looks the same on every machine. Sizes are in hundredths of a millimetre, the unit the
// painter draws in; measuring and drawing therefore use the very same font.
namespace report {

inline constexpr double kUnitsPerMm = 100.0;

// Registers the DejaVu fonts with the application once; true when they were found.
bool loadReportFonts();
QFont fontFor(FontRole role);

// Measures in millimetres with the fonts the painter uses.
class TextMetrics {
public:
    static const TextMetrics& instance();

    double width(const QString& text, FontRole role) const;
    double ascent(FontRole role) const;
    double lineHeight(FontRole role) const;
    // Breaks `text` at its line ends and between words so that no line is wider than
    // `width`; a word longer than a line is broken inside.
    QStringList wrap(const QString& text, double maxWidth, FontRole role) const;

private:
    TextMetrics();
    struct Role;
    std::vector<Role> m_roles;
};

} // namespace report
