#pragma once

#include "changelog/ChangeLog.h"
#include "data/FormProblem.h"
#include "data/Result.h"

#include <QList>
#include <QStringList>
#include <variant>

// The change log window's filter as typed, and the checks that turn it into a Filter.
namespace changelog {

// The kinds of record in the order a reader picks them, with their words.
struct KindChoice {
    RecordKind kind;
    QString words;
};
const QList<KindChoice>& kindChoices();

struct FilterTexts {
    QString from; // empty: open
    QString to;
    QString user; // empty: everyone
    QString component;
    RecordKind kind = RecordKind::Any;
};

// The first problem in the fields' order, naming the field ("edtFrom", "edtTo", "cbUser",
// "edtComponent"). A user is known when the register has them or the journal names them
// (a removed user's name stays there), in any letter case: a name typed wrong is told so,
// not shown as a quiet empty log. A known user with no changes in the period gives no rows.
std::variant<Filter, FormProblem> checkFilter(const FilterTexts& texts,
                                              const QStringList& knownUsers);

// Everyone a reader may filter on: the register's users and every name in the journal, one
// spelling each, in name order.
Result<QStringList> knownUsers(const QSqlDatabase& db);

} // namespace changelog
