#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// A laid-out report: pages of texts, lines and frames at absolute positions on the
// sheet, in millimetres from its top-left corner. Painting, printing, PDF and the tests
// all read this; nothing here depends on a paint device.
namespace report {

// The few fonts the reports use; each role is one fixed family, size and style.
enum class FontRole : quint8 { Body, Heading, GroupHeading, Title, Note, Footer };

// One text on one line. `x` is where it starts, `baseline` where its letters stand.
struct TextItem {
    float x = 0;
    float baseline = 0;
    FontRole font = FontRole::Body;
    QString text;
};

enum class LineStyle : quint8 { Solid, Dotted, DashDotDot };

struct LineItem {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    LineStyle style = LineStyle::Solid;
};

struct FrameItem {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct Page {
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
    std::vector<FrameItem> frames;
};

// A4 portrait; the templates' "A4Small" is the same sheet.
inline constexpr double kPaperWidth = 210.0;
inline constexpr double kPaperHeight = 297.0;
inline constexpr double kMargin = 10.0;
inline constexpr double kBodyWidth = kPaperWidth - 2 * kMargin;

struct Document {
    QString title; // the report's name, for the preview's caption and the PDF
    std::vector<Page> pages;
};

} // namespace report
