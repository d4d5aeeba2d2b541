#pragma once

#include "data/Result.h"

#include <QByteArray>
#include <QJsonValue>

// A value of a package (JSON: text, number, null, or bytes as {"base64": ...}) as the text
// PostgreSQL takes for a column of the office's copy; a null QByteArray is NULL.
namespace office {

// `whole`: the column holds whole numbers. An empty text there is no value (older registers
// kept empty fields as ""); any other text must be a whole number.
Result<QByteArray> columnValue(const QJsonValue& value, bool whole);

} // namespace office
