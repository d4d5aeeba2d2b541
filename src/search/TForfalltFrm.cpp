/*
 * The "Search for expired jobs" dialog. It offers a filter kind, an optional filter value, and a
 * due value entered either as a date or as running hours, all in one row. Choosing a kind enables
 * and fills the value controls, and the value kind decides which of the two boxes is shown.
 * "Search" gathers the form, checks it with CheckExpiredSearch and runs RunExpiredSearch for
 * today. If rows come back, the dialog hides, shows TSoekResFrm modally and then accepts.
 * resultsShown tells the caller whether that window opened.
 */
#include "search/TForfalltFrm.h"

#include "data/Dates.h"
#include "data/TDataForm.h"
#include "jobs/JobRules.h"
#include "search/TSoekResFrm.h"
#include "ui/DateField.h"
#include "ui/DialogLayout.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForfalltFrm::TForfalltFrm(TDataForm& data, QWidget* parent)
    : QDialog(parent, fixedDialogFlags()), m_data(data) {
    setWindowTitle(QStringLiteral("Search for expired jobs"));
    resize(610, 113);

    auto* group = new QGroupBox(this);
    FilterKindBox = named(new QComboBox(group), "FilterKindBox");
    FilterKindBox->addItems(ExpiredFilterKindTexts());
    FilterValueBox = named(new QComboBox(group), "FilterValueBox");
    FilterValueBox->setEditable(true);
    ValueKindBox = named(new QComboBox(group), "ValueKindBox");
    ValueKindBox->addItems(ExpiredValueKindTexts());
    RunningHoursEdit = named(new QLineEdit(group), "RunningHoursEdit");
    DateEdit = named(new QLineEdit(group), "DateEdit");
    DateBtn = named(new QPushButton(QStringLiteral("Date.."), group), "DateBtn");
    SearchBtn = named(new QPushButton(QStringLiteral("Search"), group), "SearchBtn");
    CloseBtn = named(new QPushButton(QStringLiteral("Close window"), this), "CloseBtn");
    ui::connectDatePicker(DateBtn, DateEdit);

    // The two fields share one spot; only one of them is ever visible.
    auto* row = new QHBoxLayout(group);
    for (QWidget* control :
         std::initializer_list<QWidget*>{FilterKindBox, FilterValueBox, ValueKindBox,
                                         RunningHoursEdit, DateEdit, DateBtn, SearchBtn})
        row->addWidget(control);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bottom);
    QWidget::setTabOrder(FilterKindBox, FilterValueBox);
    QWidget::setTabOrder(FilterValueBox, ValueKindBox);
    QWidget::setTabOrder(ValueKindBox, RunningHoursEdit);
    QWidget::setTabOrder(RunningHoursEdit, DateEdit);
    QWidget::setTabOrder(DateEdit, DateBtn);
    QWidget::setTabOrder(DateBtn, SearchBtn);
    QWidget::setTabOrder(SearchBtn, CloseBtn);

    // Until a kind is chosen, every value control is disabled and the date box, not the hours box,
    // holds the shared spot.
    setValueControlsEnabled(false);
    RunningHoursEdit->hide();
    FilterKindBox->setFocus();

    FilterKindBox->installEventFilter(this);
    // currentIndexChanged fires only on a real change, so picking the current kind again does not
    // rebuild the value list.
    connect(FilterKindBox, &QComboBox::currentIndexChanged, this, &TForfalltFrm::FilterKindChange);
    connect(ValueKindBox, &QComboBox::currentIndexChanged, this, &TForfalltFrm::ApplyValueKind);
    connect(SearchBtn, &QPushButton::clicked, this, &TForfalltFrm::SearchBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, SearchBtn);
}

void TForfalltFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The kind box is first in tab order, so it takes the focus when the dialog opens.
    if (!m_opened) {
        // The flag limits this call to the first show. It is also read by eventFilter, which
        // ignores FocusIn events that come before it is set.
        m_opened = true;
        FilterKindEnter();
    }
}

bool TForfalltFrm::eventFilter(QObject* watched, QEvent* event) {
    // Entering the kind box from another control counts; the window coming back to the
    // front (after a message box, or its own drop-down list closing) does not.
    if (watched == FilterKindBox && event->type() == QEvent::FocusIn && m_opened) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            FilterKindEnter();
    }
    return QDialog::eventFilter(watched, event);
}

