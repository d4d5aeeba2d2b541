/*
 * Declares the dialog that adds a job to a sub component or, when a job id is given, edits that
 * job. The widgets are public fields, and the private slots react to the two expiry radio buttons,
 * the interval fields, the certificate button and Save. The dialog holds `TDataForm` by reference,
 * so that object must outlive it.
 */
#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TDataForm;

// Adds a job to a component, or changes one (edit mode, given the job's id). Closes with
// Accepted after a successful save.
class TEditJobFrm : public QDialog {
    Q_OBJECT

public:
    // `counterId` is the counter that serves `subCompNr` ("0" for none); its reading
    // `counterHours` decides whether running hours are offered.
    TEditJobFrm(TDataForm& data, const QString& subCompNr, const QString& counterId,
                std::optional<int> counterHours, std::optional<qint64> jobId,
                QWidget* parent = nullptr);

    // True exactly when the constructor was given a job id; without one the dialog adds a new job.
    bool EditExisting() const { return m_jobId.has_value(); }
    // Starts as true and holds until a member function changes it.
    bool DateJobChoice() const { return m_dateJobChoice; }
    QString CurrentHours() const { return m_currentHours; }

    void setVisible(bool visible) override;

    QComboBox* JobTypeBox;
    QLabel* JobTypeCaptionLabel;
    QLineEdit* JobName;
    QPlainTextEdit* Description;
    QRadioButton* DateRadio;
    QRadioButton* RunningHoursRadio;
    QLabel* DateOnlyLabel;
    QLineEdit* RHoursInterval;
    QLineEdit* ExpiredRHours;
    QLineEdit* IntervalDate;
    QComboBox* IntervalUnit;
    QLineEdit* ExpiredDate;
    QPushButton* PickDateBtn;
    QComboBox* DepartmentBox;
    QLabel* DepartmentCaptionLabel;
    QPushButton* CertificateBtn;
    QPushButton* CancelBtn;
    QPushButton* SaveBtn;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void DateRadioClick();
    void RunningHoursRadioClick();
    void IntervalChange();
    void RHoursIntervalChange();
    void CertificateBtnClick();
    void SaveBtnClick();

private:
    bool runningHoursOffered() const;
    void typeBoxStep();
    void loadingStep();
    void setRunningHourFieldsEnabled(bool enabled);
    void setDateFieldsEnabled(bool enabled);

    // Held by reference, not copied; every save works through this object.
    TDataForm& m_data;
    QString m_subCompNr;
    QString m_counterId;
    // Empty in add mode; EditExisting reads only whether it holds a value.
    std::optional<qint64> m_jobId;
    QString m_currentHours;
    bool m_dateJobChoice = true;
    QString m_certIssuedDate;
    QString m_certAuthority;
    bool m_opened = false;
    bool m_showing = false;
    QList<QWidget*> m_runningHourLabels;
    QList<QWidget*> m_dateLabels;
};
