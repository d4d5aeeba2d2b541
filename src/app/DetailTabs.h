#pragma once

#include "data/Status.h"
#include "ui/CommandResult.h"

#include <QList>
#include <QTabWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class TDataForm;

// The main window's right pane: the Specification, Jobs, History and Spare parts of one
// component on tabs at the left, each with its buttons. It fills its tabs from the reads
// and selects rows as commands answer; its buttons only say what the user asked for, the
// window runs the commands.
class DetailTabs : public QTabWidget {
    Q_OBJECT

public:
    explicit DetailTabs(TDataForm& data, QWidget* parent = nullptr);

    // Fills the tabs that show `what` of component `number`, in tab order, and answers
    // their reads; a tab whose read failed is left empty.
    QList<Status> show(const QString& number, ui::DataSet what);

    // The key of the selected row among `rows`, as a number; nothing without one.
    std::optional<qint64> selectedKey(ui::Data rows) const;
    // The selected row among `rows`; -1 with none, or where they are no list.
    int selectedRow(std::optional<ui::Data> rows) const;
    // Selects among `rows` as `selection` says; `rowBefore` is the row selected when the
    // command began. `focus` gives those rows the focus.
    void select(ui::Data rows, const ui::RowSelection& selection, int rowBefore, bool focus);

signals:
    void editSpecificationRequested();
    void addJobRequested();
    void editJobRequested(bool fromDoubleClick);
    void deleteJobRequested();
    void signOutRequested();
    void postponeJobRequested();
    void historyInfoRequested(bool fromDoubleClick);
    void deleteHistoryRequested(); // from a hidden button
    void signHistoryRequested();
    void addSparePartRequested();
    void editSparePartRequested(bool fromDoubleClick);
    void deleteSparePartRequested();
    void sparePartInfoRequested();

private:
    QWidget* createSpecificationTab();
    QWidget* createJobsTab();
    QWidget* createHistoryTab();
    QWidget* createSparePartsTab();
    QTreeWidget* listOf(ui::Data rows) const;
    Status showSpecification(const QString& number);
    Status showJobs(const QString& number);
    Status showHistory(const QString& number);
    Status showSpareParts(const QString& number);

    TDataForm& m_data;
    QLabel* m_serial;
    QLabel* m_make;
    QLabel* m_critical;
    QTextEdit* m_info;
    QTreeWidget* m_jobs;
    QTreeWidget* m_history;
    QPushButton* m_signHistory; // shown only on a register with users
    QTreeWidget* m_spareParts;
};
