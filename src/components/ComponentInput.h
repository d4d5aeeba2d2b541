#pragma once

#include <QString>
#include <optional>

// Checks on the number and name a user types for a component, kept apart from the
// dialogs so that the rules can be tested on their own.
namespace component {

inline const QString kAddMainCaption = QStringLiteral("Add main component");
inline const QString kAddSubCaption = QStringLiteral("Add sub component");
inline const QString kEditCaption = QStringLiteral("Edit component");

inline const QString kNumberAndNameRequired =
    QStringLiteral("Component number and name must have a value.");
inline const QString kNumberNotValid = QStringLiteral("Component number is not a valid number.");

// A main component number: the trimmed text as a 32-bit whole number, strictly.
std::optional<int> parseMainNumber(const QString& text);

// The whole number a text spells, 0 when it spells none; orders main components.
int NumberValue(const QString& text);

// What the add/edit dialog's OK finds wrong, in field order.
enum class InputProblem { None, Missing, NotANumber };
InputProblem checkComponentInput(const QString& caption, const QString& number,
                                 const QString& name);

} // namespace component
