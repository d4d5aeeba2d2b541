/*
 * Finds suppliers whose chosen column contains a text, matching against folded copies of the
 * columns. The combo text picks the column, and containsPattern turns the text into an escaped
 * LIKE pattern. search then builds the query from both. An unknown combo text adds no condition,
 * so every supplier is listed in ID order.
 */
#include "spares/SupplierSearch.h"

#include "data/CaseFold.h"
#include "data/FoldedCopies.h"
#include "data/Sql.h"

#include <QSqlQuery>
#include <array>
#include <utility>

namespace suppliersearch {

std::optional<QString> columnFor(const QString& comboText) {
    static const std::array<std::pair<const char*, const char*>, 7> choices = {{
        {"Name", "Navn"},
        {"Address", "Adresse"},
        {"Postal Code", "PostNr"},
        {"State", "Kommune"},
        {"Telephone", "Telefon"},
        {"Fax", "Fax"},
        {"E-mail", "E_Post"},
    }};
    // The comparison is exact, so a caption in other case or with other spacing finds no column.
    for (const auto& [text, column] : choices)
        if (comboText == QLatin1String(text))
            return QLatin1String(column);
    return std::nullopt;
}

QString containsPattern(const QString& text) {
    QString pattern = QStringLiteral("%");
    // The text is folded to match the folded column copy, and %, _ and the backslash are escaped;
    // if folding leaves "a_b" as it is, the pattern becomes "%a\_b%".
    for (const QChar c : foldCase(text)) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

Result<QList<Supplier>> search(const QSqlDatabase& db, const QString& comboText,
                               const QString& text) {
    QString where;
    QVariantList params;
    // With no known column, where stays empty and no parameter is bound.
    if (const std::optional<QString> column = columnFor(comboText)) {
        // The folded copy is empty exactly when the column is, so it alone decides; LIKE on
        // it needs no function call per row.
        where = QStringLiteral("WHERE %1 <> '' AND %1 LIKE ? ESCAPE '\\'")
                    .arg(schema::foldedCopyOf(*column));
        params << containsPattern(text);
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (Status status = sql::exec(query,
                                  QStringLiteral("SELECT %1 FROM Leverandoer %2 ORDER BY ID")
                                      .arg(suppliers::kSelectColumns, where),
                                  params);
        !status)
        return status;
    return suppliers::readAll(query);
}

} // namespace suppliersearch
