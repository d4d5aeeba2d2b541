#include "Sql.h"

#include <QSqlError>

namespace sql {

Status exec(QSqlQuery& query, const QString& text, const QVariantList& params) {
    if (!query.prepare(text))
        return Status::failure(query.lastError().text());
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        return Status::failure(query.lastError().text());
    return Status::success();
}

Status run(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    QSqlQuery query(db);
    return exec(query, text, params);
}

QVariant scalar(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    QSqlQuery query(db);
    if (!exec(query, text, params) || !query.next())
        return {};
    return query.value(0);
}

int count(const QSqlDatabase& db, const QString& text, const QVariantList& params) {
    return scalar(db, text, params).toInt();
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db)) {
    m_begun = m_db.transaction();
}

Transaction::~Transaction() {
    if (m_begun && !m_done)
        m_db.rollback();
}

Status Transaction::commit() {
    if (!m_begun)
        return Status::failure(m_db.lastError().text());
    if (!m_db.commit()) {
        const QString reason = m_db.lastError().text();
        return Status::failure(reason);
    }
    m_done = true;
    return Status::success();
}

QString quotedName(const QString& name) {
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

DescendantRange descendantsOf(const QString& number) {
    // '/' follows '.' in every code page, so [n., n/) holds exactly the texts that
    // start with "n.".
    return {number + QLatin1Char('.'), number + QLatin1Char('/')};
}

} // namespace sql
