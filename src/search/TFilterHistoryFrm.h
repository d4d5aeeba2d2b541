#pragma once

#include "search/HistoryFilter.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Filter history": the date range and the optional range of main components of the
// completed-jobs report. After Accepted, filter() holds the checked selection.
class TFilterHistoryFrm : public QDialog {
    Q_OBJECT

public:
    explicit TFilterHistoryFrm(QWidget* parent = nullptr);

    // The four texts as typed.
    HistoryFilterTexts texts() const;
    // The selection "View" accepted; meaningful after the dialog closed with Accepted.
    const HistoryFilter& filter() const { return m_filter; }

    QLineEdit* FromDateEdit;
    QLineEdit* ToDateEdit;
    QPushButton* FromDateBtn;
    QPushButton* ToDateBtn;
    QLineEdit* MainCompFromEdit;
    QLineEdit* MainCompToEdit;
    QPushButton* ViewBtn;
    QPushButton* CancelBtn;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ViewBtnClick();

private:
    void MainCompFromExit();
    // Shows the message, clears the box and focuses it.
    void refuse(QLineEdit* box, const QString& message);

    HistoryFilter m_filter;
    bool m_checkingFrom = false;
};
