#pragma once

#include "data/FormProblem.h"

#include <QString>
#include <optional>

// The one required value of a specification: the refusal to show (on "SerieNr"), or
// nothing when the serial number will do.
std::optional<FormProblem> specificationProblem(const QString& serieNr);
