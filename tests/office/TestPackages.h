#pragma once

#include "sync/Package.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Packages of a made-up vessel for the office's tests: jobs (Jobber) by ID and order text.
namespace testpackages {

using quorvel::sync::ChangeRow;
using quorvel::sync::Package;

inline const QString kRegister = QStringLiteral("3f0c8a7e-0000-4000-8000-00000000a001");

Package snapshot(const QString& identity, int generation, qint64 lastSeq, int jobs,
                 int firstId = 1);
Package changes(const QString& identity, int generation, std::vector<ChangeRow> rows);

ChangeRow insertJob(qint64 seq, qint64 id, const QString& order);
ChangeRow updateJob(qint64 seq, qint64 id, const QString& before, const QString& after);
ChangeRow deleteJob(qint64 seq, qint64 id, const QString& order);
ChangeRow mark(qint64 seq);

// Jobs inserted with Seq first.., IDs from firstId on.
std::vector<ChangeRow> insertedJobs(qint64 firstSeq, int count, qint64 firstId);

QByteArray bytesOf(const Package& package);

// The package with the chain head its rows make on from `previous`, the head held before
// them (nullopt: the journal's first row), as the ship would send it.
Package chained(Package package, const std::optional<QByteArray>& previous);

// A made-up head for a snapshot to bring.
inline const QByteArray kSnapshotHead = QByteArray(64, 'a');

} // namespace testpackages
