#pragma once

#include "office/SqlText.h"
#include "office/WebForm.h"

#include <QList>
#include <QStringList>

// The fleet pages' lists: filtered by a text looked for in chosen columns, sorted by a
// column picked from the list's own (never SQL from the request), and shown a page at a
// time as a real table with headers.
namespace office {

enum class Cell { Text, Date, Component, Counter, Vessel };

struct ListColumn {
    QByteArray key; // the sort parameter's value
    QString header;
    QByteArray sql;
    Cell cell = Cell::Text;
};

struct ListLayout {
    QString caption;
    QList<ListColumn> columns;
    QByteArray from;          // "FROM ... WHERE ...", its values bound in the caller's SqlText
    QByteArray vesselId;      // the rows' vessel id, for the links of their cells
    QByteArray vesselName;    // and name, for Cell::Vessel
    QList<QByteArray> filter; // the columns the filter text is looked for in
    QByteArray sort;          // the key of the column sorted by when none is asked for
    bool descending = false;
};

struct ListRequest {
    QString filter;
    QByteArray sort;
    bool descending = false;
    int page = 1;
};

inline constexpr int kPageRows = 50;
inline constexpr int kFilterLength = 200;

// What the query string asks of `layout`; a sort key it does not have, a page out of range
// or an overlong filter fall back to the list's defaults and bounds.
ListRequest listRequest(const FormFields& query, const ListLayout& layout);

struct ListRows {
    QList<QStringList> cells;
    QList<int> vesselIds;
    QStringList vesselNames;
    qint64 total = 0;
};

Result<ListRows> readList(pg::Connection& db, SqlText sql, const ListLayout& layout,
                          const ListRequest& request);

struct ListPlace {
    QString path;                           // of the page the list is on
    QList<QPair<QString, QString>> context; // fields kept in its links (a component...)
    QString dateFormat;
};

// The filter form, the table and the pager.
QString listHtml(const ListLayout& layout, const ListRequest& request, const ListRows& rows,
                 const ListPlace& place);

// A date or time as ISO text shown in `format` (a Qt date format); other text as it is.
QString shownDate(const QString& iso, const QString& format);

} // namespace office
