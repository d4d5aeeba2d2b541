#pragma once

#include "reports/PageModel.h"

#include <QString>
#include <vector>

namespace report {

enum class Align : quint8 { Left, Centre, Right };

// One band of a report template: texts, lines and frames at millimetre positions, x from
// the left margin and y from the band's top. A field's text wraps within its box and grows
// downwards; everything designed below the first line of a row of fields moves down by the
// growth of that row's tallest field, so lines drawn to the band's bottom stretch.
class Band {
public:
    explicit Band(double height) : m_height(height) {}

    // A text at a fixed place: labels, and the few texts that have no column.
    Band& text(double x, double top, const QString& text, FontRole role = FontRole::Body);
    // A field in the box [x, x + width], aligned in it; a text too long for the box wraps
    // within it, so no field loses text.
    Band& boxed(double x, double top, double width, const QString& text,
                FontRole role = FontRole::Body, Align align = Align::Left);
    // A text aligned in the box [x, x + width], never wrapped: numbers and dates print on
    // one line, whole.
    Band& aligned(double x, double top, double width, const QString& text,
                  FontRole role = FontRole::Body, Align align = Align::Centre);
    Band& line(double x1, double y1, double x2, double y2, LineStyle style = LineStyle::Solid);
    Band& frame(double x, double top, double width, double height);

    // The height once the fields have grown.
    double height() const { return m_height + growth(); }
    // Whether a field has wrapped, so the band may be cut between its lines.
    bool canBreak() const;
    // The largest place above `limit` (and above `from`) where the band may be cut
    // between two lines of a field without cutting through a line of another; `from`
    // when there is none.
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
    // A wrapped field: its lines stand one line height apart from its designed top.
    struct Field {
        double top;
        double lineHeight;
        std::vector<Text> lines;
    };
    // Fields whose first lines share a line; the tallest decides how far the rest moves.
    struct Row {
        double top;
        double lineHeight;
        double growth;
    };

    double growth() const;
    double grown(double y) const; // a designed y after the rows above it have grown
    std::vector<double> lineTops(const Field& field) const;

    double m_height;
    std::vector<Text> m_texts;
    std::vector<Line> m_lines;
    std::vector<Frame> m_frames;
    std::vector<Field> m_fields;
    std::vector<Row> m_rows;
};

} // namespace report
