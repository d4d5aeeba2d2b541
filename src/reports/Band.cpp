#include "reports/Band.h"

#include "reports/ReportFonts.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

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
    const QString shown = metrics.cut(text, width, role);
    const double textWidth = align == Align::Left ? 0 : metrics.width(shown, role);
    m_texts.push_back({alignedX(x, width, textWidth, align), top, role, shown});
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

Band& Band::memo(double x, double top, double width, const QString& text, FontRole role,
                 Align align) {
    const TextMetrics& metrics = TextMetrics::instance();
    m_memoTop = top;
    m_memoLineHeight = metrics.lineHeight(role);
    m_memoLines.clear();
    double lineTop = top;
    for (const QString& line : metrics.wrap(text, width, role)) {
        const double textWidth = align == Align::Left ? 0 : metrics.width(line, role);
        m_memoLines.push_back({alignedX(x, width, textWidth, align), lineTop, role, line});
        lineTop += m_memoLineHeight;
    }
    return *this;
}

double Band::growth() const {
    if (m_memoLines.size() < 2)
        return 0;
    return double(m_memoLines.size() - 1) * m_memoLineHeight;
}

double Band::grown(double y) const {
    if (!hasMemo() || y < m_memoTop + m_memoLineHeight - 1e-6)
        return y;
    return y + growth();
}

double Band::breakBefore(double from, double limit) const {
    double best = from;
    for (std::size_t line = 1; line < m_memoLines.size(); ++line) {
        const double at = m_memoTop + double(line) * m_memoLineHeight;
        if (at > from + 1e-6 && at <= limit + 1e-6)
            best = at;
    }
    return best;
}

void Band::placeOn(Page& page, double top, double from, double to) const {
    const TextMetrics& metrics = TextMetrics::instance();
    const double bottom = height();
    const bool last = to >= bottom - 1e-6;
    const auto inSlice = [&](double y) {
        return y >= from - 1e-6 && (y < to - 1e-6 || (last && y <= bottom + 1e-6));
    };
    const auto place = [&](const Text& text, double y) {
        if (inSlice(y))
            page.texts.push_back({float(kMargin + text.x),
                                  float(top + y - from + metrics.ascent(text.role)), text.role,
                                  text.text});
    };
    for (const Text& text : m_texts)
        place(text, grown(text.top));
    for (const Text& text : m_memoLines)
        place(text, text.top);
    for (const Line& line : m_lines) {
        double y1 = grown(line.y1);
        double y2 = grown(line.y2);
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
    for (const Frame& frame : m_frames) {
        if (inSlice(grown(frame.top)))
            page.frames.push_back({float(kMargin + frame.x), float(top + grown(frame.top) - from),
                                   float(frame.width), float(frame.height)});
    }
}

} // namespace report
