#include "search/PlanTint.h"

#include "data/Dates.h"
#include "ui/KeyedList.h"

#include <QHelpEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>

namespace search {

QColor tintOf(planning::DueStatus status, const QPalette& palette) {
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    switch (status) {
    case planning::DueStatus::Overdue:
        return dark ? QColor(0x7a, 0x26, 0x20) : QColor(0xf4, 0xc7, 0xc3);
    case planning::DueStatus::DueSoon:
        return dark ? QColor(0x6e, 0x53, 0x10) : QColor(0xfc, 0xe8, 0xb2);
    case planning::DueStatus::NotDue:
        break;
    }
    return {};
}

namespace {

// The row's status rides on its first cell; the delegate paints every cell of the row from
// it. Twenty-odd brushes and tooltips per row made a list of ten thousand jobs slow to
// fill and to clear.
constexpr int StatusRole = Qt::UserRole + 1;
// Set on the first cell of a row whose job is postponed.
constexpr int PostponedRole = Qt::UserRole + 2;
// Set on a list while any of its rows may show the mark.
constexpr char kMarksShown[] = "quorvelPostponedMarks";
// The width of the frame that marks a selected tinted row.
constexpr int kFrame = 2;

class PlanTintDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip && index.isValid()) {
            const QString text = tooltipAt(index);
            if (!text.isEmpty()) {
                QToolTip::showText(event->globalPos(), text, view);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

    // The row a user has just signed out, edited or added is the selected one, and it is the
    // row whose status he wants to see: a selected tinted row keeps its tint, framed in the
    // selection colour, instead of having the tint painted over.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!(option.state & QStyle::State_Selected) ||
            statusAt(index) == planning::DueStatus::NotDue) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem tinted = option;
        tinted.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, tinted, index);
        const QRect cell = option.rect;
        const QColor frame = option.palette.color(QPalette::Active, QPalette::Highlight);
        painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), kFrame), frame);
        painter->fillRect(QRect(cell.left(), cell.bottom() - kFrame + 1, cell.width(), kFrame),
                          frame);
        if (index.column() == 0)
            painter->fillRect(QRect(cell.left(), cell.top(), kFrame, cell.height()), frame);
        if (index.column() == index.model()->columnCount(index.parent()) - 1)
            painter->fillRect(QRect(cell.right() - kFrame + 1, cell.top(), kFrame, cell.height()),
                              frame);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor tint = tintOf(statusAt(index), option->palette);
        if (tint.isValid())
            option->backgroundBrush = tint;
    }

private:
    static QString tooltipAt(const QModelIndex& index) {
        QStringList parts;
        const planning::DueStatus status = statusAt(index);
        if (status != planning::DueStatus::NotDue)
            parts << planning::statusText(status);
        if (index.siblingAtColumn(0).data(PostponedRole).toBool())
            parts << QStringLiteral("Postponed");
        return parts.join(QLatin1Char('\n'));
    }

    static planning::DueStatus statusAt(const QModelIndex& index) {
        const QVariant status = index.siblingAtColumn(0).data(StatusRole);
        return status.isValid() ? planning::DueStatus(status.toInt()) : planning::DueStatus::NotDue;
    }
};

void paintStatusTints(QTreeWidget* list) {
    if (!dynamic_cast<PlanTintDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new PlanTintDelegate(list));
}

void showPlan(QTreeWidgetItem* row, int estimatedColumn, const planning::JobPlan& plan) {
    row->setText(estimatedColumn, plan.estimated);
    // A row that is not due and was never tinted keeps its look; a list fills quicker so.
    if (plan.status == planning::DueStatus::NotDue && !row->data(0, StatusRole).isValid())
        return;
    row->setData(0, StatusRole, int(plan.status));
}

} // namespace

planning::DueStatus shownStatus(const QTreeWidgetItem* row) {
    const QVariant status = row->data(0, StatusRole);
    return status.isValid() ? planning::DueStatus(status.toInt()) : planning::DueStatus::NotDue;
}

void showPlans(QTreeWidget* list, int estimatedColumn, const QList<planning::JobPlan>& plans) {
    Q_ASSERT(!list->isSortingEnabled()); // a sorted list would move its rows off their plans
    paintStatusTints(list);
    {
        // Each change of a row would tell the view on its own: the view repaints once after.
        const QSignalBlocker quiet(list->model());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            showPlan(list->topLevelItem(i), estimatedColumn, plans.value(i));
    }
    list->viewport()->update();
}

void showPlans(QTreeWidget* list, int estimatedColumn, const QSqlDatabase& db,
               const planning::PlanSettings& settings, const JobList& jobs) {
    const Result<QList<planning::JobPlan>> plans =
        planning::planJobs(db, jobs, dates::today(), settings);
    showPlans(list, estimatedColumn, plans ? *plans : QList<planning::JobPlan>());
}

void showPostponed(QTreeWidget* list, int estimatedColumn, const QSet<qint64>& postponed) {
    paintStatusTints(list);
    // A list that shows no mark and gets none is left alone, without a walk over its rows:
    // few jobs are ever postponed.
    if (postponed.isEmpty() && !list->property(kMarksShown).toBool())
        return;
    // Taken from the style only when a row needs it: the style builds the icon anew on
    // every call.
    QIcon mark;
    bool marked = false;
    {
        const QSignalBlocker quiet(list->model());
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            const bool isPostponed = postponed.contains(ui::keyOf(row).toLongLong());
            marked = marked || isPostponed;
            if (!isPostponed && !shownPostponed(row))
                continue;
            if (isPostponed && mark.isNull())
                mark = list->style()->standardIcon(QStyle::SP_MediaPause);
            row->setData(0, PostponedRole, isPostponed);
            row->setIcon(estimatedColumn, isPostponed ? mark : QIcon());
        }
    }
    list->setProperty(kMarksShown, marked);
    list->viewport()->update();
}

bool shownPostponed(const QTreeWidgetItem* row) {
    return row->data(0, PostponedRole).toBool();
}

} // namespace search
