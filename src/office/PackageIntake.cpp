/*
 * Applies a sync package to one vessel in a single transaction. The vessel row is locked, the
 * register is checked against other vessels, and decide() sorts the package before changes or a
 * snapshot are applied and holdNow records the new held position. Each outcome is set in m_answer
 * through answer(). A chain fault is kept as m_fault plus the break Seq, answered 400 after the
 * transaction is undone, and its chain state written outside that transaction. A snapshot of
 * several parts is staged in snapshot_part until every part has come.
 */
#include "office/PackageIntake.h"

#include "office/ChainState.h"
#include "office/ChangeApply.h"
#include "office/CopyText.h"
#include "office/PackageDecision.h"
#include "office/SnapshotApply.h"
#include "office/VesselCounts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace office {

namespace sync = quorvel::sync;

namespace {

// Never NULL: an empty text is "" (a null QString would make a null QByteArray).
QByteArray text(const QString& value) {
    return value.isEmpty() ? QByteArray("") : value.toUtf8();
}

// NULL stays NULL: the chain hashes a missing key apart from an empty one.
QByteArray textOrNull(const QString& value) {
    return value.isNull() ? QByteArray() : text(value);
}

QByteArray jsonOrNull(const std::optional<QJsonObject>& object) {
    // An absent object gives a null QByteArray, the NULL of textOrNull; a present one becomes
    // compact JSON text.
    return object ? QJsonDocument(*object).toJson(QJsonDocument::Compact) : QByteArray();
}

} // namespace

Answer PackageIntake::unreadable(const QString& reason) {
    // Bytes that read as no package carry no manifest, so this acknowledgement names no identity
    // or generation.
    Answer answer{400, {}};
    answer.ack.status = QLatin1String(sync::kAckRefused);
    answer.ack.reason = reason;
    return answer;
}

Answer PackageIntake::take(int vesselId, const QByteArray& bytes) {
    Result<sync::Package> package = sync::readPackage(bytes);
    if (!package)
        return unreadable(package.message());
    return apply(vesselId, *package, bytes);
}

Answer PackageIntake::apply(int vesselId, const sync::Package& package, const QByteArray& bytes) {
    // Every per-package member is reset first: one PackageIntake may take several packages, and a
    // stale fault or chain break would misreport the next one.
    m_body = bytes;
    m_answer = {};
    m_fault.reset();
    m_chainBreak.reset();
    m_answer.ack.identity = package.manifest.identity;
    m_answer.ack.generation = package.manifest.generation;
    // A refusal such as 403 or 409 comes back as success with the answer already set; only a
    // failed Status reaches the branches below.
    const Status status =
        pg::inTransaction(m_db, [&] { return applyInTransaction(vesselId, package); });
    if (status)
        return m_answer;
    // A fault set by the chain checks, or left by the apply steps through &m_fault, is answered as
    // the package's fault before any database failure state is looked at.
    if (m_fault) {
        answer(400, QLatin1String(sync::kAckRefused), m_fault->reason);
        // Kept apart from the package's transaction, which is undone.
        if (m_chainBreak)
            (void)recordChainState(m_db, vesselId,
                                   {ChainVerdict::Broken, *m_chainBreak, {}, m_fault->reason});
    } else if (m_db.lastFailure().unreachable)
        answer(503, QLatin1String(kAnswerError),
               QStringLiteral("The office database cannot be reached; the package was not "
                              "stored and can be sent again."));
    else if (m_db.lastFailure().badData())
        answer(400, QLatin1String(sync::kAckRefused), status.message());
    else
        answer(500, QLatin1String(kAnswerError),
               QStringLiteral("The office could not store the package: %1").arg(status.message()));
    return m_answer;
}

void PackageIntake::answer(int httpStatus, const QString& status, const QString& reason) {
    m_answer.httpStatus = httpStatus;
    m_answer.ack.status = status;
    m_answer.ack.reason = reason;
    // Every answer reports m_heldSeq as the last Seq the office holds; holdNow raises it before
    // its own answer.
    m_answer.ack.lastSeq = m_heldSeq;
}

