/*
 * Checks the number and name typed into the component dialogs and reads main numbers as whole
 * numbers. Each check returns the first problem it finds, with the field to mark, or nothing. Sub
 * numbers are checked against the prefix their main number sets. NumberValue turns an unreadable
 * number into 0, so such mains sort first.
 */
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

std::optional<FormProblem> checkComponentInput(const QString& caption, const QString& number,
                                               const QString& name) {
    const QString numberField = QStringLiteral("edtCompNr");
    // Blank-only text counts as empty, so a blank number is reported as missing, not as invalid.
    if (number.trimmed().isEmpty() || name.trimmed().isEmpty())
        return FormProblem{kNumberAndNameRequired};
    // The caption is what tells the modes apart; only a main component needs a number.
    if (caption.trimmed() == kAddMainCaption && !parseMainNumber(number))
        return FormProblem{kNumberNotValid, numberField, FormProblem::Fix::Clear};
    // The text stays, so that the blank can be taken out.
    if (hasInnerBlank(number))
        return FormProblem{kNumberHasBlank, numberField};
    return std::nullopt;
}

std::variant<NewSubNumber, FormProblem> checkNewSubNumber(const QString& mainNr,
                                                          const QString& typed) {
    const QString field = QStringLiteral("Edit1");
    if (hasInnerBlank(typed))
        return FormProblem{kNumberHasBlank, field};
    const QString prefix = mainNr.trimmed() + QLatin1Char('.');
    QString number = typed.trimmed();
    // Example: main "601", typed "601.601.3". The prefix is "601.", and the text starts with
    // "601.601.", so one prefix is removed, giving "601.3".
    if (number.startsWith(prefix + prefix))
        number.remove(0, prefix.size());
    // With main "601", "601." alone fails on size, "601.3." fails on the trailing stop and
    // "601..3" fails on the empty part. "602.1" fails the prefix test.
    if (!number.startsWith(prefix) || number.size() == prefix.size() || number.endsWith('.') ||
        number.contains(QStringLiteral("..")))
        return FormProblem{kSubNumberOutsideMain.arg(mainNr.trimmed()), field};
    return NewSubNumber{number, parentNr(number)};
}

} // namespace component
