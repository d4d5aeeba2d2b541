/*
 * Upgrade runs five older-layout steps in a fixed order, then the numbered schema steps, and
 * returns only the numbered steps' status. Each older step first checks a marker, either a missing
 * column or a column's declared type, and returns at once when its work is done, so repeated
 * starts are harmless. The two data migrations, splitting job names and relinking job counters,
 * run in a transaction together with the addition of their marker column. WidenJobCounterLink runs
 * before RelinkJobCounters, so HListGTID is already TEXT when counter numbers are written into it.
 */
#include "data/TUpdateDBForm.h"

#include "data/CounterWalk.h"
#include "data/Schema.h"
#include "data/SchemaSteps.h"
#include "data/Sql.h"
#include "data/TDataForm.h"
#include "data/TableRebuild.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

TUpdateDBForm::TUpdateDBForm(TDataForm& data) : m_data(data) {}

bool TUpdateDBForm::missing(const QString& table, const QString& column) const {
    const Result<bool> present = schema::hasColumn(m_data.db(), table, column);
    return present.ok() && !*present;
}

Status TUpdateDBForm::Upgrade() {
    AddJobDescription();
    AddCounterChangeDate();
    WidenCounterNumber();
    WidenJobCounterLink();
    RelinkJobCounters();
    QSqlDatabase db = m_data.db();
    return schema::runSteps(db);
}

void TUpdateDBForm::AddJobDescription() {
    if (!missing(QStringLiteral("Jobber"), QStringLiteral("Jobbdescr")))
        return;
    QSqlDatabase db = m_data.db();
    // The column is added before the rows are split because SplitJobNames writes into Jobbdescr;
    // either failure becomes the lambda's status, and swallow() discards it.
    sql::inTransaction(db, [&db] {
        if (Status status =
                sql::run(db, QStringLiteral("ALTER TABLE Jobber ADD Jobbdescr TEXT NULL"));
            !status)
            return status;
        return SplitJobNames(db);
    }).swallow();
}

// Example: "Pump\r\nCheck seals\nweekly" gives the name "Pump" and the description "Check
// seals\nweekly". Text without a break gives the whole text, trimmed, as the name and an empty
// description. split always yields at least one element, so takeFirst has a line to take.
void TUpdateDBForm::splitJobName(const QString& stored, QString* name, QString* description) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = stored.split(lineBreak);
    *name = lines.takeFirst().trimmed();
    *description = lines.join(QLatin1Char('\n')).trimmed();
}

// Every non-empty Jobbordre is rewritten, including one without a line break, whose Jobbdescr
// becomes an empty text instead of staying NULL. The three values are bound by position, in the
// order of the ? marks.
Status TUpdateDBForm::SplitJobNames(const QSqlDatabase& db) {
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    if (Status status =
            sql::exec(rows, QStringLiteral("SELECT ID, Jobbordre FROM Jobber WHERE"
                                           " Jobbordre IS NOT NULL AND Jobbordre <> ''"));
        !status)
        return status;
    QSqlQuery update(db);
    if (!update.prepare(
            QStringLiteral("UPDATE Jobber SET Jobbordre = ?, Jobbdescr = ? WHERE ID = ?")))
        return Status::failure(update.lastError().text());
    while (rows.next()) {
        QString name;
        QString description;
        splitJobName(rows.value(1).toString(), &name, &description);
        update.addBindValue(name);
        update.addBindValue(description);
        update.addBindValue(rows.value(0));
        update.exec(); // a row that cannot be written keeps its old text; the rest go on
    }
    return Status::success();
}

void TUpdateDBForm::AddCounterChangeDate() {
    if (!missing(QStringLiteral("Gangtimer"), QStringLiteral("SistEndret")))
        return;
    sql::run(m_data.db(), QStringLiteral("ALTER TABLE Gangtimer ADD SistEndret TEXT NULL"))
        .swallow();
}

// A failed type read, or a declaration without INT (such as TEXT after an earlier run), leaves the
// table as it is; this is what makes the step run only once.
void TUpdateDBForm::widenToText(const QString& table, const QString& column) {
    QSqlDatabase db = m_data.db();
    // Whole-number columns of older releases: declared INTEGER here, or SMALLINT when the
    // table came from an imported .mdb. Every such declaration contains INT.
    const Result<QString> type = schema::columnType(db, table, column);
    if (!type || !type->contains(QLatin1String("INT")))
        return;
    sql::inTransaction(db, [&] { return changeColumnToText(db, table, column); }).swallow();
}

void TUpdateDBForm::WidenCounterNumber() {
    widenToText(QStringLiteral("Gangtimer"), QStringLiteral("CompNr"));
}

void TUpdateDBForm::WidenJobCounterLink() {
    widenToText(QStringLiteral("Jobber"), QStringLiteral("HListGTID"));
}

void TUpdateDBForm::RelinkJobCounters() {
    if (!missing(QStringLiteral("Meta"), QStringLiteral("UpdatedJbRHField")))
        return;
    QSqlDatabase db = m_data.db();
    // The relinking and the marker column share one transaction, so a failure before the ALTER
    // leaves the marker missing and the relinking is tried again at the next start.
    sql::inTransaction(db, [&] {
        // Without the counters every job would be linked to "0" and the step marked done.
        const Result<counters::Lookup> findCounterNr = counters::snapshotLookup(db);
        if (!findCounterNr)
            return findCounterNr.status();
        QSqlQuery jobs(db);
        jobs.setForwardOnly(true);
        if (Status status = sql::exec(jobs, QStringLiteral("SELECT ID, UNDERCOMPN FROM Jobber"));
            !status)
            return status;
        QSqlQuery update(db);
        if (!update.prepare(QStringLiteral("UPDATE Jobber SET HListGTID = ? WHERE ID = ?")))
            return Status::failure(update.lastError().text());
        while (jobs.next()) {
            // Each job's trimmed UNDERCOMPN is mapped through the lookup taken once before the
            // loop, and the answer becomes its HListGTID.
            update.addBindValue((*findCounterNr)(jobs.value(1).toString().trimmed()));
            update.addBindValue(jobs.value(0));
            update.exec(); // a failing row keeps its old link; the rest go on
        }
        return sql::run(db, QStringLiteral("ALTER TABLE Meta ADD UpdatedJbRHField INTEGER NULL"));
    }).swallow();
}