Status PackageIntake::applyInTransaction(int vesselId, const sync::Package& package) {
    const sync::Manifest& manifest = package.manifest;
    // Locked until the transaction ends: a second send of this vessel waits here and then
    // finds the package held.
    Result<pg::Rows> held = m_db.query(
        "SELECT identity, generation, last_seq, chain_head FROM quorvel.vessel WHERE id = $1"
        " FOR UPDATE",
        {pg::number(vesselId)});
    if (!held)
        return held.status();
    // No row means the vessel id is unknown: answered 403 and returned as success, nothing having
    // been written.
    if (held->count() != 1) {
        answer(403, QLatin1String(sync::kAckRefused), QStringLiteral("The vessel is not known."));
        return Status::success();
    }
    const Held office = {held->text(0, 0), int(held->integer(0, 1)), held->integer(0, 2)};
    const bool sameGeneration =
        office.identity == manifest.identity && office.generation == manifest.generation;
    // A Seq from another register or generation says nothing about this package, so it counts as
    // nothing held: with generation 2 held at Seq 500, a package of generation 3 gets m_heldSeq 0.
    m_heldSeq = sameGeneration ? office.lastSeq : 0;
    // A head is unknown where rows were held before ships sent one.
    const QString heldHead = sameGeneration ? held->text(0, 3) : QString();
    // The head is known when nothing is held (the chain starts afresh, hash nullopt) or when a
    // head was stored. Held Seq 300 with an empty chain_head gives an unknown head, which fitChain
    // does not check against.
    m_heldHead = {m_heldSeq == 0 || !heldHead.isEmpty(),
                  m_heldSeq == 0 ? std::nullopt : std::optional<QByteArray>(heldHead.toUtf8())};
    Result<pg::Rows> other =
        m_db.query("SELECT 1 FROM quorvel.vessel WHERE identity = $1 AND id <> $2",
                   {text(manifest.identity), pg::number(vesselId)});
    if (!other)
        return other.status();
    // Another vessel holding the same register identity means refusal before any decision, so this
    // path never writes one register for two vessels.
    if (other->count() > 0) {
        answer(403, QLatin1String(sync::kAckRefused),
               QStringLiteral("The register %1 belongs to another vessel.").arg(manifest.identity));
        return Status::success();
    }
    // Every case but Apply answers without writing; AlreadyHeld first checks the resent head
    // against the journal.
    switch (decide(office, manifest)) {
    case Decision::AlreadyHeld:
        if (Status status = checkHeldHash(vesselId, manifest); !status)
            return status;
        answer(200, QLatin1String(sync::kAckStored));
        return Status::success();
    case Decision::Gap:
        answer(409, QLatin1String(sync::kAckGap),
               QStringLiteral("The office needs the changes from Seq %1.").arg(m_heldSeq + 1));
        // With 40 held, a package from Seq 45 is answered with needSeq 41.
        m_answer.ack.needSeq = m_heldSeq + 1;
        return Status::success();
    case Decision::NeedSnapshot:
        answer(409, QLatin1String(sync::kAckGap),
               QStringLiteral("The office holds nothing of generation %1 of this register: it "
                              "needs a snapshot.")
                   .arg(manifest.generation));
        return Status::success();
    case Decision::OlderGeneration:
        answer(400, QLatin1String(sync::kAckRefused),
               QStringLiteral("Generation %1 was replaced by a restore; the office holds "
                              "generation %2.")
                   .arg(manifest.generation)
                   .arg(office.generation));
        return Status::success();
    case Decision::Apply:
        break;
    }
    const Status applied = manifest.kind == QLatin1String(sync::kSnapshotKind)
                               ? applySnapshotPackage(vesselId, package)
                               : applyChangesPackage(vesselId, package);
    if (!applied || m_answer.ack.status == QLatin1String(sync::kAckStored))
        return applied; // failed, or a part of a snapshot kept until the rest has come
    return holdNow(vesselId, package);
}

Status PackageIntake::refuseUnchained(qint64 seq, const QString& reason) {
    m_fault = PackageFault{reason};
    // The break Seq is kept beside the fault so that apply() can record a broken chain after this
    // transaction is undone.
    m_chainBreak = seq;
    return Status::failure(reason);
}

