#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

// What the job-orders filter dialog hands to the report, and the check that turns its
// texts into it. The history filter is the search subsystem's.

struct JobOrderFilter {
    QDate dueBy;                // calendar jobs due on or before this day
    std::optional<int> hoursBy; // and running-hour jobs due at no more hours than this
};

// The first thing wrong with a dialog's texts: its message and which field is emptied
// and focused.
struct FilterProblem {
    QString message;
    int field = 0; // index of the text in the order the check takes them
};

// "Date Expires:" and "Running H. Expires:".
std::variant<JobOrderFilter, FilterProblem> checkJobOrderFilter(const QString& dateText,
                                                                const QString& hoursText);

// The date's message is the job dialog's wrongExpireDateMessage().
QString wrongHoursText();
