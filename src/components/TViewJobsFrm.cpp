/*
 * Builds a modeless, self-deleting window that lists one component's jobs read-only. The
 * constructor lays out the header labels, the list and the close button, shows the window, then
 * reads the jobs through jobs::ofComponent and turns each into a list row with jobs::listRow. A
 * failed read is reported over the open window and leaves the list empty.
 */
#include "components/TViewJobsFrm.h"

#include "data/TDataForm.h"
#include "jobs/JobListRow.h"
#include "jobs/JobStore.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Creates a label named for lookup, parented to the dialog, and makes its font bold; used for the
// component number and name in the header.
QLabel* boldLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = named(new QLabel(text, parent), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// From this many rows on the list scrolls, and the last column gives the scroll bar room.
constexpr int kRowsBeforeScrolling = 12;

} // namespace

TViewJobsFrm::TViewJobsFrm(TDataForm& data, const QString& number, const QString& name,
                           QWidget* parent)
    : QDialog(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("View jobs"));
    CompNr = boldLabel(this, "CompNr", number);
    CompName = boldLabel(this, "CompName", name);
    JobsList = ui::makeKeyedList(this, QStringLiteral("JobsList"),
                                 {{"Type", 37},
                                  {"Job description", 120},
                                  {"Expire date", 66},
                                  {"(or) Expire r. hours", 99},
                                  {"R. H. Interval", 79},
                                  {"Date Interv.", 72}});
    JobsList->setMinimumSize(500, 240);
    // The columns keep their widths; the last one is narrowed when the list scrolls.
    JobsList->header()->setStretchLastSection(false);
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Comp. Nr:"), CompNr);
    form->addRow(QStringLiteral("Description:"), CompName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(JobsList);
    layout->addWidget(CloseBtn, 0, Qt::AlignRight);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);

    ui::applyDialogRules(this, nullptr);
    const Result<JobList> read = jobs::ofComponent(data.db(), number);
    // The window is shown before the read result is checked, so a failure message appears over the
    // already open, empty window.
    show();
    if (!read) {
        ui::failure(this, QStringLiteral("The jobs could not be read."), read.status());
        return;
    }
    QList<ui::KeyedRow> keyed;
    for (const Job& job : *read)
        keyed.append({QString(), jobs::listRow(job)});
    ui::fillKeyedList(JobsList, keyed);
    // Columns from index 2 on (expire date through date interval) are centered; type and
    // description keep the default alignment.
    for (int row = 0; row < JobsList->topLevelItemCount(); ++row) {
        for (int column = 2; column < JobsList->columnCount(); ++column)
            JobsList->topLevelItem(row)->setTextAlignment(column, Qt::AlignCenter);
    }
    // With 12 or more jobs the last column shrinks from 72 to 56 pixels to leave room for the
    // vertical scroll bar; the count read equals the rows filled.
    if (read->size() >= kRowsBeforeScrolling)
        JobsList->setColumnWidth(5, 56);
}
