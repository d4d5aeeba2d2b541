// The packages that bring the office level: what goes (changes after the acknowledged Seq, a
// snapshot when the office holds nothing of this generation or a mark says so), and the size
// limit that splits them without splitting a transaction.
#include "TestEnvironment.h"
#include "data/ChainHash.h"
#include "data/Journal.h"
#include "data/Sql.h"
#include "sync/ChainedRow.h"
#include "sync/PendingPackages.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace quorvel::sync;

namespace {

qint64 lastSeq(const TestDatabase& t) {
    return t.value("SELECT coalesce(max(Seq), 0) FROM Endringslogg").toLongLong();
}

// Names that compress poorly, so that few rows make a large package.
QString noise(QRandomGenerator& random, int length) {
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'A' + random.bounded(52));
    return text;
}

// `count` components, `perTransaction` to a transaction.
void addComponents(TestDatabase& t, int from, int count, int perTransaction, int nameLength) {
    QRandomGenerator random(from);
    for (int start = 0; start < count; start += perTransaction) {
        const Status status = sql::inTransaction(t.db(), [&] {
            for (int i = start; i < std::min(count, start + perTransaction); ++i) {
                if (Status s =
                        sql::run(t.db(), "INSERT INTO HovedComp (CompNr, Navnet) VALUES (?, ?)",
                                 {from + i, noise(random, nameLength)});
                    !s)
                    return s;
            }
            return Status::success();
        });
        QVERIFY2(status.ok(), qPrintable(status.message()));
    }
}

std::vector<OutgoingPackage> pending(const TestDatabase& t, std::optional<qint64> acknowledged) {
    Result<std::vector<OutgoingPackage>> packages = pendingPackages(t.db(), acknowledged);
    if (!packages)
        qFatal("pendingPackages: %s", qPrintable(packages.message()));
    return std::move(*packages);
}

Package readBack(const OutgoingPackage& outgoing) {
    Result<Package> read = readPackage(outgoing.bytes);
    if (!read)
        qFatal("readPackage: %s", qPrintable(read.message()));
    return std::move(*read);
}

} // namespace

class TestPendingPackages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(); }
    void whatGoesAfterTheAcknowledgedSeq();
    void markAfterTheAcknowledgedSeqSendsTheWholeRegister();
    void changesSplitAtTransactionsUnderTheLimit();
    void snapshotInPartsHoldsEveryRowOnce();
    void packagesCarryTheChainAsTheJournalHashedIt();
};

void TestPendingPackages::whatGoesAfterTheAcknowledgedSeq() {
    TestDatabase t;
    addComponents(t, 100, 3, 1, 10);
    const qint64 first = lastSeq(t);
    const journal::RegisterIdentity identity = journal::identityOf(t.db());

    // The office holds nothing: the whole register, at the journal's last Seq.
    const std::vector<OutgoingPackage> all = pending(t, std::nullopt);
    QCOMPARE(all.size(), size_t(1));
    const Package snapshot = readBack(all[0]);
    QCOMPARE(snapshot.manifest.kind, QString(kSnapshotKind));
    QCOMPARE(snapshot.manifest.identity, identity.identity);
    QCOMPARE(snapshot.manifest.generation, identity.generation);
    QCOMPARE(snapshot.manifest.lastSeq, first);
    QCOMPARE(snapshot.manifest.rowCounts.value("HovedComp"), 3);
    QCOMPARE(all[0].rows, 3);

    QVERIFY(pending(t, first).empty());
    // Acknowledged beyond the journal: another history, so the whole register again.
    QCOMPARE(readBack(pending(t, first + 5).at(0)).manifest.kind, QString(kSnapshotKind));

    QVERIFY(sql::run(t.db(), "UPDATE HovedComp SET Navnet = 'Pump' WHERE CompNr = 101"));
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp WHERE CompNr = 102"));
    const std::vector<OutgoingPackage> changes = pending(t, first);
    QCOMPARE(changes.size(), size_t(1));
    const Package read = readBack(changes[0]);
    QCOMPARE(read.manifest.kind, QString(kChangesKind));
    QCOMPARE(read.manifest.firstSeq, first + 1);
    QCOMPARE(read.manifest.lastSeq, first + 2);
    QCOMPARE(read.changes.at(0).op, QStringLiteral("update"));
    QCOMPARE(read.changes.at(0).after->value("Navnet").toString(), QStringLiteral("Pump"));
    QCOMPARE(read.changes.at(1).op, QStringLiteral("delete"));
    QCOMPARE(changes[0].rows, 2);
}

