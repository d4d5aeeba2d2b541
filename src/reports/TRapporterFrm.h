#pragma once

#include "reports/ReportCatalogue.h"

#include <QDialog>
#include <optional>

class QListWidget;
class QPushButton;
class TDataForm;

// "Show reports": the seven reports; "Show.." prepares the chosen one and opens its
// preview. The chooser hides while a filter dialog or preview is up and comes back after.
class TRapporterFrm : public QDialog {
    Q_OBJECT

public:
    explicit TRapporterFrm(TDataForm& data, QWidget* parent = nullptr);

    // Hiding a dialog ends its exec() loop, so "Show.." hides the chooser to end it, runs
    // the report and enters the loop again, which shows the chooser again.
    int exec() override;

    QListWidget* ReportList;
    QPushButton* ShowBtn;
    QPushButton* CloseBtn;

private slots:
    void ShowBtnClick();

private:
    void runChosenReport();
    std::optional<ReportRequest> askFilter(ReportKind kind);

    TDataForm& m_data;
    std::optional<ReportKind> m_chosen;
    bool m_reportPending = false;
};
