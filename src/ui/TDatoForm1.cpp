/*
 * A modal date picker: the calendar starts on today and setDate moves it. OK, Cancel, or
 * activating a day by double-click or Enter ends the dialog. pickDate runs it and reads the
 * selection only when it is accepted.
 */
#include "ui/TDatoForm1.h"

#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDatoForm1::TDatoForm1(QWidget* parent)
    : QDialog(parent, fixedDialogFlags() | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Select date"));
    MonthCalendar1 = named(new QCalendarWidget(this), "MonthCalendar1");
    MonthCalendar1->setSelectedDate(QDate::currentDate());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MonthCalendar1);
    layout->addLayout(okCancelRow(this, &OKBtn, &CancelBtn));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(MonthCalendar1, &QCalendarWidget::activated, this, &QDialog::accept);
    ui::applyDialogRules(this, OKBtn);
}

void TDatoForm1::setDate(const QDate& date) {
    MonthCalendar1->setSelectedDate(date);
}

QDate TDatoForm1::date() const {
    return MonthCalendar1->selectedDate();
}

std::optional<QDate> pickDate(QWidget* parent, const QDate& preset) {
    TDatoForm1 picker(parent);
    picker.setDate(preset);
    // Cancel, Escape and the close box give nothing; the dialog lives on the stack and is
    // destroyed when pickDate returns.
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.date();
}
