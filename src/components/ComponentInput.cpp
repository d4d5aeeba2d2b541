#include "components/ComponentInput.h"

#include "data/WholeNumber.h"

namespace component {

std::optional<int> parseMainNumber(const QString& text) {
    return wholeNumber(text);
}

int NumberValue(const QString& text) {
    return parseMainNumber(text).value_or(0);
}

InputProblem checkComponentInput(const QString& caption, const QString& number,
                                 const QString& name) {
    if (number.trimmed().isEmpty() || name.trimmed().isEmpty())
        return InputProblem::Missing;
    // The caption is what tells the modes apart; only a main component needs a number.
    if (caption.trimmed() == kAddMainCaption && !parseMainNumber(number))
        return InputProblem::NotANumber;
    return InputProblem::None;
}

} // namespace component
