/*
 * Sets up a throwaway Postgres cluster, reads the register layout, opens one connection and
 * creates the office schema on it, in that order. `start` must succeed before `db`, `addVessel`,
 * `heldOf` or `scalar` are used, since they all go through the connection it stores. `connect`
 * hands out further connections to the same cluster.
 */
#include "OfficeFixture.h"

#include "office/OfficeSchema.h"
#include "office/Vessels.h"

// Each step's failure returns its message at once, so an empty string means every step ran.
QString OfficeFixture::start(bool durable) {
    m_cluster = std::make_unique<PostgresCluster>(durable);
    if (!m_cluster->failure().isEmpty())
        return m_cluster->failure();
    Result<office::RegisterLayout> layout = office::registerLayout();
    if (!layout)
        return layout.message();
    m_layout = *layout;
    m_db = connect();
    if (!m_db)
        return QStringLiteral("No connection to the test cluster.");
    if (Status status = office::createSchema(*m_db, m_layout); !status)
        return status.message();
    return {};
}

std::unique_ptr<pg::Connection> OfficeFixture::connect() const {
    Result<std::unique_ptr<pg::Connection>> db = pg::Connection::open(m_cluster->conninfo());
    // A failed open gives nullptr and its message is dropped.
    return db ? std::move(*db) : nullptr;
}

bool OfficeFixture::reconnect() {
    // Assigning the new pointer destroys the fixture's previous connection.
    m_db = connect();
    return m_db != nullptr;
}

int OfficeFixture::addVessel(const QString& name, QByteArray* token) {
    Result<QByteArray> added = office::addVessel(*m_db, name);
    if (!added)
        return 0;
    if (token)
        *token = *added;
    // The id is looked up by name, so `scalar` gives -1 here when no row matches.
    return int(scalar("SELECT id FROM quorvel.vessel WHERE name = $1", {name.toUtf8()}));
}

QString OfficeFixture::heldOf(int vesselId) {
    const pg::Params vessel = {pg::number(vesselId)};
    // Three SELECTs, one row each, e.g. "abc/1/5 | 1=Change filter,2=NULL | 3"; with no such
    // vessel the first gives no row and only two parts are joined.
    Result<pg::Rows> rows = m_db->query(
        "SELECT format('%s/%s/%s', identity, generation, last_seq) FROM quorvel.vessel WHERE"
        " id = $1 UNION ALL SELECT coalesce(string_agg(row_key || '=' || coalesce(\"Jobbordre\","
        " 'NULL'), ',' ORDER BY row_key::bigint, \"Jobbordre\"), '') FROM quorvel.\"Jobber\""
        " WHERE vessel_id = $1 UNION ALL SELECT count(*)::text FROM quorvel.journal WHERE"
        " vessel_id = $1",
        vessel);
    if (!rows)
        return QStringLiteral("failed: ") + rows.message();
    QStringList parts;
    for (int row = 0; row < rows->count(); ++row)
        parts << rows->text(row, 0);
    return parts.join(QStringLiteral(" | "));
}

// -1 when the query fails or returns no rows.
qint64 OfficeFixture::scalar(const QByteArray& sql, const pg::Params& params) {
    Result<pg::Rows> rows = m_db->query(sql, params);
    return rows && rows->count() > 0 ? rows->integer(0, 0) : -1;
}