void TestPendingPackages::markAfterTheAcknowledgedSeqSendsTheWholeRegister() {
    TestDatabase t;
    addComponents(t, 100, 2, 1, 10);
    const qint64 acknowledged = lastSeq(t);
    addComponents(t, 200, 2, 1, 10);
    QVERIFY(journal::mark(t.db(), "import of Quorvel.mdb"));
    addComponents(t, 300, 1, 1, 10);

    const std::vector<OutgoingPackage> packages = pending(t, acknowledged);
    QCOMPARE(packages.size(), size_t(2));
    // The rows before the mark go as rows, for the record ashore; the whole register follows.
    const Package before = readBack(packages[0]);
    QCOMPARE(before.manifest.kind, QString(kChangesKind));
    QCOMPARE(before.manifest.firstSeq, acknowledged + 1);
    QCOMPARE(before.manifest.lastSeq, acknowledged + 2);
    const Package whole = readBack(packages[1]);
    QCOMPARE(whole.manifest.kind, QString(kSnapshotKind));
    QCOMPARE(whole.manifest.lastSeq, lastSeq(t));
    QCOMPARE(whole.manifest.rowCounts.value("HovedComp"), 5);
}

void TestPendingPackages::changesSplitAtTransactionsUnderTheLimit() {
    TestDatabase t;
    const qint64 acknowledged = lastSeq(t);
    // 2,400 rows of 1 KiB in transactions of 40, and one transaction of 1,500 rows that
    // alone is over the limit.
    addComponents(t, 1000, 2400, 40, 1024);
    addComponents(t, 9000, 1500, 1500, 1024);
    const std::vector<OutgoingPackage> packages = pending(t, acknowledged);
    QVERIFY(packages.size() >= 3);
    qint64 next = acknowledged + 1;
    QSet<qint64> transactions;
    for (const OutgoingPackage& outgoing : packages) {
        const Package read = readBack(outgoing);
        QCOMPARE(read.manifest.firstSeq, next);
        next = read.manifest.lastSeq + 1;
        QSet<qint64> here;
        for (const ChangeRow& row : read.changes)
            here.insert(row.txId);
        QVERIFY2(!here.intersects(transactions), "a transaction split across packages");
        transactions += here;
        if (here.size() > 1)
            QVERIFY2(outgoing.bytes.size() <= kMaxPackageBytes,
                     qPrintable(QString::number(outgoing.bytes.size())));
    }
    QCOMPARE(next, lastSeq(t) + 1);
    // The large transaction alone, whole, over the limit.
    const OutgoingPackage& last = packages.back();
    QCOMPARE(last.rows, 1500);
    QVERIFY(last.bytes.size() > kMaxPackageBytes);
    // Packages are filled: the one before the large transaction's holds no more than the
    // limit, and the others come close to it.
    QVERIFY(packages[0].bytes.size() > kMaxPackageBytes * 9 / 10);
}

