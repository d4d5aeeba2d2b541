/*
 * A window that deletes itself on close and browses components. It shows a box of main components,
 * a grid of the chosen one's sub components, and options that open jobs, spare parts,
 * specification or history for the clicked row. Choosing a main entry fills the grid and clears
 * the options. Clicking a row reads its related rows and enables matching options. Show opens the
 * view of the checked option. The clicked row's number, name and related rows are kept in members
 * between these steps, and "Edit components.." clears them.
 */
#include "components/TComponentForm.h"

#include "components/MainComponentEntries.h"
#include "components/TKompEditFrm.h"
#include "components/TSpesifikasjonFrm.h"
#include "components/TViewJobsFrm.h"
#include "data/ComponentNumber.h"
#include "data/SubComponents.h"
#include "data/TDataForm.h"
#include "search/SearchCommands.h"
#include "spares/SparePartCommands.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"
#include "users/CommandMark.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A radio button of an exclusive group can only be unchecked with the group let go.
void uncheck(QRadioButton* option) {
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

} // namespace

TComponentForm::TComponentForm(TDataForm& data, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_data(data) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quorvel -  component list"));

    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setCursor(Qt::PointingHandCursor);
    ComboBox1->setMinimumWidth(220);
    DBGrid1 = named(new QTableWidget(0, 2, this), "DBGrid1");
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("SubCompNr"), QStringLiteral("Component name")});
    DBGrid1->setColumnWidth(0, 117);
    DBGrid1->setColumnWidth(1, 209);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setMinimumSize(350, 260);
    // The grid stays disabled until a main entry becomes current, when ComboBox1Change enables it.
    DBGrid1->setEnabled(false);

    auto* frame = new QGroupBox(QStringLiteral("Options:"), this);
    JobberRKnp = named(new QRadioButton(QStringLiteral("Jobs"), frame), "JobberRKnp");
    DelerRKnp = named(new QRadioButton(QStringLiteral("Parts"), frame), "DelerRKnp");
    SpesifikasjonRKnp =
        named(new QRadioButton(QStringLiteral("Spesification"), frame), "SpesifikasjonRKnp");
    HistorikkRKnp = named(new QRadioButton(QStringLiteral("History"), frame), "HistorikkRKnp");
    Button1 = named(new QPushButton(QStringLiteral("Show.."), frame), "Button1");
    auto* frameLayout = new QVBoxLayout(frame);
    for (QRadioButton* option : options())
        frameLayout->addWidget(option);
    frameLayout->addWidget(Button1);
    frameLayout->addStretch();
    Button3 = named(new QPushButton(QStringLiteral("Edit components.."), this), "Button3");
    Button2 = named(new QPushButton(QStringLiteral("Close window"), this), "Button2");
    users::markCommand(Button3, users::CommandGroup::Edit);

    auto* grid = new QVBoxLayout;
    grid->addWidget(new QLabel(QStringLiteral("Maincomponents:"), this));
    grid->addWidget(ComboBox1);
    grid->addWidget(new QLabel(QStringLiteral("Subcomponents"), this));
    grid->addWidget(DBGrid1);
    auto* side = new QVBoxLayout;
    side->addWidget(frame);
    side->addStretch();
    side->addWidget(Button3);
    side->addWidget(Button2);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(side);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TComponentForm::ComboBox1Change);
    connect(ComboBox1, &QComboBox::activated, this, &TComponentForm::ComboBox1Click);
    connect(DBGrid1, &QTableWidget::cellClicked, this, &TComponentForm::DBGrid1CellClick);
    // Checking Jobs or History only moves focus to the grid, while Parts or Specification also
    // enable Show.
    for (QRadioButton* option : {JobberRKnp, HistorikkRKnp})
        connect(option, &QRadioButton::clicked, this, [this] { DBGrid1->setFocus(); });
    for (QRadioButton* option : {DelerRKnp, SpesifikasjonRKnp})
        connect(option, &QRadioButton::clicked, this, [this] { Button1->setEnabled(true); });
    connect(Button1, &QPushButton::clicked, this, &TComponentForm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TComponentForm::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);

    ui::applyDialogRules(this, Button1);
    fillCombo();
    disableOptions();
    show();
    // The message comes after show(), so it appears over the open window.
    if (ComboBox1->count() == 0)
        ui::information(this, kNoMainComponents);
}

