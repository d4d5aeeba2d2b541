/*
 * Refuses a serial number that is empty or only blanks, naming the "SerieNr" field, and passes
 * anything else.
 */
#include "components/SpecificationCheck.h"

std::optional<FormProblem> specificationProblem(const QString& serieNr) {
    if (serieNr.trimmed().isEmpty())
        return FormProblem{QStringLiteral("Please enter serial nr. before pressing the OK button."),
                           QStringLiteral("SerieNr")};
    return std::nullopt;
}