void TestPendingPackages::snapshotInPartsHoldsEveryRowOnce() {
    TestDatabase t;
    addComponents(t, 1000, 3000, 500, 1024);
    const std::vector<OutgoingPackage> parts = pending(t, std::nullopt);
    QVERIFY(parts.size() >= 3);
    QSet<qint64> numbers;
    qint64 rows = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        QVERIFY(parts[i].bytes.size() <= kMaxPackageBytes);
        const Package part = readBack(parts[i]);
        QCOMPARE(part.manifest.part, int(i) + 1);
        QCOMPARE(part.manifest.parts, int(parts.size()));
        QCOMPARE(part.manifest.lastSeq, lastSeq(t));
        for (const TableRows& table : part.tables) {
            if (table.table != QLatin1String("HovedComp"))
                continue;
            const qsizetype column = table.columns.indexOf("CompNr");
            for (const QJsonArray& values : table.rows)
                numbers.insert(values.at(column).toInteger());
            rows += qint64(table.rows.size());
        }
    }
    QCOMPARE(rows, 3000);
    QCOMPARE(numbers.size(), 3000);
    // The parts name every table, empty ones too, so the office replaces them all.
    QSet<QString> named;
    for (const OutgoingPackage& outgoing : parts)
        for (const TableRows& table : readBack(outgoing).tables)
            named.insert(table.table);
    QVERIFY(named.contains("Jobber") && named.contains("Meta"));
}

// The office recomputes the ship's hashes from the package alone: every row's images must
// arrive byte for byte as the journal holds them (a job's columns are not in name order).
void TestPendingPackages::packagesCarryTheChainAsTheJournalHashedIt() {
    TestDatabase t;
    addComponents(t, 100, 2, 1, 10);
    const Package snapshot = readBack(pending(t, std::nullopt).front());
    QCOMPARE(snapshot.manifest.chainHead,
             t.value("SELECT Hash FROM Endringslogg WHERE Seq = ?", {lastSeq(t)}).toString());

    const qint64 acknowledged = lastSeq(t);
    t.insert("Jobber", {"CompNr", "UNDERCOMPN", "Jobbordre", "ForfDato", "IsDateJob"},
             {"100", "100.1", QStringLiteral("Skift «filter» \"Ø\"\\ 1/2"), "2026-12-01", 1});
    QVERIFY(sql::run(t.db(), "UPDATE Jobber SET Jobbordre = 'Overhaul', IsDateJob = 0"));
    QVERIFY(journal::event(t.db(), QStringLiteral("signed in"), QStringLiteral("Åse"), {}));
    QVERIFY(journal::event(t.db(), QStringLiteral("failed sign-in"), QStringLiteral(""), {}));
    QVERIFY(sql::run(t.db(), "DELETE FROM HovedComp WHERE CompNr = 101"));
    // A row as another writer made it (an earlier version, another tool): its JSON is not
    // in the form this program writes, and is hashed as it stands all the same.
    QVERIFY(sql::run(t.db(), "INSERT INTO Endringslogg (At, UserName, TxId, TableName, RowKey, Op,"
                             " Before, After) VALUES ('2026-12-17T08:00:00.000Z', 'Ola', 1, '',"
                             " NULL, 'event', NULL, '{\"event\": \"restart\", \"by\": 1.50}')"));

    const std::vector<OutgoingPackage> packages = pending(t, acknowledged);
    QCOMPARE(packages.size(), size_t(1));
    const Package changes = readBack(packages.front());
    QCOMPARE(changes.manifest.firstSeq, acknowledged + 1);
    std::optional<QByteArray> head =
        t.value("SELECT Hash FROM Endringslogg WHERE Seq = ?", {acknowledged}).toByteArray();
    for (const ChangeRow& row : changes.changes) {
        head = journal::chainHash(head, chainedRow(row));
        QCOMPARE(*head,
                 t.value("SELECT Hash FROM Endringslogg WHERE Seq = ?", {row.seq}).toByteArray());
    }
    QCOMPARE(QString::fromUtf8(*head), changes.manifest.chainHead);
}

QTEST_GUILESS_MAIN(TestPendingPackages)
#include "tst_pendingpackages.moc"
