#pragma once

#include "data/ComponentNumber.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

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

// The component-number rules the job windows use, from their one home in src/data.
using component::IsCertificateComponent;
using component::MainCompNrOf;

// `today` moved by `count` units; month ends clip (31 Jan + 1 Mnds = 28/29 Feb). Nothing
// for a unit other than the three (compared exactly) or a date that cannot be stored
// (dates::storable).
std::optional<QDate> DueDateFromToday(int count, const QString& unit, const QDate& today);

// Interval plus reading; nothing when the sum leaves the 32-bit range.
std::optional<int> FirstDueHours(int interval, int currentHours);

// The stored facts the expiry rule looks at.
struct JobDueState {
    bool isDateJob = false;
    int dueHours = 0; // GangTForfall
    QDate dueDate;    // ForfDato; null when empty
};
// A calendar job is a date job without due hours, a running-hour job has due hours and is
// no date job; a row that is neither (both set, or neither) is never due.
enum class JobKind { Calendar, RunningHours, Neither };
JobKind jobKind(const JobDueState& job);
// Calendar jobs expire on their due date, running-hour jobs when the reading of their
// counter reaches the due hours. A job that is neither kind never expires.
bool IsJobExpired(const JobDueState& job, const QDate& today, std::optional<int> counterHours);
// Which due value a window shows for a job. The component lists show its due hours
// whenever it has any, whatever IsDateJob says; the sign-out only when they are above 0.
// Otherwise both show its due date.
enum class ShownDue { Date, Hours };
ShownDue listedDue(const JobDueState& job);
ShownDue signOutDue(const JobDueState& job);

// How a sign-out moves a job.
struct JobAdvance {
    enum class Kind { DueHours, DueDate, Unchanged };
    Kind kind = Kind::Unchanged;
    int dueHours = 0;
    QDate dueDate;
};
// Why a sign-out cannot move its job.
enum class AdvanceProblem {
    NotANumber,    // the performed hours or an interval do not convert
    HoursTooLarge, // the next due hours leave the range of whole numbers
    DateTooLate,   // the next due date has no stored form (after the year 9999)
};
// The texts of the sign-out and the job.
struct SignOutFacts {
    bool hoursPerformedEnabled = false;
    QString hoursPerformed; // as typed
    QString intervalHours;  // IntrvGangTimer as text
    QString intervalCount;  // IntrvDato as text; empty reads as 0
    QString intervalUnit;   // AarMnd
};
std::variant<JobAdvance, AdvanceProblem> AdvanceJob(const SignOutFacts& facts, const QDate& today);