Status PackageIntake::checkHeldHash(int vesselId, const sync::Manifest& manifest) {
    // There is nothing to compare when the ship sent no head or the package ends at Seq 0.
    if (manifest.chainHead.isEmpty() || manifest.lastSeq == 0)
        return Status::success();
    Result<pg::Rows> held =
        m_db.query("SELECT hash FROM quorvel.journal WHERE vessel_id = $1 AND identity = $2 AND"
                   " generation = $3 AND seq = $4 AND hash IS NOT NULL",
                   {pg::number(vesselId), text(manifest.identity), pg::number(manifest.generation),
                    pg::number(manifest.lastSeq)});
    if (!held)
        return held.status();
    QString hash = held->count() > 0 ? held->text(0, 0) : QString();
    // A journal row kept with no hash reads as empty; when its Seq is the held last Seq, the
    // vessel's stored head is compared instead. If neither exists, the package passes unchecked.
    if (hash.isEmpty() && manifest.lastSeq == m_heldSeq && m_heldHead.hash)
        hash = QString::fromUtf8(*m_heldHead.hash);
    if (hash.isEmpty() || hash == manifest.chainHead)
        return Status::success();
    return refuseUnchained(manifest.lastSeq,
                           QStringLiteral("The package's chain head at Seq %1 is not the one the "
                                          "office holds: the ship's journal was rewritten.")
                               .arg(manifest.lastSeq));
}

Status PackageIntake::applyChangesPackage(int vesselId, const sync::Package& package) {
    const ChainFit fit =
        fitChain(package.changes, m_heldSeq, m_heldHead, package.manifest.chainHead);
    // A break is reported at the first Seq after the held one, the first row the package would
    // add.
    if (!fit.fits)
        return refuseUnchained(m_heldSeq + 1, fit.reason);
    if (Status status =
            applyChanges(m_db, m_layout, vesselId, package.changes, m_heldSeq, &m_fault);
        !status)
        return status;
    // Journal rows go in within the same transaction, with the hashes fitChain computed for those
    // same rows after the held Seq.
    if (Status status = keepJournalRows(vesselId, package, fit.hashes); !status)
        return status;
    // The chain is recorded as fitting only when fitChain actually checked it: the package named a
    // head and the office's head was known.
    if (package.manifest.chainHead.isEmpty() || !m_heldHead.known)
        return Status::success();
    return recordChainFits(m_db, vesselId, package.manifest.lastSeq);
}

Status PackageIntake::keepJournalRows(int vesselId, const sync::Package& package,
                                      const std::vector<QByteArray>& hashes) {
    // By COPY: a package of 2,000 rows is one statement, not 2,000.
    QByteArray prefix = pg::number(vesselId) + '\t';
    // Each line starts with the fields shared by every row (vessel id, identity, generation),
    // tab-separated in COPY's text format.
    appendCopyValue(prefix, text(package.manifest.identity));
    prefix += '\t' + pg::number(package.manifest.generation) + '\t';
    QByteArray data;
    size_t taken = 0;
    for (const sync::ChangeRow& row : package.changes) {
        if (row.seq <= m_heldSeq)
            continue;
        data += prefix + pg::number(row.seq);
        // The order of these values must match the column list of the COPY statement below.
        for (const QByteArray& value :
             {text(row.at), text(row.user), pg::number(row.txId), text(row.table),
              textOrNull(row.rowKey), text(row.op), jsonOrNull(row.before), jsonOrNull(row.after),
              hashes[taken++], row.beforeText, row.afterText}) {
            data += '\t';
            appendCopyValue(data, value);
        }
        data += '\n';
    }
    return m_db.copyIn("COPY quorvel.journal (vessel_id, identity, generation, seq, at, user_name,"
                       " tx_id, table_name, row_key, op, before, after, hash, before_text,"
                       " after_text) FROM STDIN",
                       data);
}

Status PackageIntake::applySnapshotPackage(int vesselId, const sync::Package& package) {
    // A snapshot whose last Seq the journal of this register and generation holds with a hash must
    // end on that same hash, or it is refused as a rewritten journal.
    if (Status status = checkHeldHash(vesselId, package.manifest); !status)
        return status;
    std::vector<sync::Package> parts;
    if (package.manifest.parts > 1) {
        if (Status status = stageSnapshotPart(vesselId, package, &parts); !status)
            return status;
        // Still incomplete: answered stored, and applyInTransaction returns before holdNow, so the
        // held Seq does not move.
        if (parts.empty()) {
            answer(200, QLatin1String(sync::kAckStored));
            return Status::success();
        }
    }
    std::vector<const sync::TableRows*> tables;
    for (const sync::TableRows& rows : package.tables)
        tables.push_back(&rows);
    // With every part in hand, the tables come from all staged parts in part order (this package's
    // own part among them), not from this package alone.
    if (!parts.empty()) {
        tables.clear();
        for (const sync::Package& part : parts) {
            for (const sync::TableRows& rows : part.tables)
                tables.push_back(&rows);
        }
    }
    if (Status status = replaceCopy(m_db, m_layout, vesselId, tables, &m_fault); !status)
        return status;
    // Staged parts are cleared only after the copy succeeded; a failure undoes this deletion with
    // the rest, so the earlier parts stay staged.
    return m_db.run("DELETE FROM quorvel.snapshot_part WHERE vessel_id = $1",
                    {pg::number(vesselId)});
}

