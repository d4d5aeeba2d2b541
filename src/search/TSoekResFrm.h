#pragma once

#include "search/ExpiredJobs.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTreeWidget;
class TDataForm;
struct Job;

// "Searchresult window": the rows of the last expired-jobs query, from which a job is
// signed out or looked at. A signed-out job leaves the list at once; the query is not
// run again.
class TSoekResFrm : public QDialog {
    Q_OBJECT

public:
    explicit TSoekResFrm(TDataForm& data, QWidget* parent = nullptr);

    // Adds one row per job, in the query's order; each row keeps its job's ID.
    void FillFromQuery(const ExpiredJobRows& rows);

    QPushButton* CloseBtn;
    QPushButton* SignOutBtn;
    QPushButton* MoreInfoBtn;
    QTreeWidget* JobsListView;

public slots:
    void UpdateButtons();
    void SignOutBtnClick();
    void MoreInfoBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    // The selected row's job read afresh; nothing (and the reason shown) when it cannot be.
    std::optional<Job> FilterSelectedJob();
    void removeRow(int row);

    TDataForm& m_data;
    bool m_activated = false;
};
