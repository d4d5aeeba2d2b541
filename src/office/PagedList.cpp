/*
 * Builds the paged, sortable and filterable lists of the fleet pages. listRequest turns query
 * fields into a checked request, and readList fetches one page of rows with their total in one
 * statement. listHtml renders the filter form, the table head with sort links, the cells and the
 * pager. The filter, sort and direction are carried into every link and hidden field, so paging
 * and re-sorting keep them.
 */
#include "office/PagedList.h"

#include "office/Html.h"

#include <QDate>

namespace office {

namespace {

const ListColumn* columnOf(const ListLayout& layout, const QByteArray& key) {
    for (const ListColumn& column : layout.columns) {
        if (column.key == key)
            return &column;
    }
    return nullptr;
}

QString cellHtml(const ListColumn& column, const QString& value, int vesselId,
                 const QString& vesselName, const QString& dateFormat) {
    // Cell links lead to the vessel's own pages, with the value passed form-encoded as nr.
    const QString vessel = QStringLiteral("/vessel/%1").arg(vesselId);
    switch (column.cell) {
    case Cell::Date:
        return html::escape(shownDate(value, dateFormat));
    case Cell::Component:
        // An empty component or counter number gives an empty cell, not a link.
        return value.isEmpty() ? QString()
                               : html::link(vessel + QStringLiteral("/component?") +
                                                encodeForm({{QStringLiteral("nr"), value}}),
                                            value);
    case Cell::Counter:
        return value.isEmpty() ? QString()
                               : html::link(vessel + QStringLiteral("/counter?") +
                                                encodeForm({{QStringLiteral("nr"), value}}),
                                            value);
    case Cell::Vessel:
        return html::link(vessel, vesselName);
    case Cell::Text:
        break;
    }
    return html::escape(value);
}

QString href(const ListPlace& place, const ListRequest& request, const QByteArray& sort,
             bool descending, int page) {
    // Starts from the page's own context fields, so every link keeps what the page itself needs.
    QList<QPair<QString, QString>> fields = place.context;
    if (!request.filter.isEmpty())
        fields << qMakePair(QStringLiteral("q"), request.filter);
    fields << qMakePair(QStringLiteral("sort"), QString::fromLatin1(sort))
           << qMakePair(QStringLiteral("dir"),
                        descending ? QStringLiteral("desc") : QStringLiteral("asc"));
    if (page > 1)
        fields << qMakePair(QStringLiteral("page"), QString::number(page));
    return place.path + QLatin1Char('?') + encodeForm(fields);
}

QString filterForm(const ListLayout& layout, const ListRequest& request, const ListPlace& place) {
    QString hidden;
    // Context fields are sent again as hidden inputs, so a filtered request stays on the same page
    // of the site.
    for (const auto& [name, value] : place.context)
        hidden += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
                      .arg(html::escape(name), html::escape(value));
    // Submitting the filter keeps the sort and direction but sends no page, so listRequest starts
    // a new filter at page 1.
    return QStringLiteral(
               "<form method=\"get\" action=\"%1\" class=\"filter\" role=\"search\">%2"
               "<label for=\"q\">Filter %3</label> "
               "<input id=\"q\" name=\"q\" type=\"search\" maxlength=\"%4\" value=\"%5\">"
               "<input type=\"hidden\" name=\"sort\" value=\"%6\">"
               "<input type=\"hidden\" name=\"dir\" value=\"%7\">"
               " <button type=\"submit\">Filter</button></form>")
        .arg(html::escape(place.path), hidden, html::escape(layout.caption.toLower()),
             QString::number(kFilterLength), html::escape(request.filter),
             html::escape(QString::fromLatin1(request.sort)),
             request.descending ? QStringLiteral("desc") : QStringLiteral("asc"));
}

} // namespace

QString shownDate(const QString& iso, const QString& format) {
    // Only the first ten characters are read as an ISO date; a value that fails, an empty one
    // included, is shown as it came.
    const QDate date = QDate::fromString(iso.left(10), Qt::ISODate);
    if (!date.isValid())
        return iso;
    QString shown = date.toString(format);
    // A time of day stays as it was written after the date.
    const QString time = iso.mid(11, 5);
    // A value shaped yyyy-MM-ddThh:mm:ss gives the formatted date plus " hh:mm" (seconds dropped);
    // a bare date gives the date alone.
    if (iso.size() > 10 && time.size() == 5 && time.at(2) == QLatin1Char(':'))
        shown += QLatin1Char(' ') + time;
    return shown;
}

ListRequest listRequest(const FormFields& query, const ListLayout& layout) {
    ListRequest request;
    request.filter = query.value(QStringLiteral("q")).left(kFilterLength);
    const QByteArray sort = query.value(QStringLiteral("sort")).toUtf8();
    // An unknown or missing key falls back to layout.sort. readList dereferences the column found
    // for request.sort, so layout.sort must be one of the layout's column keys.
    request.sort = columnOf(layout, sort) ? sort : layout.sort;
    const QString dir = query.value(QStringLiteral("dir"));
    // No dir keeps the layout's default; any value other than "desc" means ascending.
    request.descending = dir.isEmpty() ? layout.descending : dir == QLatin1String("desc");
    bool ok = false;
    const int page = query.value(QStringLiteral("page")).toInt(&ok);
    // A non-number gives page 1; numbers are clamped into 1..1000000, so page=0 and page=-5 both
    // give 1.
    request.page = ok ? std::clamp(page, 1, 1000000) : 1;
    return request;
}

Result<ListRows> readList(pg::Connection& db, SqlText sql, const ListLayout& layout,
                          const ListRequest& request) {
    // The filter is appended with AND, so layout.from must be a FROM clause whose WHERE conditions
    // it can extend.
    QByteArray where = layout.from;
    if (!request.filter.isEmpty()) {
        // Looked for as plain text (strpos, not LIKE): nothing in it is a pattern.
        const QByteArray text = sql.bind(request.filter.toLower());
        QByteArrayList found;
        for (const QByteArray& column : layout.filter)
            found << "strpos(lower(coalesce((" + column + ")::text, '')), " + text + ") > 0";
        where += " AND (" + found.join(" OR ") + ')';
    }
    const ListColumn* sorted = columnOf(layout, request.sort);
    // The count comes with the page's rows in one statement (one snapshot), but apart from
    // them: a count over every row found would keep the page from stopping at its last row.
    QByteArray select = "SELECT " + layout.vesselId + ", " + layout.vesselName;
    for (const ListColumn& column : layout.columns)
        select += ", " + column.sql;
    select += ", (SELECT count(*) " + where + ')';
    // Ties are ordered by the first column; NULL sort values go last in either direction.
    const QByteArray order = sorted->sql + (request.descending ? " DESC" : " ASC") +
                             " NULLS LAST, " + layout.columns.first().sql;
    // Limit and offset are bound on a copy, so sql keeps only the filter's parameter for the
    // count-only query below.
    SqlText paged = sql;
    const QByteArray limit = paged.bind(qint64(kPageRows));
    // Page 3 skips 2 * kPageRows rows; qint64 keeps the product from overflowing int at high page
    // numbers.
    const QByteArray offset = paged.bind(qint64(request.page - 1) * kPageRows);
    Result<pg::Rows> rows = db.query(select + ' ' + where + " ORDER BY " + order + " LIMIT " +
                                         limit + "::bigint OFFSET " + offset + "::bigint",
                                     paged.params());
    if (!rows)
        return rows.status();
    // The count follows vessel id, vessel name and the layout's columns, at index columns.size() +
    // 2; with no rows it stays 0 unless counted again below.
    qint64 total = rows->count() > 0 ? rows->integer(0, int(layout.columns.size()) + 2) : 0;
    // Past the last page no row carries the count, so it is queried alone to keep the pager's
    // total right.
    if (rows->count() == 0 && request.page > 1) {
        // A page past the end: the count alone.
        Result<pg::Rows> counted = db.query("SELECT count(*) " + where, sql.params());
        if (!counted)
            return counted.status();
        total = counted->integer(0, 0);
    }
    ListRows list;
    list.total = total;
    for (int row = 0; row < rows->count(); ++row) {
        list.vesselIds << int(rows->integer(row, 0));
        list.vesselNames << rows->text(row, 1);
        QStringList cells;
        for (int column = 0; column < layout.columns.size(); ++column)
            cells << rows->text(row, column + 2);
        list.cells << cells;
    }
    return list;
}

QString listHtml(const ListLayout& layout, const ListRequest& request, const ListRows& rows,
                 const ListPlace& place) {
    QString head;
    for (const ListColumn& column : layout.columns) {
        const bool current = column.key == request.sort;
        // A header link reverses the direction only for the column already sorted on, starts any
        // other column ascending, and always goes to page 1.
        const bool descending = current && !request.descending;
        head += QStringLiteral("<th scope=\"col\"%1><a href=\"%2\">%3%4</a></th>")
                    .arg(current ? (request.descending ? QStringLiteral(" aria-sort=\"descending\"")
                                                       : QStringLiteral(" aria-sort=\"ascending\""))
                                 : QString(),
                         html::escape(href(place, request, column.key, descending, 1)),
                         html::escape(column.header),
                         current ? (request.descending ? QStringLiteral(" \u25BC")
                                                       : QStringLiteral(" \u25B2"))
                                 : QString());
    }
    QString body;
    for (int row = 0; row < rows.cells.size(); ++row) {
        body += QStringLiteral("<tr>");
        for (int column = 0; column < layout.columns.size(); ++column)
            body += QStringLiteral("<td>") +
                    cellHtml(layout.columns.at(column), rows.cells.at(row).at(column),
                             rows.vesselIds.at(row), rows.vesselNames.at(row), place.dateFormat) +
                    QStringLiteral("</td>");
        body += QStringLiteral("</tr>");
    }
    if (rows.cells.isEmpty())
        body = QStringLiteral("<tr><td colspan=\"%1\">Nothing to show.</td></tr>")
                   .arg(layout.columns.size());
    // Ceiling division with at least one page: 0 rows give 1 page, kPageRows + 1 rows give 2.
    const int pages = int(std::max<qint64>(1, (rows.total + kPageRows - 1) / kPageRows));
    QString pager = QStringLiteral("<p class=\"pager\">%1 %2; page %3 of %4")
                        .arg(QString::number(rows.total),
                             rows.total == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                             QString::number(request.page), QString::number(pages));
    // A previous link from page 2 on and a next link while below the last page, both keeping
    // filter and sort.
    if (request.page > 1)
        pager += QStringLiteral(" <a href=\"%1\" rel=\"prev\">Previous page</a>")
                     .arg(html::escape(
                         href(place, request, request.sort, request.descending, request.page - 1)));
    if (request.page < pages)
        pager += QStringLiteral(" <a href=\"%1\" rel=\"next\">Next page</a>")
                     .arg(html::escape(
                         href(place, request, request.sort, request.descending, request.page + 1)));
    return filterForm(layout, request, place) +
           QStringLiteral("<div class=\"scroll\"><table><caption>%1</caption><thead><tr>%2</tr>"
                          "</thead><tbody>%3</tbody></table></div>")
               .arg(html::escape(layout.caption), head, body) +
           pager + QStringLiteral("</p>");
}

} // namespace office
