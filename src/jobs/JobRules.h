#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The codes a job carries and the rules that compute and move its due values. Pure
// functions: every job window uses these and nothing else.

// Job type codes "Kla", "Ser", "Bes", "Kon", in the order the type box offers them.
const QStringList& JobTypeCodes();
// Department codes "D", "M", "E".
const QStringList& DepartmentCodes();
// Interval units "Days", "Mnds", "Years".
const QStringList& IntervalUnits();

// The caption shown beside the type box; an unknown code keeps `current`.
QString JobTypeCaption(const QString& code, const QString& current);
QString JobTypeLongText(const QString& code);
QString DepartmentCaption(const QString& code, const QString& current);
QString DepartmentLongText(const QString& code);

// The first three characters of the trimmed number; empty when it is shorter.
QString MainCompNrOf(const QString& number);
// The certificates live under main component 112.
bool IsCertificateComponent(const QString& number);

// `today` moved by `count` units; month ends clip (31 Jan + 1 Mnds = 28/29 Feb). Nothing
// for a unit other than the three (compared exactly) or a date out of range.
std::optional<QDate> DueDateFromToday(int count, const QString& unit, const QDate& today);

// Interval plus reading; nothing when the sum leaves the 32-bit range.
std::optional<int> FirstDueHours(int interval, int currentHours);

// The stored facts the expiry rule looks at.
struct JobDueState {
    bool isDateJob = false;
    int dueHours = 0; // GangTForfall
    QDate dueDate;    // ForfDato; null when empty
};
// Calendar jobs expire on their due date, running-hour jobs when the reading of their
// counter reaches the due hours. A job that is neither kind never expires.
bool IsJobExpired(const JobDueState& job, const QDate& today, std::optional<int> counterHours);

// How a sign-out moves a job.
struct JobAdvance {
    enum class Kind { DueHours, DueDate, Unchanged };
    Kind kind = Kind::Unchanged;
    int dueHours = 0;
    QDate dueDate;
};
// The texts of the sign-out and the job. Nothing when a number that the path needs
// does not convert.
struct SignOutFacts {
    bool hoursPerformedEnabled = false;
    QString hoursPerformed; // as typed
    QString intervalHours;  // IntrvGangTimer as text
    QString intervalCount;  // IntrvDato as text; empty reads as 0
    QString intervalUnit;   // AarMnd
};
std::optional<JobAdvance> AdvanceJob(const SignOutFacts& facts, const QDate& today);
