#pragma once

#include <QDate>
#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

// Wires a picker button to a date edit: a click opens "Select date" (TDatoForm1) on
// today's date, and OK writes the picked date into the edit in the user's format. The
// two stay separate widgets, so a window may lay them out apart or enable one alone.
// The edit is made wide enough to show any date in the user's format.
void connectDatePicker(QPushButton* button, QLineEdit* edit);

// A date edit and its ".." picker button, created on `parent` with the given object
// names and wired together. The widgets belong to `parent`; this is a handle to them.
class DateField {
public:
    DateField(QWidget* parent, const char* editName, const char* buttonName,
              const QString& buttonText = QStringLiteral("..."));

    QLineEdit* edit() const { return m_edit; }
    QPushButton* button() const { return m_button; }
    // A new row holding the edit and the button side by side, for a form layout.
    QHBoxLayout* row() const;

    // The typed date read strictly in the user's format; null when it is no date.
    QDate date() const;
    void setDate(const QDate& date);

private:
    QLineEdit* m_edit;
    QPushButton* m_button;
};

} // namespace ui
