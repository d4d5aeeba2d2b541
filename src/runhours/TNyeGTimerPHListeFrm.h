#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataForm;

// Takes a new reading for one counter. Closes with Accepted only when it was saved. A
// reading lower than the last one is stored only when the user says the meter was replaced.
class TNyeGTimerPHListeFrm : public QDialog {
    Q_OBJECT

public:
    TNyeGTimerPHListeFrm(TDataForm& data, const QString& counterId, QWidget* parent = nullptr);

    QLabel* OldValue;
    QLineEdit* RunningHoursToday;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private slots:
    void OKBtnClick();

private:
    TDataForm& m_data;
    QString m_counterId;
    std::optional<int> m_lastReading;
};
