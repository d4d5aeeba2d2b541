#pragma once

#include "office/ChangeApply.h"
#include "office/PackageChain.h"
#include "sync/Package.h"

namespace office {

// The status of an answer when the office failed: no acknowledgement, since nothing was
// decided about the package; the ship keeps it and sends it again.
inline constexpr char kAnswerError[] = "error";

// The answer to a package: the acknowledgement and the HTTP status it goes with (200
// stored, 409 gap, 403 another vessel's register, 400 a package refused for what it holds,
// 503 the database unreachable, 500 another failure of the office).
struct Answer {
    int httpStatus = 500;
    quorvel::sync::Ack ack;
};

// Takes packages for one vessel into the office database, each in one transaction with
// the vessel's row locked, so that two sends of one vessel apply once and sends of other
// vessels go on beside them.
class PackageIntake {
public:
    PackageIntake(pg::Connection& db, const RegisterLayout& layout) : m_db(db), m_layout(layout) {}

    // Reads the package and applies it.
    Answer take(int vesselId, const QByteArray& bytes);
    // Applies a package read from `bytes`.
    Answer apply(int vesselId, const quorvel::sync::Package& package, const QByteArray& bytes);
    // The answer to bytes that are no package.
    static Answer unreadable(const QString& reason);

private:
    Status applyInTransaction(int vesselId, const quorvel::sync::Package& package);
    Status applyChangesPackage(int vesselId, const quorvel::sync::Package& package);
    Status applySnapshotPackage(int vesselId, const quorvel::sync::Package& package);
    Status stageSnapshotPart(int vesselId, const quorvel::sync::Package& package,
                             std::vector<quorvel::sync::Package>* parts);
    Status keepJournalRows(int vesselId, const quorvel::sync::Package& package,
                           const std::vector<QByteArray>& hashes);
    // Refuses a package whose head differs from the hash held of its last Seq.
    Status checkHeldHash(int vesselId, const quorvel::sync::Manifest& manifest);
    Status refuseUnchained(qint64 seq, const QString& reason);
    Status holdNow(int vesselId, const quorvel::sync::Package& package);
    void answer(int httpStatus, const QString& status, const QString& reason = {});

    pg::Connection& m_db;
    const RegisterLayout& m_layout;
    QByteArray m_body;    // the package being taken, kept while a snapshot's parts come
    qint64 m_heldSeq = 0; // the last Seq held of the package's register and generation
    HeldHead m_heldHead;  // the chain's head at m_heldSeq
    std::optional<qint64> m_chainBreak; // the first Seq of a package that did not chain
    std::optional<PackageFault> m_fault;
    Answer m_answer;
};

} // namespace office
