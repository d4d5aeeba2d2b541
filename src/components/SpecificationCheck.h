#pragma once

#include <QString>
#include <optional>

// The one required value of a specification: the refusal to show, or nothing when the
// serial number will do.
std::optional<QString> specificationProblem(const QString& serieNr);
