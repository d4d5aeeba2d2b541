/*
 * Feeds a journal row's fields into SHA-256 in a fixed order, each tagged with its kind, and
 * returns the hex digest that chains the row to the one before.
 */
#include "data/ChainHash.h"

namespace journal {

void ChainHash::addNull() {
    m_hash.addData(QByteArrayView("N"));
}

void ChainHash::addInteger(qint64 value) {
    m_hash.addData(QByteArray("I") + QByteArray::number(value) + ';');
}

void ChainHash::addReal(double value) {
    // 17 significant digits print any double so it reads back to the same value, e.g. 0.1 as
    // 0.10000000000000001.
    m_hash.addData(QByteArray("F") + QByteArray::number(value, 'g', 17) + ';');
}

void ChainHash::addText(QByteArrayView utf8) {
    addSized('T', utf8);
}

void ChainHash::addBytes(QByteArrayView bytes) {
    addSized('B', bytes);
}

void ChainHash::addSized(char kind, QByteArrayView data) {
    // Kind, length, colon, then the data: "ab" as text goes in as T2:ab.
    m_hash.addData(QByteArray(1, kind) + QByteArray::number(data.size()) + ':');
    m_hash.addData(data);
}

QByteArray ChainHash::hex() const {
    return m_hash.resultView().toByteArray().toHex();
}

QByteArray chainHash(const std::optional<QByteArray>& previous, const ChainedRow& row) {
    ChainHash hash;
    const auto textOrNull = [&](const std::optional<QByteArray>& value) {
        if (value)
            hash.addText(*value);
        else
            hash.addNull();
    };
    // The previous row's hash goes in first, so changing any earlier row changes every later hash.
    textOrNull(previous);
    hash.addInteger(row.seq);
    hash.addText(row.at);
    hash.addText(row.user);
    hash.addInteger(row.txId);
    hash.addText(row.table);
    textOrNull(row.rowKey);
    hash.addText(row.op);
    textOrNull(row.before);
    textOrNull(row.after);
    return hash.hex();
}

} // namespace journal