QList<QRadioButton*> TComponentForm::options() const {
    return {JobberRKnp, DelerRKnp, SpesifikasjonRKnp, HistorikkRKnp};
}

void TComponentForm::fillCombo() {
    const Result<QStringList> entries =
        component::mainComponentEntries(m_data.db(), component::NamelessMain::NumberAndBlank);
    // Filling an empty box would choose its first entry; nothing is chosen yet.
    const QSignalBlocker blocker(ComboBox1);
    // Clearing happens under the blocker, so ComboBox1Change does not enable the grid. After a
    // failed read the box stays empty.
    ComboBox1->clear();
    if (!entries) {
        ui::failure(this, QStringLiteral("The main components could not be read."),
                    entries.status());
        return;
    }
    ComboBox1->addItems(*entries);
    // No entry is current, so currentText is empty and ComboBox1Click ignores activation until one
    // is chosen.
    ComboBox1->setCurrentIndex(-1);
}

void TComponentForm::disableOptions() {
    for (QRadioButton* option : options()) {
        uncheck(option);
        option->setEnabled(false);
    }
    Button1->setEnabled(false);
}

void TComponentForm::ComboBox1Change() {
    DBGrid1->setEnabled(true);
}

void TComponentForm::ComboBox1Click() {
    const QString entry = ComboBox1->currentText();
    // Every NumberAndBlank entry holds at least the number and a blank, so only "nothing chosen"
    // is empty here.
    if (entry.isEmpty())
        return;
    const Result<QList<component::SubComponent>> rows =
        component::subComponentsOf(m_data.db(), component::numberOfText(entry));
    // The grid is emptied before the result is checked. A failed read leaves it empty instead of
    // showing the previous main component's rows.
    DBGrid1->setRowCount(0);
    // The options belonged to a sub component of the main component chosen before.
    for (QRadioButton* option : options()) {
        uncheck(option);
        option->setEnabled(false);
    }
    if (!rows) {
        ui::failure(this, QStringLiteral("The sub components could not be read."), rows.status());
        return;
    }
    DBGrid1->setRowCount(int(rows->size()));
    for (int row = 0; row < rows->size(); ++row) {
        DBGrid1->setItem(row, 0, new QTableWidgetItem(rows->at(row).number));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(rows->at(row).name));
    }
}

void TComponentForm::DBGrid1CellClick(int row) {
    // Judged by the row's number, whichever column was clicked.
    m_number = DBGrid1->item(row, 0)->text();
    m_name = DBGrid1->item(row, 1)->text();
    const Result<component::RelatedRows> related = component::relatedRows(m_data.db(), m_number);
    // After a failed read, every option stays disabled through the default RelatedRows. The
    // failure is shown only after the buttons are set.
    m_related = related ? *related : component::RelatedRows();
    for (QRadioButton* option : options())
        uncheck(option);
    JobberRKnp->setEnabled(m_related.jobs);
    DelerRKnp->setEnabled(m_related.parts);
    SpesifikasjonRKnp->setEnabled(m_related.specification);
    HistorikkRKnp->setEnabled(m_related.history);
    // Show is enabled with no option checked; Button1Click then matches no branch and does
    // nothing.
    Button1->setEnabled(true);
    if (!related)
        ui::failure(this, QStringLiteral("The data of the sub component could not be read."),
                    related.status());
}

void TComponentForm::Button1Click() {
    DBGrid1->setFocus();
    if (JobberRKnp->isChecked()) {
        new TViewJobsFrm(m_data, m_number, m_name, this);
    } else if (DelerRKnp->isChecked()) {
        spares::showComponentSpareParts(this, m_data, m_number);
    } else if (SpesifikasjonRKnp->isChecked()) {
        new TSpesifikasjonFrm(m_data, m_number, this);
    } else if (HistorikkRKnp->isChecked() && m_related.firstHistoryId) {
        search::showHistoryEntry(this, m_data, m_related.firstHistoryId);
    }
}

void TComponentForm::Button3Click() {
    const ui::CommandResult result = EditComponents(this, m_data);
    // componentsEdited is emitted only when the tree changed. The box is refilled and the
    // selection cleared in every case, so Show cannot act on a number that may have been renamed
    // or removed.
    if (result.tree.kind != ui::TreeChange::Kind::Unchanged)
        emit componentsEdited(result);
    fillCombo();
    DBGrid1->setRowCount(0);
    m_number.clear();
    m_name.clear();
    disableOptions();
}
