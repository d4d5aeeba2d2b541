/*
 * Builds the "Filter history" dialog and starts the date boxes at DefaultHistoryFilterTexts for
 * today, with the component boxes blank. Leaving "Main component from" for another control checks
 * that box at once and, if it passes, copies it into "Main component to". "View" checks all four
 * texts with CheckHistoryFilter. On success it stores the filter and accepts. A refused box is
 * cleared and reported through ui::showProblem, and the dialog stays open.
 */
#include "search/TFilterHistoryFrm.h"

#include "data/Dates.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFilterHistoryFrm::TFilterHistoryFrm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Filter history"));
    resize(378, 257);

    auto* group = new QGroupBox(QStringLiteral("Filter history::"), this);
    FromDateEdit = named(new QLineEdit(group), "FromDateEdit");
    ToDateEdit = named(new QLineEdit(group), "ToDateEdit");
    FromDateBtn = named(new QPushButton(QStringLiteral("Select date.."), group), "FromDateBtn");
    ToDateBtn = named(new QPushButton(QStringLiteral("Select date.."), group), "ToDateBtn");
    MainCompFromEdit = named(new QLineEdit(group), "MainCompFromEdit");
    MainCompToEdit = named(new QLineEdit(group), "MainCompToEdit");
    ui::connectDatePicker(FromDateBtn, FromDateEdit);
    ui::connectDatePicker(ToDateBtn, ToDateEdit);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("From date:"), group), 0, 0);
    grid->addWidget(FromDateEdit, 0, 1);
    grid->addWidget(FromDateBtn, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("To date:"), group), 1, 0);
    grid->addWidget(ToDateEdit, 1, 1);
    grid->addWidget(ToDateBtn, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Main component from:"), group), 2, 0);
    grid->addWidget(MainCompFromEdit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Main component to:"), group), 3, 0);
    grid->addWidget(MainCompToEdit, 3, 1);

    ViewBtn = named(new QPushButton(QStringLiteral("View"), this), "ViewBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ViewBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // The tab order visits both date boxes before their picker buttons, then the component boxes,
    // then View and Cancel.
    QWidget::setTabOrder(FromDateEdit, ToDateEdit);
    QWidget::setTabOrder(ToDateEdit, FromDateBtn);
    QWidget::setTabOrder(FromDateBtn, ToDateBtn);
    QWidget::setTabOrder(ToDateBtn, MainCompFromEdit);
    QWidget::setTabOrder(MainCompFromEdit, MainCompToEdit);
    QWidget::setTabOrder(MainCompToEdit, ViewBtn);
    QWidget::setTabOrder(ViewBtn, CancelBtn);

    // Only the dates are preset. Blank component boxes mean every component.
    const HistoryFilterTexts start = DefaultHistoryFilterTexts(dates::today());
    FromDateEdit->setText(start.fromDate);
    ToDateEdit->setText(start.toDate);

    // The filter watches only this box; events of other widgets pass through unchanged.
    MainCompFromEdit->installEventFilter(this);
    connect(ViewBtn, &QPushButton::clicked, this, &TFilterHistoryFrm::ViewBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, ViewBtn);
}

HistoryFilterTexts TFilterHistoryFrm::texts() const {
    return {FromDateEdit->text(), ToDateEdit->text(), MainCompFromEdit->text(),
            MainCompToEdit->text()};
}

bool TFilterHistoryFrm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box for another control of this dialog runs the check; losing the focus
    // to another window (the check's own message box among them) does not.
    if (watched == MainCompFromEdit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Qt gives ActiveWindowFocusReason when the window loses activation and PopupFocusReason
        // when a popup opens. Excluding both keeps the check's own message box from running the
        // check again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            MainCompFromExit();
    }
    // The event is passed on, not consumed, so the box still loses its focus as usual.
    return QDialog::eventFilter(watched, event);
}

void TFilterHistoryFrm::MainCompFromExit() {
    // Guards against re-entry: showing the problem can move the focus out of the box again while
    // the first check is running, and that second FocusOut returns here at once.
    if (m_checkingFrom)
        return;
    m_checkingFrom = true;
    // Any passing text overwrites the "to" box, a blank one included. Example: leaving "from" as
    // "12" sets "to" to "12"; leaving it blank clears "to", even if a number was typed there
    // first.
    if (MainComponentTextPasses(MainCompFromEdit->text()))
        MainCompToEdit->setText(MainCompFromEdit->text());
    else
        refuse(MainCompFromEdit, kWrongMainComponentFormat);
    m_checkingFrom = false;
}

void TFilterHistoryFrm::refuse(QLineEdit* box, const QString& message) {
    // The box is named by its objectName, the same names CheckHistoryFilter uses, so both paths
    // report a problem the same way.
    ui::showProblem(this, {message, box->objectName(), FormProblem::Fix::Clear});
}

void TFilterHistoryFrm::ViewBtnClick() {
    const auto checked = CheckHistoryFilter(texts());
    if (const auto* problem = std::get_if<FormProblem>(&checked)) {
        ui::showProblem(this, *problem);
        return;
    }
    // m_filter is set only here, just before accept, so filter() holds a checked selection only
    // after the dialog closes with Accepted.
    m_filter = std::get<HistoryFilter>(checked);
    accept();
}
