#pragma once

#include "data/FormProblem.h"

#include <QString>
#include <optional>
#include <variant>

// Checks on the number and name a user types for a component, kept apart from the
// dialogs so that the rules can be tested on their own.
namespace component {

inline const QString kAddMainCaption = QStringLiteral("Add main component");
inline const QString kAddSubCaption = QStringLiteral("Add sub component");
inline const QString kEditCaption = QStringLiteral("Edit component");

inline const QString kNumberAndNameRequired =
    QStringLiteral("Component number and name must have a value.");
inline const QString kNumberNotValid = QStringLiteral("Component number is not a valid number.");
inline const QString kNumberHasBlank =
    QStringLiteral("A component number cannot hold blanks. Please type the number without blanks.");
// %1: the main component number.
inline const QString kSubNumberOutsideMain =
    QStringLiteral("The sub component number must begin with the main component number and a "
                   "full stop (%1.), and no part of it may be empty: for example %1.1 or %1.1.2.");
// %1: the number of the missing parent.
inline const QString kParentMissing =
    QStringLiteral("There is no component %1 to put this sub component under. Please add %1 "
                   "first.");

// A main component number: the trimmed text as a 32-bit whole number, strictly.
std::optional<int> parseMainNumber(const QString& text);

// The whole number a text spells, 0 when it spells none; orders main components.
int NumberValue(const QString& text);

// What the add/edit dialog's OK finds wrong, in field order; a number it refuses is
// "edtCompNr".
std::optional<FormProblem> checkComponentInput(const QString& caption, const QString& number,
                                               const QString& name);

// A new sub component as the sub-component editor files it.
struct NewSubNumber {
    QString number; // trimmed
    QString parent; // the number one level up: the main number or a sub component's
};

// The number typed in the sub-component editor under main component `mainNr`, or the
// problem that refuses it (on "Edit1"). The field starts as "601.", so a full number typed after it
// ("601.601.3") is read once ("601.3"). Whether the parent exists is the caller's to ask.
std::variant<NewSubNumber, FormProblem> checkNewSubNumber(const QString& mainNr,
                                                          const QString& typed);

} // namespace component
