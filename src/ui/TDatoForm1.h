#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;
class QPushButton;

// "Select date": a month calendar; the caller reads the date after OK.
class TDatoForm1 : public QDialog {
    Q_OBJECT

public:
    explicit TDatoForm1(QWidget* parent = nullptr);

    void setDate(const QDate& date);
    QDate date() const;

    QCalendarWidget* MonthCalendar1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// Opens the picker preset to `preset`; the picked date after OK, nothing after Cancel.
std::optional<QDate> pickDate(QWidget* parent, const QDate& preset);
