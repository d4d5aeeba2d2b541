#pragma once

#include "data/Result.h"
#include "data/Status.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One row of Gangtimer as the running hour list shows it.
struct CounterRow {
    QString id;
    QString compNr;     // as stored
    QString idag;       // the reading as text
    QString sistEndret; // short date text, empty when never set
};

// Reads and writes the running-hour counters. Adding or deleting a counter relinks the
// jobs of its branch in the same transaction, so links and counters never disagree. Every
// reading stored, a new counter's first one included, is also appended to the reading log.
namespace counters {

// Every counter, ordered by CompNr as text.
QList<CounterRow> all(const QSqlDatabase& db);
// The counter, nothing when no row has `id`, or the reason the read failed.
Result<std::optional<CounterRow>> byId(const QSqlDatabase& db, const QString& id);
// Whether a counter's number, trimmed, equals `number` trimmed.
Result<bool> isCounted(const QSqlDatabase& db, const QString& number);

// A new counter for `number` (stored trimmed) with its first reading, dated today.
Status add(QSqlDatabase db, const QString& number, int hours);
// Deletes the counter row `id`; its jobs move to the counter that now serves them. Its
// readings stay in the reading log.
Status remove(QSqlDatabase db, const QString& id);
// A new reading for counter `id`, dated today; a failure when no row has `id`. Jobs keep
// their links.
Status updateReading(const QSqlDatabase& db, const QString& id, int hours);
// Marks the logged reading `logId` as typed by mistake, or takes the mark away. The
// reading stays in the log; a marked one counts in no rate. A failure when the log holds
// no such reading.
Status markMistake(const QSqlDatabase& db, qint64 logId, bool mistake);

} // namespace counters
