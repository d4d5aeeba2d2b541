#pragma once

class QAbstractItemView;
class QDialog;
class QPushButton;
class QWidget;

// Keys and text display that every window of the program keeps alike. Applied once a
// window's controls exist.
namespace ui {

// Tab moves the focus out of a multi-line field as out of any other field, and labels
// show their text as typed, so stored text that looks like markup is never formatted.
void applyWindowRules(QWidget* window);

// The window rules, and Return presses `returnButton` only: the button that does what the
// dialog is for. No other button is ever the default, not even while it has the focus
// (Space presses that one), so Return can never delete or open a dialog for another task.
// With a null `returnButton` Return presses nothing.
void applyDialogRules(QDialog* dialog, QPushButton* returnButton);

// A list whose rows the dialog's Return button does not act on: Return there does nothing
// instead of reaching that button.
void keepReturnIn(QAbstractItemView* list);

} // namespace ui
