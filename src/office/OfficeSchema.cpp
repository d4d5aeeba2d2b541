#include "office/OfficeSchema.h"

#include "office/JobConditions.h"

namespace office {

namespace {

// A vessel holds one register (identity) at a time; no two vessels hold the same one.
// The state is what the office holds of that register: the generation and the last Seq
// applied, which a ship sends after.
const char* const kTables[] = {
    "CREATE SCHEMA IF NOT EXISTS quorvel",
    "CREATE TABLE IF NOT EXISTS quorvel.vessel (id serial PRIMARY KEY,"
    " name text NOT NULL UNIQUE, token_hash bytea NOT NULL UNIQUE,"
    " identity text NOT NULL DEFAULT '', generation integer NOT NULL DEFAULT 0,"
    " last_seq bigint NOT NULL DEFAULT 0, chain_head text NOT NULL DEFAULT '',"
    " last_package_at timestamptz, created_at timestamptz NOT NULL DEFAULT now())",
    "CREATE UNIQUE INDEX IF NOT EXISTS vessel_identity ON quorvel.vessel (identity)"
    " WHERE identity <> ''",
    // Every journal row received, of every generation: the fleet's record ashore.
    "CREATE TABLE IF NOT EXISTS quorvel.journal (vessel_id integer NOT NULL"
    " REFERENCES quorvel.vessel, identity text NOT NULL, generation integer NOT NULL,"
    " seq bigint NOT NULL, at text NOT NULL, user_name text NOT NULL, tx_id bigint NOT NULL,"
    " table_name text NOT NULL, row_key text, op text NOT NULL, before jsonb, after jsonb,"
    " received_at timestamptz NOT NULL DEFAULT now(),"
    " PRIMARY KEY (vessel_id, identity, generation, seq))",
    // A vessel's change log, newest first, over every register and generation it held.
    "CREATE INDEX IF NOT EXISTS journal_newest ON quorvel.journal (vessel_id, seq DESC NULLS LAST)",
    // Each row's chain hash and its images as the ship's journal holds them (the jsonb
    // copies above do not keep the text the hash was made of). An office made before the
    // chain came ashore gains these empty: its older rows stay unhashed.
    "ALTER TABLE quorvel.journal ADD COLUMN IF NOT EXISTS hash text,"
    " ADD COLUMN IF NOT EXISTS before_text text, ADD COLUMN IF NOT EXISTS after_text text",
    // What the last check of each vessel's chain found, for the fleet page.
    "CREATE TABLE IF NOT EXISTS quorvel.chain_state (vessel_id integer PRIMARY KEY REFERENCES"
    " quorvel.vessel, verdict text NOT NULL CHECK (verdict IN ('unchecked', 'verified',"
    " 'broken')), checked_seq bigint NOT NULL, checked_at timestamptz NOT NULL,"
    " detail text NOT NULL)",
    "CREATE TABLE IF NOT EXISTS quorvel.package (id bigserial PRIMARY KEY, vessel_id integer"
    " NOT NULL REFERENCES quorvel.vessel, received_at timestamptz NOT NULL DEFAULT now(),"
    " kind text NOT NULL, identity text NOT NULL, generation integer NOT NULL,"
    " first_seq bigint NOT NULL, last_seq bigint NOT NULL, parts integer NOT NULL,"
    " bytes bigint NOT NULL, chain_head text NOT NULL, program_version text NOT NULL,"
    " created_at text NOT NULL)",
    "CREATE INDEX IF NOT EXISTS package_vessel ON quorvel.package (vessel_id, received_at)",
    // The parts of a snapshot that spans several packages, until the last has come.
    "CREATE TABLE IF NOT EXISTS quorvel.snapshot_part (vessel_id integer NOT NULL"
    " REFERENCES quorvel.vessel, identity text NOT NULL, generation integer NOT NULL,"
    " last_seq bigint NOT NULL, part integer NOT NULL, parts integer NOT NULL,"
    " body bytea NOT NULL, PRIMARY KEY (vessel_id, part))",
    // The people who read the fleet's pages; a viewer sees only the vessels named for him.
    "CREATE TABLE IF NOT EXISTS quorvel.office_user (id serial PRIMARY KEY,"
    " name text NOT NULL UNIQUE, role text NOT NULL CHECK (role IN ('superintendent', 'viewer')),"
    " password_hash text NOT NULL, created_at timestamptz NOT NULL DEFAULT now())",
    "CREATE TABLE IF NOT EXISTS quorvel.office_user_vessel (user_id integer NOT NULL"
    " REFERENCES quorvel.office_user ON DELETE CASCADE, vessel_id integer NOT NULL"
    " REFERENCES quorvel.vessel, PRIMARY KEY (user_id, vessel_id))",
    // Sessions by the hash of their token alone, so a copy of the database signs nobody in.
    "CREATE TABLE IF NOT EXISTS quorvel.web_session (token_hash bytea PRIMARY KEY,"
    " user_id integer NOT NULL REFERENCES quorvel.office_user ON DELETE CASCADE,"
    " csrf text NOT NULL, expires_at timestamptz NOT NULL)",
    // Wrong passwords in a row per name typed (also names that are no user, so that the
    // answer tells nobody which names exist).
    "CREATE TABLE IF NOT EXISTS quorvel.sign_in_failure (name text PRIMARY KEY,"
    " failures integer NOT NULL, not_before timestamptz NOT NULL)",
    // The fleet page's counts per vessel as of its register's last Seq: the running-hour
    // jobs overdue, and the calendar jobs per due date that the counts of a day are summed
    // from. They replace the counts of one day that an earlier build kept.
    "DROP TABLE IF EXISTS quorvel.vessel_summary",
    "CREATE TABLE IF NOT EXISTS quorvel.vessel_count (vessel_id integer PRIMARY KEY"
    " REFERENCES quorvel.vessel, generation integer NOT NULL, last_seq bigint NOT NULL,"
    " hours_overdue bigint NOT NULL)",
    "CREATE TABLE IF NOT EXISTS quorvel.vessel_due_day (vessel_id integer NOT NULL"
    " REFERENCES quorvel.vessel, due text NOT NULL, jobs bigint NOT NULL,"
    " certificates bigint NOT NULL, PRIMARY KEY (vessel_id, due))",
};

// Besides each copy's key: what the pages ask most, per vessel. A partial index keeps only
// the rows of one list, so that its count reads the index alone and its first page stops
// after a few rows in index order; `name` is given where the columns do not tell it apart.
struct ExtraIndex {
    const char* table;
    const char* columns;
    QByteArray where = {};
    const char* name = nullptr;
};

QList<ExtraIndex> extraIndexes() {
    return {
        // The fleet page's and the search's questions: jobs by due date, counter jobs by
        // counter and due reading, counters by number.
        {"Jobber", "\"ForfDato\""},
        {"Jobber", "\"HListGTID\", \"GangTForfall\""},
        {"Gangtimer", "\"CompNr\""},
        {"Historikk", "\"JobbID\""},
        // A component's page: its jobs, history, spare parts and readings.
        {"Jobber", "\"UNDERCOMPN\""},
        {"Historikk", "\"UNDERCOMPN\""},
        {"ResDeler", "\"UnderCompN\""},
        {"GangtimerLogg", "\"CompNr\""},
        // A vessel's lists in their first order: calendar jobs by due date (overdue and due
        // soon, and the fleet page's counts), certificates by expiry, history and
        // postponements newest first (in the lists' order, empty values last). The conditions
        // are the lists' own, word for word, so that the planner sees that the index holds
        // every row asked for.
        {"Jobber", "\"ForfDato\", \"UNDERCOMPN\"", calendarJob(""), "jobber_calendar_due"},
        {"Jobber", "\"ForfDato\", \"UNDERCOMPN\"", certificateJob(""), "jobber_certificate_due"},
        {"Historikk", "\"DatoUFRT\" DESC NULLS LAST", {}, "historikk_newest"},
        {"Utsettelser", "\"Tidspunkt\" DESC NULLS LAST", {}, "utsettelser_newest"},
    };
}

QByteArray columnType(const TableLayout& table, int column) {
    return table.whole.at(column) ? "bigint" : "text";
}

Status createCopy(pg::Connection& db, const TableLayout& table) {
    const QByteArray name = copyTable(table.table);
    QByteArray create = "CREATE TABLE IF NOT EXISTS " + name +
                        " (vessel_id integer NOT NULL REFERENCES quorvel.vessel, row_key text";
    for (int i = 0; i < table.columns.size(); ++i)
        create += ", " + pg::name(table.columns.at(i)) + ' ' + columnType(table, i);
    if (Status status = db.run(create + ')'); !status)
        return status;
    for (int i = 0; i < table.columns.size(); ++i) {
        if (Status status = db.run("ALTER TABLE " + name + " ADD COLUMN IF NOT EXISTS " +
                                   pg::name(table.columns.at(i)) + ' ' + columnType(table, i));
            !status)
            return status;
    }
    const QByteArray index = pg::name(table.table.toLower() + QStringLiteral("_key"));
    return db.run("CREATE INDEX IF NOT EXISTS " + index + " ON " + name + " (vessel_id, row_key)");
}

} // namespace

QByteArray copyTable(const QString& table) {
    return "quorvel." + pg::name(table);
}

Status createSchema(pg::Connection& db, const RegisterLayout& layout) {
    return pg::inTransaction(db, [&] {
        for (const char* statement : kTables) {
            if (Status status = db.run(statement); !status)
                return status;
        }
        for (const TableLayout& table : layout.tables) {
            if (Status status = createCopy(db, table); !status)
                return status;
        }
        for (const ExtraIndex& extra : extraIndexes()) {
            const QByteArray columns(extra.columns);
            QByteArray index = extra.name;
            if (index.isEmpty()) {
                index = QByteArray(extra.table) + '_' + columns;
                index.replace('"', "").replace(", ", "_");
            }
            if (Status status =
                    db.run("CREATE INDEX IF NOT EXISTS " + index.toLower() + " ON " +
                           copyTable(QLatin1String(extra.table)) + " (vessel_id, " + columns + ')' +
                           (extra.where.isEmpty() ? QByteArray() : " WHERE " + extra.where));
                !status)
                return status;
        }
        return Status::success();
    });
}

} // namespace office
