/*
 * Lists the fixed columns of every job list over rows aliased j, each with a key, a heading, an
 * SQL expression and, for some, a cell kind. Also lists the expressions a job list's filter text
 * is matched against.
 */
#include "office/JobColumns.h"

namespace office {

QList<ListColumn> jobColumns() {
    return {{"component", QStringLiteral("Component"), "j.\"UNDERCOMPN\"", Cell::Component},
            {"job", QStringLiteral("Job"), "j.\"Jobbordre\""},
            {"description", QStringLiteral("Description"), "j.\"Jobbdescr\""},
            {"type", QStringLiteral("Type"), "j.\"JobbType\""},
            {"department", QStringLiteral("Department"), "j.\"Department\""},
            {"due", QStringLiteral("Due date"), "j.\"ForfDato\"", Cell::Date},
            {"hours", QStringLiteral("Due at hours"), "j.\"GangTForfall\""},
            {"counter", QStringLiteral("Counter"), "j.\"HListGTID\"", Cell::Counter}};
}

// These are the first five column expressions of jobColumns; the due date, hours and counter are
// not searched.
QList<QByteArray> jobFilter() {
    return {"j.\"UNDERCOMPN\"", "j.\"Jobbordre\"", "j.\"Jobbdescr\"", "j.\"JobbType\"",
            "j.\"Department\""};
}

} // namespace office
