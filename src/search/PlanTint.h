#pragma once

#include "data/Result.h"
#include "planning/JobPlans.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QSet>

class QTreeWidget;
class QTreeWidgetItem;

// Job rows show their plan: the estimate in their "Estimated" column, overdue rows tinted
// red and rows due soon amber, with a tooltip that names the status, since a tint alone
// tells nothing to every reader.
namespace search {

// The tint of a status in this palette: light tints under dark text in a light palette,
// deep ones under light text in a dark palette (told by the window colour's lightness).
// Invalid for a job that is not due.
QColor tintOf(planning::DueStatus status, const QPalette& palette);

// The status a row shows; a row without one is not due.
planning::DueStatus shownStatus(const QTreeWidgetItem* row);
// Row i of the list gets plans[i]; rows beyond the plans show no estimate and no tint.
// The list's cells are painted by a delegate that tints a row by its status (a selected row
// too, framed in the selection colour) and answers a hover over it with the status's name.
void showPlans(QTreeWidget* list, int estimatedColumn, const QList<planning::JobPlan>& plans);
// The same for the plans of `jobs` today, the jobs the list was filled with; a failed
// read leaves the rows without estimates, as the lists showed before there were any.
void showPlans(QTreeWidget* list, int estimatedColumn, const QSqlDatabase& db,
               const planning::PlanSettings& settings, const JobList& jobs);
// Marks the rows whose key (a job ID) is among `postponed`: a mark in the estimated column
// and "Postponed" in the row's tooltip, beside its status; the tint stays as the plan has it.
void showPostponed(QTreeWidget* list, int estimatedColumn, const QSet<qint64>& postponed);
// Whether the row shows its job as postponed.
bool shownPostponed(const QTreeWidgetItem* row);

} // namespace search
