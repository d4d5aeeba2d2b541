#include "ui/DateField.h"

#include "data/Dates.h"
#include "ui/DialogLayout.h"
#include "ui/TDatoForm1.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace ui {

namespace {

// Wide enough for every date in the user's format, so that no layout can squeeze it into
// showing a part of one. Month and weekday names differ in width, so all are measured.
void fitDateWidth(QLineEdit* edit) {
    const QFontMetrics metrics = edit->fontMetrics();
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            widest =
                std::max(widest, metrics.horizontalAdvance(dates::toText(QDate(2000, month, day))));
    // The frame and margins around the text, as the edit's own size hint counts them
    // around its room for 17 characters.
    const int chrome = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    edit->setMinimumWidth(widest + chrome);
}

} // namespace

void connectDatePicker(QPushButton* button, QLineEdit* edit) {
    fitDateWidth(edit);
    QObject::connect(button, &QPushButton::clicked, edit, [button, edit] {
        if (const std::optional<QDate> picked = pickDate(button->window(), dates::today()))
            edit->setText(dates::toText(*picked));
    });
}

DateField::DateField(QWidget* parent, const char* editName, const char* buttonName,
                     const QString& buttonText)
    : m_edit(named(new QLineEdit(parent), editName)),
      m_button(named(new QPushButton(buttonText, parent), buttonName)) {
    m_button->setFixedWidth(30);
    connectDatePicker(m_button, m_edit);
}

QHBoxLayout* DateField::row() const {
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit);
    row->addWidget(m_button);
    return row;
}

QDate DateField::date() const {
    return dates::fromText(m_edit->text());
}

void DateField::setDate(const QDate& date) {
    m_edit->setText(dates::toText(date));
}

} // namespace ui
