#include "components/SpecificationCheck.h"

std::optional<QString> specificationProblem(const QString& serieNr) {
    if (serieNr.trimmed().isEmpty())
        return QStringLiteral("Please enter serial nr. before pressing the OK button.");
    return std::nullopt;
}
