/*
 * Adds vessels and reads them back from quorvel.vessel as VesselState values. Every read shares
 * one column list and one row-to-state mapping, and a token is looked up only by its hash.
 */
#include "office/Vessels.h"

#include "office/VesselToken.h"

namespace office {

namespace {

// stateAt reads these columns by their index in this order, so the two change together. A null
// last_package_at becomes "", and the trailing space lets a WHERE or an ORDER BY be appended.
const char kColumns[] =
    "SELECT id, name, identity, generation, last_seq, chain_head,"
    " coalesce(to_char(last_package_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), '')"
    " FROM quorvel.vessel ";

VesselState stateAt(const pg::Rows& rows, int row) {
    return {int(rows.integer(row, 0)), rows.text(row, 1),    rows.text(row, 2),
            int(rows.integer(row, 3)), rows.integer(row, 4), rows.text(row, 5),
            rows.text(row, 6)};
}

Result<std::optional<VesselState>> oneVessel(pg::Connection& db, const char* where,
                                             const QByteArray& value) {
    // `where` refers to $1, which `value` fills.
    Result<pg::Rows> rows = db.query(QByteArray(kColumns) + where, {value});
    if (!rows)
        return rows.status();
    if (rows->count() == 0)
        return std::optional<VesselState>();
    return std::optional<VesselState>(stateAt(*rows, 0));
}

} // namespace

// The name is trimmed first. A taken name shows up as ON CONFLICT inserting no row rather than as
// an error. Only here is the token answered in plain; the table gets its hash as a hex bytea
// literal.
Result<QByteArray> addVessel(pg::Connection& db, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return Status::failure(QStringLiteral("A vessel needs a name."));
    const QByteArray token = newVesselToken();
    Result<pg::Rows> added =
        db.query("INSERT INTO quorvel.vessel (name, token_hash) VALUES ($1, $2::bytea)"
                 " ON CONFLICT (name) DO NOTHING",
                 {trimmed.toUtf8(), "\\x" + tokenHash(token).toHex()});
    if (!added)
        return added.status();
    if (added->affected() == 0)
        return Status::failure(
            QStringLiteral("A vessel named \"%1\" exists already.").arg(trimmed));
    return token;
}

Result<QList<VesselState>> listVessels(pg::Connection& db) {
    Result<pg::Rows> rows = db.query(QByteArray(kColumns) + "ORDER BY name");
    if (!rows)
        return rows.status();
    QList<VesselState> vessels;
    for (int row = 0; row < rows->count(); ++row)
        vessels << stateAt(*rows, row);
    return vessels;
}

Result<std::optional<VesselState>> vesselByName(pg::Connection& db, const QString& name) {
    return oneVessel(db, "WHERE name = $1", name.trimmed().toUtf8());
}

Result<std::optional<VesselState>> vesselByToken(pg::Connection& db, const QByteArray& token) {
    return oneVessel(db, "WHERE token_hash = $1::bytea", "\\x" + tokenHash(token).toHex());
}

Result<std::optional<VesselState>> vesselByIdentity(pg::Connection& db, const QString& identity) {
    // An empty identity finds nothing without running a query, since vessels that have no snapshot
    // yet hold "" and would otherwise match.
    if (identity.isEmpty())
        return std::optional<VesselState>();
    return oneVessel(db, "WHERE identity = $1", identity.toUtf8());
}

} // namespace office
