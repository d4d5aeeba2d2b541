/*
 * Deletes a component together with the sub components below it and their jobs. runAll executes a
 * fixed list of statements in order inside sql::inTransaction and answers the first failing
 * Status, else success. Descendants are matched by the half-open text range from descendantsOf, so
 * the tree is never walked row by row.
 */
#include "components/DeleteCascade.h"

#include "data/ComponentNumber.h"
#include "data/Sql.h"

#include <initializer_list>

namespace component {

namespace {

struct Step {
    QString text;
    QVariantList params;
};

Status runAll(const QSqlDatabase& db, std::initializer_list<Step> steps) {
    return sql::inTransaction(db, [&] {
        for (const Step& step : steps) {
            // Returning the failed status from the lambda ends the loop at that step, and later
            // statements do not run.
            if (Status status = sql::run(db, step.text, step.params); !status)
                return status;
        }
        return Status::success();
    });
}

} // namespace

Status DeleteSubComponent(const QSqlDatabase& db, const QString& subNr) {
    const component::DescendantRange below = component::descendantsOf(subNr);
    // The sub component itself matches by equality and everything below it by the range [lower,
    // upper). Both tables use the same two bounds.
    return runAll(db, {{QStringLiteral("DELETE FROM UnderComp WHERE UnderKompNr = ?"
                                       " OR (UnderKompNr >= ? AND UnderKompNr < ?)"),
                        {subNr, below.lower, below.upper}},
                       {QStringLiteral("DELETE FROM Jobber WHERE UNDERCOMPN = ?"
                                       " OR (UNDERCOMPN >= ? AND UNDERCOMPN < ?)"),
                        {subNr, below.lower, below.upper}}});
}

Status DeleteMainComponent(const QSqlDatabase& db, const QString& mainNr) {
    const component::DescendantRange below = component::descendantsOf(mainNr);
    // The main number is matched by equality in HovedComp and Jobber, so jobs filed on the main
    // number itself go too. In UnderComp only the range below it is deleted.
    return runAll(
        db, {{QStringLiteral("DELETE FROM HovedComp WHERE CompNr = ?"), {mainNr}},
             {QStringLiteral("DELETE FROM Jobber WHERE UNDERCOMPN = ?"), {mainNr}},
             {QStringLiteral("DELETE FROM UnderComp WHERE UnderKompNr >= ? AND UnderKompNr < ?"),
              {below.lower, below.upper}},
             {QStringLiteral("DELETE FROM Jobber WHERE UNDERCOMPN >= ? AND UNDERCOMPN < ?"),
              {below.lower, below.upper}}});
}

} // namespace component
