/*
 * Collects a band's items at designed positions and turns them into page items. Most builders
 * store items as given, while boxed wraps a field through TextMetrics and records its row and how
 * far that row grows. grown, height and lineTops map designed y values to grown ones; breakBefore
 * picks cut places, and placeOn copies one vertical slice of the grown band onto a page. Items
 * must be added before the band is measured or placed.
 */
#include "reports/Band.h"

#include "reports/ReportFonts.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kEpsilon = 1e-6;

// Gives where a text of textWidth starts in [x, x + width]: for x 20, width 30, textWidth 10, Left
// gives 20, Centre 30, Right 40.
double alignedX(double x, double width, double textWidth, Align align) {
    switch (align) {
    case Align::Left:
        return x;
    case Align::Centre:
        return x + (width - textWidth) / 2;
    case Align::Right:
        return x + width - textWidth;
    }
    return x;
}

} // namespace

Band& Band::text(double x, double top, const QString& text, FontRole role) {
    if (!text.isEmpty())
        m_texts.push_back({x, top, role, text});
    return *this;
}

Band& Band::boxed(double x, double top, double width, const QString& text, FontRole role,
                  Align align) {
    if (text.isEmpty())
        return *this;
    const TextMetrics& metrics = TextMetrics::instance();
    Field field{top, metrics.lineHeight(role), {}};
    for (const QString& line : metrics.wrap(text, width, role)) {
        const double textWidth = align == Align::Left ? 0 : metrics.width(line, role);
        field.lines.push_back({alignedX(x, width, textWidth, align), top, role, line});
    }
    // Growth is every line after the first: three lines of height 4 add 8 below the row.
    const double extra = double(field.lines.size() - 1) * field.lineHeight;
    // A field joins a row whose top lies closer than the smaller line height; the row keeps the
    // largest line height and largest growth, not their sum.
    const auto sameRow = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) {
        return std::abs(row.top - top) < std::min(row.lineHeight, field.lineHeight) - kEpsilon;
    });
    if (sameRow == m_rows.end()) {
        m_rows.push_back({top, field.lineHeight, extra});
    } else {
        sameRow->lineHeight = std::max(sameRow->lineHeight, field.lineHeight);
        sameRow->growth = std::max(sameRow->growth, extra);
    }
    m_fields.push_back(std::move(field));
    return *this;
}

Band& Band::aligned(double x, double top, double width, const QString& text, FontRole role,
                    Align align) {
    if (text.isEmpty())
        return *this;
    const double textWidth = align == Align::Left ? 0 : TextMetrics::instance().width(text, role);
    m_texts.push_back({alignedX(x, width, textWidth, align), top, role, text});
    return *this;
}

Band& Band::line(double x1, double y1, double x2, double y2, LineStyle style) {
    m_lines.push_back({x1, y1, x2, y2, style});
    return *this;
}

Band& Band::frame(double x, double top, double width, double height) {
    m_frames.push_back({x, top, width, height});
    return *this;
}

double Band::growth() const {
    double total = 0;
    for (const Row& row : m_rows)
        total += row.growth;
    return total;
}

// A row moves every y at or below the end of its first line: row top 2, line height 4, growth 8
// turns y 6 into 14 but leaves 5 at 5. Several rows add up.
double Band::grown(double y) const {
    double moved = y;
    for (const Row& row : m_rows)
        if (y >= row.top + row.lineHeight - kEpsilon)
            moved += row.growth;
    return moved;
}

std::vector<double> Band::lineTops(const Field& field) const {
    std::vector<double> tops;
    tops.reserve(field.lines.size());
    const double first = grown(field.top);
    for (std::size_t line = 0; line < field.lines.size(); ++line)
        tops.push_back(first + double(line) * field.lineHeight);
    return tops;
}

bool Band::canBreak() const {
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const Field& field) { return field.lines.size() > 1; });
}

double Band::breakBefore(double from, double limit) const {
    // A place cuts through a field when it falls inside one of the field's lines.
    const auto cutsThrough = [this](double at) {
        return std::any_of(m_fields.begin(), m_fields.end(), [&](const Field& field) {
            const double offset = at - grown(field.top);
            const double extent = double(field.lines.size()) * field.lineHeight;
            // Places at or beyond a field's edges, and exact multiples of its line height, fall
            // between lines and do not cut.
            if (offset <= kEpsilon || offset >= extent - kEpsilon)
                return false;
            const double within = std::fmod(offset, field.lineHeight);
            return within > kEpsilon && within < field.lineHeight - kEpsilon;
        });
    };
    // Candidates are the tops of second and later lines; the highest above from, at most limit,
    // and cutting no field wins: lines at 40, 44, 48 with limit 46 give 44.
    double best = from;
    for (const Field& field : m_fields) {
        const std::vector<double> tops = lineTops(field);
        for (std::size_t line = 1; line < tops.size(); ++line) {
            const double at = tops[line];
            if (at > best + kEpsilon && at <= limit + kEpsilon && !cutsThrough(at))
                best = at;
        }
    }
    return best;
}

void Band::placeOn(Page& page, double top, double from, double to) const {
    const TextMetrics& metrics = TextMetrics::instance();
    const double bottom = height();
    // Only the last slice takes items standing exactly at the bottom, so a line along it is placed
    // once.
    const bool last = to >= bottom - kEpsilon;
    const auto inSlice = [&](double y) {
        return y >= from - kEpsilon && (y < to - kEpsilon || (last && y <= bottom + kEpsilon));
    };
    // The stored top becomes a baseline by adding the font's ascent; kMargin and top - from move
    // band coordinates to the sheet.
    const auto place = [&](const Text& text, double y) {
        if (inSlice(y))
            page.texts.push_back({float(kMargin + text.x),
                                  float(top + y - from + metrics.ascent(text.role)), text.role,
                                  text.text});
    };
    for (const Text& text : m_texts)
        place(text, grown(text.top));
    for (const Field& field : m_fields) {
        const std::vector<double> tops = lineTops(field);
        for (std::size_t line = 0; line < tops.size(); ++line)
            place(field.lines[line], tops[line]);
    }
    for (const Line& line : m_lines) {
        double y1 = grown(line.y1);
        double y2 = grown(line.y2);
        // A vertical line is clipped to the slice and so appears on both sides of a cut; y2 is
        // recomputed because y1 is already clipped. Other lines go whole into the slice holding
        // y1.
        if (line.x1 == line.x2) {
            y1 = std::max(std::min(y1, y2), from);
            y2 = std::min(std::max(grown(line.y1), grown(line.y2)), to);
            if (y2 <= y1)
                continue;
        } else if (!inSlice(y1)) {
            continue;
        }
        page.lines.push_back({float(kMargin + line.x1), float(top + y1 - from),
                              float(kMargin + line.x2), float(top + y2 - from), line.style});
    }
    // A frame is placed whole, with its designed height, in the slice holding its grown top.
    for (const Frame& frame : m_frames) {
        if (inSlice(grown(frame.top)))
            page.frames.push_back({float(kMargin + frame.x), float(top + grown(frame.top) - from),
                                   float(frame.width), float(frame.height)});
    }
}

} // namespace report
