/*
 * Builds the history dialog of one counter, with a chart above the log table and a close button,
 * and reads the counter's whole log once, in the constructor. Each logged reading fills a table
 * row and also goes into a list of date-and-hours readings. The average rate over the configured
 * window is worked out from that list for the chart. A failed read shows an error and leaves the
 * chart empty with no rate.
 */
#include "planning/TCounterHistoryFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "planning/PlanSettings.h"
#include "planning/ReadingChart.h"
#include "planning/ReadingLog.h"
#include "planning/RunningRate.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TCounterHistoryFrm::TCounterHistoryFrm(TDataForm& data, const QString& counterNr, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()) {
    setWindowTitle(QStringLiteral("Running hours history of %1").arg(counterNr));
    resize(420, 460);
    LogListView = ui::makeKeyedList(this, QStringLiteral("LogListView"),
                                    {{"Date", 90}, {"Running hours", 100}, {"Entered", 0}});
    Chart = named(new ReadingChart(this), "Chart");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Chart, 1);
    layout->addWidget(LogListView, 1);
    layout->addWidget(CloseBtn, 0, Qt::AlignRight);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    ui::applyDialogRules(this, nullptr);
    const Result<QList<planning::LoggedReading>> log =
        planning::counterLog(data.db(), counterNr.trimmed());
    if (!log) {
        ui::error(
            this,
            QStringLiteral("The running hours history could not be read.\n%1").arg(log.message()));
        Chart->setReadings({}, std::nullopt, planning::settings().rateDays);
        return;
    }
    QList<ui::KeyedRow> rows;
    QList<planning::Reading> readings;
    for (const planning::LoggedReading& reading : *log) {
        rows.append(
            {QString(),
             {dates::toText(reading.date), QString::number(reading.hours), reading.entered}});
        readings.append({reading.date, reading.hours});
    }
    ui::fillKeyedList(LogListView, rows);
    // rateDays is read once, so the rate and the day count the chart is given agree.
    const int rateDays = planning::settings().rateDays;
    Chart->setReadings(*log, planning::hoursPerDay(readings, dates::today(), rateDays), rateDays);
}
