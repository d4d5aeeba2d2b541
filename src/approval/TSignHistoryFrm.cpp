/*
 * Lets the chief engineer tick unsigned history entries and sign them with his password. Each row
 * carries the entry ID as its key and a check box in column 0. tickedEntries collects the keys of
 * the ticked rows. SignBtnClick passes them to approval::signEntries with the logged-in user's
 * name, the typed password and the current time. The dialog closes only when signing succeeds.
 */
#include "approval/TSignHistoryFrm.h"

#include "data/TDataForm.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/KeyedList.h"
#include "ui/MessageBox.h"

#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

TSignHistoryFrm::TSignHistoryFrm(TDataForm& data, const QList<approval::UnsignedEntry>& entries,
                                 QWidget* parent)
    : QDialog(parent), m_data(data) {
    setWindowTitle(QStringLiteral("Sign history"));
    resize(640, 380);
    EntriesList = ui::makeKeyedList(this, QStringLiteral("EntriesList"),
                                    {{"Comp. nr.", 80},
                                     {"Job name", 160},
                                     {"Date completed", 100},
                                     {"Description history", 0}});
    for (const approval::UnsignedEntry& entry : entries) {
        QTreeWidgetItem* row = ui::addKeyedRow(
            EntriesList,
            {entry.id, {entry.component, entry.jobName, entry.date, entry.description}});
        // The check box lives in column 0, and tickedEntries reads that same column.
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
    SelectAllBtn = named(new QPushButton(QStringLiteral("Select all"), this), "SelectAllBtn");
    PasswordEdit = named(new QLineEdit(this), "PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    auto* password = new QFormLayout;
    password->addRow(QStringLiteral("Your password:"), PasswordEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(EntriesList, 1);
    layout->addLayout(rightAlignedRow({SelectAllBtn}));
    layout->addLayout(password);
    layout->addLayout(okCancelRow(this, &SignBtn, &CancelBtn, QStringLiteral("Sign")));
    SignBtn->setObjectName(QStringLiteral("SignBtn"));
    // Select all only ticks; this dialog has no button that clears the ticks again.
    connect(SelectAllBtn, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < EntriesList->topLevelItemCount(); ++i)
            EntriesList->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    connect(SignBtn, &QPushButton::clicked, this, &TSignHistoryFrm::SignBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, SignBtn);
}

QList<qint64> TSignHistoryFrm::tickedEntries() const {
    QList<qint64> ids;
    for (int i = 0; i < EntriesList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = EntriesList->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            ids << ui::keyOf(row).toLongLong();
    }
    return ids;
}

void TSignHistoryFrm::SignBtnClick() {
    // The signer is always the logged-in user from the data form; only the password is typed here.
    const Status signedNow =
        approval::signEntries(m_data.db(), tickedEntries(), m_data.userName(), PasswordEdit->text(),
                              QDateTime::currentDateTime());
    // The password is cleared after every attempt, success or failure, so a new try needs it typed
    // again.
    PasswordEdit->clear();
    // On failure the dialog stays open with the ticks kept, and focus goes back to the password
    // field.
    if (!signedNow) {
        ui::information(this, signedNow.message());
        PasswordEdit->setFocus();
        return;
    }
    accept();
}
