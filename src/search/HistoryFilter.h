#pragma once

#include "data/FormProblem.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <variant>

// A range of main component numbers, both ends included.
struct MainComponentRange {
    int from = 0;
    int to = 0;

    bool contains(int number) const { return number >= from && number <= to; }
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
    // DatoUFRT within the days (a time of day counts by its day), and the main number of
    // UNDERCOMPN within the range. The stored CompNr is not asked: older rows hold the
    // first three characters of the number there, which is not the main number of 9.1,
    // 12.3 or 1001.2.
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

// A date box must hold a date in the user's format.
bool HistoryDateTextPasses(const QString& text);
// A component box passes when blank or a 32-bit whole number (no sub component numbers).
bool MainComponentTextPasses(const QString& text);

// The checks of "View", in order; the first failure stops.
// A problem clears its box ("FromDateEdit", "ToDateEdit", "MainCompFromEdit" or
// "MainCompToEdit") and the dialog stays open.
std::variant<HistoryFilter, FormProblem> CheckHistoryFilter(const HistoryFilterTexts& texts);

extern const QString kWrongHistoryDateFormat;
extern const QString kWrongMainComponentFormat;
