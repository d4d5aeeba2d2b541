#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <optional>

// The hash that links the change journal's rows, apart from SQLite, so that whoever holds
// copies of the rows (the office) computes exactly what the ship's trigger does.
namespace journal {

// Each value goes in with its kind and, for texts and bytes, its length, so that no two
// different rows give the same input: NULL differs from '', and "ab","c" from "a","bc".
class ChainHash {
public:
    void addNull();
    void addInteger(qint64 value);
    void addReal(double value);
    void addText(QByteArrayView utf8);
    void addBytes(QByteArrayView bytes);
    // The hash of what was added, as lower-case hex.
    QByteArray hex() const;

private:
    void addSized(char kind, QByteArrayView data);

    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// A journal row's content as its columns hold it (UTF-8 texts); nullopt is NULL.
struct ChainedRow {
    qint64 seq = 0;
    QByteArray at, user;
    qint64 txId = 0;
    QByteArray table;
    std::optional<QByteArray> rowKey;
    QByteArray op;
    std::optional<QByteArray> before, after;
};

// The row's hash after `previous` (nullopt for the journal's first row).
QByteArray chainHash(const std::optional<QByteArray>& previous, const ChainedRow& row);

} // namespace journal