Status PackageIntake::stageSnapshotPart(int vesselId, const sync::Package& package,
                                        std::vector<sync::Package>* parts) {
    const sync::Manifest& manifest = package.manifest;
    // These five values name one snapshot: a staged part that differs in any of them belongs to
    // another snapshot.
    const pg::Params snapshot = {pg::number(vesselId), text(manifest.identity),
                                 pg::number(manifest.generation), pg::number(manifest.lastSeq),
                                 pg::number(manifest.parts)};
    // Parts of another snapshot are of no use once a newer one is being sent.
    if (Status status = m_db.run(
            "DELETE FROM quorvel.snapshot_part WHERE vessel_id = $1 AND NOT (identity = $2 AND"
            " generation = $3 AND last_seq = $4 AND parts = $5)",
            snapshot);
        !status)
        return status;
    // The body is sent as PostgreSQL hex bytea text (\x then hex digits); with ON CONFLICT DO
    // NOTHING, a resent part that conflicts with a stored row is no error.
    if (Status status = m_db.run(
            "INSERT INTO quorvel.snapshot_part (vessel_id, identity, generation, last_seq, parts,"
            " part, body) VALUES ($1, $2, $3, $4, $5, $6, $7::bytea) ON CONFLICT DO NOTHING",
            snapshot + pg::Params{pg::number(manifest.part), "\\x" + m_body.toHex()});
        !status)
        return status;
    Result<pg::Rows> staged =
        m_db.query("SELECT body FROM quorvel.snapshot_part WHERE vessel_id = $1 ORDER BY part",
                   {pg::number(vesselId)});
    if (!staged)
        return staged.status();
    // The DELETE above left only this snapshot's parts, so with 4 parts, 3 staged rows mean wait
    // and 4 mean assemble.
    if (staged->count() < manifest.parts)
        return Status::success();
    for (int row = 0; row < staged->count(); ++row) {
        Result<sync::Package> part =
            sync::readPackage(QByteArray::fromHex(staged->bytes(row, 0).mid(2)));
        if (!part)
            return Status::failure(part.message());
        parts->push_back(std::move(*part));
    }
    return Status::success();
}

Status PackageIntake::holdNow(int vesselId, const sync::Package& package) {
    const sync::Manifest& manifest = package.manifest;
    // The vessel row now names the register, generation, last Seq and head that the next package's
    // locked read and decide() compare with.
    if (Status status = m_db.run(
            "UPDATE quorvel.vessel SET identity = $2, generation = $3, last_seq = $4,"
            " chain_head = $5, last_package_at = now() WHERE id = $1",
            {pg::number(vesselId), text(manifest.identity), pg::number(manifest.generation),
             pg::number(manifest.lastSeq), text(manifest.chainHead)});
        !status)
        return status;
    // The fleet page's counts move with the register, so that no reader waits for them.
    if (Status status = recountLocked(m_db, vesselId); !status)
        return status;
    if (Status status = m_db.run(
            "INSERT INTO quorvel.package (vessel_id, kind, identity, generation, first_seq,"
            " last_seq, parts, bytes, chain_head, program_version, created_at) VALUES"
            " ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
            {pg::number(vesselId), text(manifest.kind), text(manifest.identity),
             pg::number(manifest.generation), pg::number(manifest.firstSeq),
             pg::number(manifest.lastSeq), pg::number(manifest.parts), pg::number(m_body.size()),
             text(manifest.chainHead), text(manifest.programVersion), text(manifest.createdAt)});
        !status)
        return status;
    // Raised so that the stored answer tells the ship the new last Seq.
    m_heldSeq = manifest.lastSeq;
    answer(200, QLatin1String(sync::kAckStored));
    return Status::success();
}

} // namespace office
