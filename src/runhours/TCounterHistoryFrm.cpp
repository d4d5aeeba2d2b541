/*
 * Shows one counter's whole reading log as a keyed table and as a chart, and lets the selected
 * reading be marked or unmarked as a mistake. FillLog reads the log and fills the table keyed by
 * row id. It then passes the non-mistake readings to runningRate for the chart's heading. It runs
 * in the constructor and again after each saved mark. The Mistake column's text, "Yes" or empty,
 * decides both the button caption and the flag written on click.
 */
#include "runhours/TCounterHistoryFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "runhours/CounterStore.h"
#include "runhours/ReadingChart.h"
#include "runhours/ReadingLog.h"
#include "runhours/RunningRate.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Index of the Mistake column, which selectedIsMistake reads. It must match the position of
// "Mistake" in the headers given to makeKeyedList.
const int kMistakeColumn = 3;
const QString kMarkText = QStringLiteral("Mark as mistake");
const QString kUnmarkText = QStringLiteral("Not a mistake");

} // namespace

TCounterHistoryFrm::TCounterHistoryFrm(TDataForm& data, const QString& counterNr, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data), m_counterNr(counterNr.trimmed()) {
    setWindowTitle(QStringLiteral("Running hours history of %1").arg(counterNr));
    resize(420, 460);
    LogListView =
        ui::makeKeyedList(this, QStringLiteral("LogListView"),
                          {{"Date", 90}, {"Running hours", 100}, {"Entered", 130}, {"Mistake", 0}});
    Chart = named(new ReadingChart(this), "Chart");
    MistakeBtn = named(new QPushButton(kMarkText, this), "MistakeBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Chart, 1);
    layout->addWidget(LogListView, 1);
    layout->addLayout(rightAlignedRow({MistakeBtn, CloseBtn}));
    connect(LogListView, &QTreeWidget::itemSelectionChanged, this,
            &TCounterHistoryFrm::UpdateMistakeBtn);
    connect(MistakeBtn, &QPushButton::clicked, this, &TCounterHistoryFrm::MistakeBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, nullptr);
    FillLog();
}

void TCounterHistoryFrm::FillLog() {
    const int rateDays = m_data.planSettings().rateDays;
    const Result<QList<runhours::LoggedReading>> log =
        runhours::counterLog(m_data.db(), m_counterNr);
    // On a failed read the table, chart and button are all reset, so nothing from an earlier fill
    // stays on screen.
    if (!log) {
        ui::fillKeyedList(LogListView, {});
        ui::failure(this, QStringLiteral("The running hours history could not be read."),
                    log.status());
        Chart->setReadings({}, {}, rateDays);
        UpdateMistakeBtn();
        return;
    }
    QList<ui::KeyedRow> rows;
    QList<runhours::Reading> readings;
    for (const runhours::LoggedReading& reading : *log) {
        rows.append({reading.id,
                     {dates::toText(reading.date), QString::number(reading.hours), reading.entered,
                      reading.mistake ? QStringLiteral("Yes") : QString()}});
        // A mistake stays in the table but is kept out of the rate. The chart receives the whole
        // log and leaves mistakes out itself.
        if (!reading.mistake)
            readings.append({reading.date, reading.hours});
    }
    ui::fillKeyedList(LogListView, rows);
    Chart->setReadings(*log, runhours::runningRate(readings, dates::today(), rateDays), rateDays);
    UpdateMistakeBtn();
}

bool TCounterHistoryFrm::selectedIsMistake() const {
    const int row = ui::selectedRow(LogListView);
    // A non-empty Mistake cell means the row was filled as a mistake; with no selection (row -1)
    // the answer is false.
    return row >= 0 && !LogListView->topLevelItem(row)->text(kMistakeColumn).isEmpty();
}

void TCounterHistoryFrm::UpdateMistakeBtn() {
    MistakeBtn->setEnabled(ui::selectedRow(LogListView) >= 0);
    MistakeBtn->setText(selectedIsMistake() ? kUnmarkText : kMarkText);
}

void TCounterHistoryFrm::MistakeBtnClick() {
    const std::optional<QString> key = ui::selectedKey(LogListView);
    if (!key)
        return;
    // Writes the opposite of what the row shows, so each click toggles the flag.
    if (Status status = counters::markMistake(m_data.db(), key->toLongLong(), !selectedIsMistake());
        !status) {
        ui::failure(this, QStringLiteral("The mark could not be saved."), status);
        return;
    }
    // The refill rebuilds every row, so the selection is restored by its key and focus returned to
    // the table.
    FillLog();
    ui::selectKey(LogListView, *key);
    LogListView->setFocus();
}
