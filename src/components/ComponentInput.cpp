#include "components/ComponentInput.h"

#include "data/ComponentNumber.h"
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
    if (hasInnerBlank(number))
        return InputProblem::HasBlank;
    return InputProblem::None;
}

std::variant<NewSubNumber, QString> checkNewSubNumber(const QString& mainNr, const QString& typed) {
    if (hasInnerBlank(typed))
        return kNumberHasBlank;
    const QString prefix = mainNr.trimmed() + QLatin1Char('.');
    QString number = typed.trimmed();
    if (number.startsWith(prefix + prefix))
        number.remove(0, prefix.size());
    if (!number.startsWith(prefix) || number.size() == prefix.size() || number.endsWith('.') ||
        number.contains(QStringLiteral("..")))
        return kSubNumberOutsideMain.arg(mainNr.trimmed());
    return NewSubNumber{number, parentNr(number)};
}

} // namespace component
