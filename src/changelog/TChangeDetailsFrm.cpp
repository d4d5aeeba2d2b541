/*
 * Builds the dialog for one opened log line. A heading shows when, who and the line's own words
 * from the list. Below it comes either a read-only table of each field's value before and after,
 * taken from fieldChanges, or a note when the entry changed no field. Close accepts the dialog.
 */
#include "changelog/TChangeDetailsFrm.h"

#include "changelog/ChangeWords.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace changelog {

namespace {

QTableWidget* fieldTable(const QList<FieldChange>& changes, QWidget* parent) {
    // The table is sized to the number of changes up front, so the loop below fills each row 0 to
    // n-1 with no rows left empty.
    auto* fields = named(new QTableWidget(int(changes.size()), 3, parent), "FieldsView");
    fields->setHorizontalHeaderLabels(
        {QStringLiteral("Field"), QStringLiteral("Before"), QStringLiteral("After")});
    fields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fields->setSelectionBehavior(QAbstractItemView::SelectRows);
    fields->verticalHeader()->hide();
    fields->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Each item is handed to the table, which owns it from then on. Before and after come already
    // formatted from fieldChanges.
    for (int row = 0; row < changes.size(); ++row) {
        const FieldChange& change = changes.at(row);
        fields->setItem(row, 0, new QTableWidgetItem(change.field));
        fields->setItem(row, 1, new QTableWidgetItem(change.before));
        fields->setItem(row, 2, new QTableWidgetItem(change.after));
    }
    return fields;
}

} // namespace

TChangeDetailsFrm::TChangeDetailsFrm(const Entry& entry, const QString& what, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TChangeDetailsFrm"));
    setWindowTitle(QStringLiteral("Change details"));

    // Journal rows with no user name say "no user", so the heading never begins with a bare comma.
    const QString who = entry.user.isEmpty() ? QStringLiteral("no user") : entry.user;
    auto* heading =
        named(new QLabel(QStringLiteral("%1, %2:\n%3").arg(whenText(entry.at), who, what), this),
              "lblWhat");
    heading->setWordWrap(true);

    auto* close = named(new QPushButton(QStringLiteral("Close"), this), "btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    const QList<FieldChange> changes = fieldChanges(entry);
    // Events and marks have no field changes, so an empty list shows the note instead of an empty
    // table.
    if (changes.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("No field of the register changed."), this));
        layout->addStretch();
    } else {
        layout->addWidget(fieldTable(changes, this));
        // The window is made larger only when there is a table to show.
        resize(640, 360);
    }
    layout->addLayout(rightAlignedRow({close}));
    ui::applyDialogRules(this, close);
}

} // namespace changelog
