/*
 * Builds the report fonts from the DejaVu files and measures text with them. fontFor gives each
 * FontRole its size and style, sized in hundredths of a millimetre. TextMetrics builds one font
 * with its metrics per role a single time, divides every measure by kUnitsPerMm to give
 * millimetres, and wraps text with the same font, so layout and painting agree.
 */
#include "reports/ReportFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>

namespace report {

namespace {

const QString kFamily = QStringLiteral("DejaVu Sans");

struct FontStyle {
    double points;
    bool bold;
    bool italic;
    bool underline;
};

FontStyle styleOf(FontRole role) {
    switch (role) {
    case FontRole::Body:
        return {8, false, false, false};
    case FontRole::Heading:
        return {8, true, false, false};
    case FontRole::GroupHeading:
        return {8, true, false, true};
    case FontRole::Title:
        return {12, true, false, false};
    case FontRole::Note:
        return {6, false, true, false};
    case FontRole::Footer:
        return {7, false, false, false};
    }
    return {9, false, false, false};
}

// The roles vector is indexed by a role's value, so it holds one entry for each value from 0 up to
// Footer.
constexpr int kRoleCount = int(FontRole::Footer) + 1;

} // namespace

bool loadReportFonts() {
    // The lambda runs only on the first call; later calls return its stored result.
    static const bool loaded = [] {
        bool all = true;
        // The add call is on the left of &&, so every file is still tried after one fails; a
        // single failure makes the result false.
        for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"})
            all = QFontDatabase::addApplicationFont(
                      QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(file)) >=
                      0 &&
                  all;
        return all;
    }();
    return loaded;
}

QFont fontFor(FontRole role) {
    loadReportFonts();
    const FontStyle style = styleOf(role);
    QFont font(kFamily);
    // One point is 25.4/72 mm; sizes are whole hundredths of a millimetre.
    font.setPixelSize(qRound(style.points * 25.4 / 72.0 * kUnitsPerMm));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" stays two letters, so a PDF reader finds the words.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
    return font;
}

struct TextMetrics::Role {
    QFont font;
    QFontMetricsF metrics;
};

TextMetrics::TextMetrics() {
    // Pushed in role order, so index i holds FontRole(i).
    m_roles.reserve(kRoleCount);
    for (int role = 0; role < kRoleCount; ++role) {
        const QFont font = fontFor(FontRole(role));
        m_roles.push_back({font, QFontMetricsF(font)});
    }
}

const TextMetrics& TextMetrics::instance() {
    static const TextMetrics metrics;
    return metrics;
}

double TextMetrics::width(const QString& text, FontRole role) const {
    // The metrics are in font units, which are hundredths of a millimetre; a width of 282 units is
    // 2.82 mm.
    return m_roles[std::size_t(role)].metrics.horizontalAdvance(text) / kUnitsPerMm;
}

double TextMetrics::ascent(FontRole role) const {
    return m_roles[std::size_t(role)].metrics.ascent() / kUnitsPerMm;
}

double TextMetrics::lineHeight(FontRole role) const {
    return m_roles[std::size_t(role)].metrics.lineSpacing() / kUnitsPerMm;
}

QStringList TextMetrics::wrap(const QString& text, double maxWidth, FontRole role) const {
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text.split(lineEnds)) {
        // A paragraph that already fits is kept whole, and so is an empty one, so blank lines
        // survive.
        if (width(paragraph, role) <= maxWidth) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, m_roles[std::size_t(role)].font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The layout works in font units, so the width in millimetres is scaled back up.
            line.setLineWidth(maxWidth * kUnitsPerMm);
            // Trimmed so that the spaces at a break neither start nor end a line.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace report
