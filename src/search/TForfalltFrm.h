#pragma once

#include "search/ExpiredSearchCheck.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDataForm;

// "Search for expired jobs": today's expired jobs, or the jobs of a department, a job
// class or the certificates due by a date or at a number of running hours. The results
// open in the results window; after that the dialog closes (resultsShown() is true).
// A search without rows keeps it open for another try.
class TForfalltFrm : public QDialog {
    Q_OBJECT

public:
    explicit TForfalltFrm(TDataForm& data, QWidget* parent = nullptr);

    // True once the results window was shown, so jobs may have been signed out.
    bool resultsShown() const { return m_resultsShown; }

    QComboBox* FilterKindBox;
    QComboBox* FilterValueBox;
    QComboBox* ValueKindBox;
    QLineEdit* RunningHoursEdit;
    QLineEdit* DateEdit;
    QPushButton* DateBtn;
    QPushButton* SearchBtn;
    QPushButton* CloseBtn;

public slots:
    void SearchBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FilterKindEnter();
    void FilterKindChange();
    void ApplyValueKind();
    void ByggDepKompo();
    void ByggKlasseJobbKompo();
    void fillFilterValues(const QStringList& codes);
    void setValueControlsEnabled(bool enabled);
    bool dateKind() const;
    ExpiredFilterKind filterKind() const;
    void ShowResults(const JobList& rows);

    TDataForm& m_data;
    bool m_opened = false;
    bool m_resultsShown = false;
};
