/*
 * Supplier search dialog. The column comes from an editable combo's text and the text from a line
 * edit; SearchBtnClick hands both to suppliersearch::search and shows the hits in a modal
 * TLeverandSoekResFrm, passing on the positioning callback. The dialog stays open between searches
 * and Close accepts it.
 */
#include "spares/TLeverandSoekFrm.h"

#include "data/TDataForm.h"
#include "spares/SupplierSearch.h"
#include "spares/TLeverandSoekResFrm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TLeverandSoekFrm::TLeverandSoekFrm(TDataForm& data, std::function<void(qint64)> positionSupplier,
                                   QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data),
      m_positionSupplier(std::move(positionSupplier)) {
    setWindowTitle(QStringLiteral("Search for supplier"));
    ColumnBox = named(new QComboBox(this), "ColumnBox");
    ColumnBox->setEditable(true);
    // Typed text is used as it stands and not added to the list; text that is none of the items,
    // "name" in lower case for one, searches no column and lists every supplier.
    ColumnBox->setInsertPolicy(QComboBox::NoInsert);
    ColumnBox->addItems({QStringLiteral("Name"), QStringLiteral("Address"),
                         QStringLiteral("Telephone"), QStringLiteral("Fax"),
                         QStringLiteral("E-mail")});
    // A search starts on the name column.
    ColumnBox->setEditText(QStringLiteral("Name"));
    SearchText = named(new QLineEdit(this), "SearchText");
    SearchBtn = named(new QPushButton(QStringLiteral("Search.."), this), "SearchBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SearchBtn);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ColumnBox);
    layout->addWidget(SearchText);
    layout->addLayout(buttons);
    connect(SearchBtn, &QPushButton::clicked, this, &TLeverandSoekFrm::SearchBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    ui::applyDialogRules(this, SearchBtn);
}

void TLeverandSoekFrm::SearchBtnClick() {
    const Result<QList<Supplier>> hits =
        suppliersearch::search(m_data.db(), ColumnBox->currentText(), SearchText->text());
    if (!hits) {
        ui::failure(this, QStringLiteral("The search could not be run."), hits.status());
        return;
    }
    // No hits give a message and no result window.
    if (hits->isEmpty()) {
        ui::information(this, QStringLiteral("Did not find any supplier matching those search "
                                             "criterias!"));
        return;
    }
    TLeverandSoekResFrm result(m_data, *hits, m_positionSupplier, this);
    result.exec();
}