bool TForfalltFrm::dateKind() const {
    // Index 0 of the value kind texts is the date kind; any other index means running hours.
    // Reordering those texts swaps the meaning.
    return ValueKindBox->currentIndex() == 0;
}

ExpiredFilterKind TForfalltFrm::filterKind() const {
    // An empty combo box reports -1, so the index is clamped to 0 before the cast. The enum order
    // must match ExpiredFilterKindTexts.
    return static_cast<ExpiredFilterKind>(std::max(FilterKindBox->currentIndex(), 0));
}

void TForfalltFrm::setValueControlsEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{FilterValueBox, ValueKindBox,
                                                            RunningHoursEdit, DateEdit, DateBtn})
        control->setEnabled(enabled);
}

void TForfalltFrm::FilterKindEnter() {
    // ApplyValueKind puts today's date in the date box, and for the date kind it is cleared again
    // right after. Entering the kind box therefore leaves an empty date box, while the hours box
    // is emptied by ApplyValueKind itself.
    ApplyValueKind();
    if (dateKind())
        DateEdit->clear();
}

void TForfalltFrm::FilterKindChange() {
    // All value controls are enabled first and each kind then narrows them. AllJobTypes and
    // CertificateJobs empty and disable only the value box, and TodaysExpired disables them all
    // again.
    setValueControlsEnabled(true);
    switch (filterKind()) {
    case ExpiredFilterKind::AllJobTypes:
    case ExpiredFilterKind::CertificateJobs:
        FilterValueBox->clear();
        FilterValueBox->setEnabled(false);
        break;
    case ExpiredFilterKind::Department:
        ByggDepKompo();
        break;
    case ExpiredFilterKind::ClassJobs:
        ByggKlasseJobbKompo();
        break;
    case ExpiredFilterKind::TodaysExpired:
        setValueControlsEnabled(false);
        break;
    }
    // Each change of kind also resets the shown field: today's date in the date box, or an empty
    // hours box.
    ApplyValueKind();
}

// Rule V: the value kind decides which field is shown.
void TForfalltFrm::ApplyValueKind() {
    const bool date = dateKind();
    DateBtn->setEnabled(date);
    DateEdit->setVisible(date);
    RunningHoursEdit->setVisible(!date);
    if (date)
        DateEdit->setText(dates::toText(dates::today()));
    else
        RunningHoursEdit->clear();
}

void TForfalltFrm::fillFilterValues(const QStringList& codes) {
    FilterValueBox->setEnabled(true);
    FilterValueBox->clear();
    FilterValueBox->addItems(codes);
    // The first code becomes the shown text, so a value is chosen without opening the list.
    FilterValueBox->setCurrentText(codes.first());
}

void TForfalltFrm::ByggDepKompo() {
    fillFilterValues(DepartmentCodes());
}

void TForfalltFrm::ByggKlasseJobbKompo() {
    fillFilterValues(JobTypeCodes());
}

void TForfalltFrm::SearchBtnClick() {
    ExpiredSearchForm form;
    form.kind = filterKind();
    form.filterValue = FilterValueBox->currentText();
    // isHidden reflects only the box's own hide() call, whereas isVisible would also be false
    // while the dialog itself is hidden. This tells the check which field is in use.
    form.dateShown = !DateEdit->isHidden();
    form.dateText = DateEdit->text();
    form.hoursShown = !RunningHoursEdit->isHidden();
    form.hoursText = RunningHoursEdit->text();
    const auto checked = CheckExpiredSearch(form);
    if (const auto* problem = std::get_if<FormProblem>(&checked)) {
        ui::showProblem(this, *problem);
        return;
    }
    const Result<JobList> rows =
        RunExpiredSearch(m_data.db(), std::get<ExpiredSearch>(checked), dates::today());
    if (!rows) {
        ui::failure(this, QStringLiteral("The search could not be run."), rows.status());
        return;
    }
    if (rows->isEmpty()) {
        ui::information(this, kNoExpiredJobsFound);
        return;
    }
    ShowResults(*rows);
}

void TForfalltFrm::ShowResults(const JobList& rows) {
    // The dialog stays hidden while the results window is open and is accepted after it closes, so
    // it does not come back.
    hide();
    {
        TSoekResFrm results(m_data, this);
        results.FillFromQuery(rows);
        // The flag is set before exec, so resultsShown is true however the results window is
        // closed.
        m_resultsShown = true;
        results.exec();
    }
    accept();
}
