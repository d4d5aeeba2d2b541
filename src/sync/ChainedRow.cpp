/*
 * Converts a package's ChangeRow into the journal's ChainedRow form, turning each text field into
 * UTF-8 bytes.
 */
#include "sync/ChainedRow.h"

namespace quorvel::sync {

namespace {

// A null text becomes no value while an empty text becomes empty bytes, so the two stay distinct
// in the row that is hashed.
std::optional<QByteArray> utf8OrNull(const QString& text) {
    if (text.isNull())
        return std::nullopt;
    return text.toUtf8();
}

std::optional<QByteArray> imageOrNull(const QByteArray& text) {
    if (text.isNull())
        return std::nullopt;
    return text;
}

} // namespace

journal::ChainedRow chainedRow(const ChangeRow& row) {
    return {row.seq,
            row.at.toUtf8(),
            row.user.toUtf8(),
            row.txId,
            row.table.toUtf8(),
            utf8OrNull(row.rowKey),
            row.op.toUtf8(),
            imageOrNull(row.beforeText),
            imageOrNull(row.afterText)};
}

} // namespace quorvel::sync
