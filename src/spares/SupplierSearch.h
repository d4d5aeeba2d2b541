#pragma once

#include "spares/SupplierStore.h"

#include <QString>
#include <optional>

namespace suppliersearch {

// The column the search dialog's combo text chooses; nothing for any other text, which
// searches no column and so lists every supplier. Compared exactly, letter case included.
std::optional<QString> columnFor(const QString& comboText);

// A LIKE pattern (with `\` as escape) that finds `text` anywhere in a folded value: the
// text folded, its `%`, `_` and `\` taken literally.
QString containsPattern(const QString& text);

// The suppliers whose chosen column holds `text` anywhere, letter case ignored, in stored
// order. A supplier whose column is empty is no hit, not even for an empty text.
Result<QList<Supplier>> search(const QSqlDatabase& db, const QString& comboText,
                               const QString& text);

} // namespace suppliersearch
