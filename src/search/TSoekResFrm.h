#pragma once

#include "planning/JobPlans.h"
#include "search/ExpiredJobs.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class TDataForm;

// "Searchresult window": the rows of the last expired-jobs query, from which a job is
// signed out or looked at. A signed-out job leaves the list at once; the query is not
// run again.
class TSoekResFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSoekResFrm(TDataForm& data, QWidget* parent = nullptr);

    // Adds one row per job, in the query's order; each row keeps its job's ID and shows
    // the job's plan (its estimate, tint and status) as of today.
    void FillFromQuery(const JobList& rows);
    // The same for jobs whose plans are already known, in their order.
    void FillFromPlans(const QList<planning::PlannedJob>& jobs);
    // Shows the list as the jobs due soon: "Jobs due soon:" over it, and due columns named
    // for jobs not yet expired. The expired lists keep their captions.
    void showAsDueSoonList();

    QGroupBox* JobsGroup;

    QPushButton* CloseBtn;
    QPushButton* SignOutBtn;
    QPushButton* MoreInfoBtn;
    QPushButton* PostponeBtn;
    QTreeWidget* JobsListView;

public slots:
    void UpdateButtons();
    void SignOutBtnClick();
    void MoreInfoBtnClick();
    void PostponeBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    // The selected row's job read afresh; nothing (and the reason shown) when it cannot be.
    void removeRow(int row);
    // Shows the plans of m_rows and marks the postponed jobs among them.
    void showRowPlans(const QList<planning::JobPlan>* known = nullptr);

    TDataForm& m_data;
    JobList m_rows; // the jobs of the rows, in row order
    bool m_activated = false;
};
