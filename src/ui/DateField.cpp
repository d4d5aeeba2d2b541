#include "ui/DateField.h"

#include "data/Dates.h"
#include "ui/DialogLayout.h"
#include "ui/TDatoForm1.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

void connectDatePicker(QPushButton* button, QLineEdit* edit) {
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
