#include "planning/PlanTint.h"

#include "data/Dates.h"
#include "ui/KeyedList.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace planning {

QColor tintOf(DueStatus status, const QPalette& palette) {
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    switch (status) {
    case DueStatus::Overdue:
        return dark ? QColor(0x7a, 0x26, 0x20) : QColor(0xf4, 0xc7, 0xc3);
    case DueStatus::DueSoon:
        return dark ? QColor(0x6e, 0x53, 0x10) : QColor(0xfc, 0xe8, 0xb2);
    case DueStatus::NotDue:
        break;
    }
    return {};
}

void showPlan(QTreeWidgetItem* row, int estimatedColumn, const JobPlan& plan,
              const QPalette& palette) {
    row->setText(estimatedColumn, plan.estimated);
    const QColor tint = tintOf(plan.status, palette);
    // A row that is not due and was never tinted keeps its look; a list fills quicker so.
    if (!tint.isValid() && row->background(0).style() == Qt::NoBrush)
        return;
    const QString tip = tint.isValid() ? statusText(plan.status) : QString();
    for (int column = 0; column < row->columnCount(); ++column) {
        row->setBackground(column, tint.isValid() ? QBrush(tint) : QBrush());
        row->setForeground(column,
                           tint.isValid() ? QBrush(palette.color(QPalette::Text)) : QBrush());
        row->setToolTip(column, tip);
    }
}

void showPlans(QTreeWidget* list, int estimatedColumn, const QHash<qint64, JobPlan>& plans) {
    const QPalette palette = list->palette();
    {
        // Each change of a row's look would tell the view on its own, and a list of ten
        // thousand expired jobs takes twenty changes per row: the view repaints once after.
        const QSignalBlocker quiet(list->model());
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            showPlan(row, estimatedColumn, plans.value(ui::keyOf(row).toLongLong()), palette);
        }
    }
    list->viewport()->update();
}

void showPlans(QTreeWidget* list, int estimatedColumn, const QSqlDatabase& db) {
    QList<qint64> ids;
    for (const QString& key : ui::keys(list))
        ids << key.toLongLong();
    const Result<QHash<qint64, JobPlan>> plans = planJobs(db, ids, dates::today());
    showPlans(list, estimatedColumn, plans ? *plans : QHash<qint64, JobPlan>());
}

} // namespace planning
