#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <variant>

// A range of main component numbers. Without an upper bound it is open-ended: every
// main component from `from` up.
struct MainComponentRange {
    int from = 0;
    std::optional<int> to;

    bool contains(int number) const { return number >= from && (!to || number <= *to); }
};

// What the "Filter history" dialog selects for the completed-jobs report.
struct HistoryFilter {
    QDate from; // first day, included
    QDate to;   // last day, included
    // The dates as the user typed them, for messages that quote them.
    QString fromText;
    QString toText;
    // Nothing when "Main component from:" is blank or exactly "0": every component.
    std::optional<MainComponentRange> mainComponents;

    // The same selection as a condition on Historikk, with its values to bind in order:
    // DatoUFRT within the days (a time of day counts by its day), CompNr compared as a
    // number within the range.
    struct Condition {
        QString where;
        QVariantList params;
    };
    Condition condition() const;
};

// The four texts of the dialog, as typed.
struct HistoryFilterTexts {
    QString fromDate;
    QString toDate;
    QString mainFrom;
    QString mainTo;
};

// The dialog's start: the last 180 days up to and including today, no components.
HistoryFilterTexts DefaultHistoryFilterTexts(const QDate& today);

// A check that failed; the dialog clears the box, focuses it and stays open.
struct HistoryFilterProblem {
    enum class Field { FromDate, ToDate, MainFrom, MainTo };
    Field field = Field::FromDate;
    QString message;
};

// A date box must hold a date in the user's format.
bool HistoryDateTextPasses(const QString& text);
// A component box passes when blank or a 32-bit whole number (no sub component numbers).
bool MainComponentTextPasses(const QString& text);

// The checks of "View", in order; the first failure stops.
std::variant<HistoryFilter, HistoryFilterProblem>
CheckHistoryFilter(const HistoryFilterTexts& texts);

extern const QString kWrongHistoryDateFormat;
extern const QString kWrongMainComponentFormat;
