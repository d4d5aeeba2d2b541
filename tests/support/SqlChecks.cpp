/*
 * Gives tests two ways to run SQL. scalarOf and countOf fail the running test through QTest::qFail
 * and hand back an invalid value, which countOf turns into 0. RunStatement and RunQuery only log
 * through qWarning and leave the verdict to the caller.
 */
#include "SqlChecks.h"

#include "data/Sql.h"
#include "data/TDataForm.h"

#include <QTest>

QVariant scalarOf(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    const Result<QVariant> value = sql::scalar(db, text, params);
    if (!value.ok()) {
        // The failure is reported at this file's line, so only the SQL text in the message points
        // back to the caller.
        QTest::qFail(qPrintable(text + QStringLiteral(": ") + value.message()), __FILE__, __LINE__);
        return {};
    }
    return *value;
}

int countOf(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    return scalarOf(db, text, params).toInt();
}

bool RunStatement(const TDataForm& data, const QString& text, const QVariantList& params) {
    const Status status = sql::run(data.db(), text, params);
    if (!status)
        qWarning("%s: %s", qPrintable(text), qPrintable(status.message()));
    return status.ok();
}

QSqlQuery RunQuery(const TDataForm& data, const QString& text, const QVariantList& params) {
    QSqlQuery query(data.db());
    query.setForwardOnly(true);
    if (const Status status = sql::exec(query, text, params); !status) {
        qWarning("%s: %s", qPrintable(text), qPrintable(status.message()));
        // clear() leaves the query inactive, so a caller looping on next() gets no rows.
        query.clear();
    }
    return query;
}
