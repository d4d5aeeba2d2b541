#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

class TDataForm;

// Free SQL for tests that set up or inspect a register. A failed read fails the running
// test with its reason, so it never passes for an empty answer.
QVariant scalarOf(const QSqlDatabase& db, const QString& text, const QVariantList& params = {});
int countOf(const QSqlDatabase& db, const QString& text, const QVariantList& params = {});

// A statement whose failure the test checks itself: false, with the reason logged.
bool RunStatement(const TDataForm& data, const QString& text, const QVariantList& params = {});
// A query positioned before its first row; an inactive query that yields no rows when it
// failed, with the reason logged.
QSqlQuery RunQuery(const TDataForm& data, const QString& text, const QVariantList& params = {});
