#pragma once

#include "reports/PageModel.h"

#include <QString>
#include <vector>

namespace report {

enum class Align : quint8 { Left, Centre, Right };

// One band of a report template: texts, lines and frames at millimetre positions, x from
// the left margin and y from the band's top. A band may hold one memo, which wraps to its
// width and grows downwards; everything designed below the memo's first line moves down
// with it, so lines drawn to the band's bottom stretch.
class Band {
public:
    explicit Band(double height) : m_height(height) {}

    Band& text(double x, double top, const QString& text, FontRole role = FontRole::Body);
    // A text aligned in the box [x, x + width] and cut to that width.
    Band& boxed(double x, double top, double width, const QString& text,
                FontRole role = FontRole::Body, Align align = Align::Left);
    // A text aligned in the box [x, x + width], never cut: numbers and dates print whole.
    Band& aligned(double x, double top, double width, const QString& text,
                  FontRole role = FontRole::Body, Align align = Align::Centre);
    Band& line(double x1, double y1, double x2, double y2, LineStyle style = LineStyle::Solid);
    Band& frame(double x, double top, double width, double height);
    Band& memo(double x, double top, double width, const QString& text,
               FontRole role = FontRole::Body, Align align = Align::Left);

    // The height once the memo has grown.
    double height() const { return m_height + growth(); }
    bool hasMemo() const { return m_memoLineHeight > 0; }
    // The largest place above `limit` (and above `from`) where the band may be cut
    // between two memo lines; `from` when there is none.
    double breakBefore(double from, double limit) const;

    // Copies the items whose top lies in [from, to) (the band's grown coordinates) onto
    // `page`, the band's top standing at `top` on the sheet; a vertical line is clipped to
    // the slice.
    void placeOn(Page& page, double top, double from, double to) const;

private:
    struct Text {
        double x;
        double top;
        FontRole role;
        QString text;
    };
    struct Line {
        double x1, y1, x2, y2;
        LineStyle style;
    };
    struct Frame {
        double x, top, width, height;
    };

    double growth() const;
    double grown(double y) const; // a designed y after the memo has grown

    double m_height;
    std::vector<Text> m_texts;
    std::vector<Line> m_lines;
    std::vector<Frame> m_frames;
    std::vector<Text> m_memoLines; // already at their grown positions
    double m_memoTop = 0;
    double m_memoLineHeight = 0;
};

} // namespace report
