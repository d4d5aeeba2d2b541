// Packages for the office: what is written reads back the same, and every damaged or
// inconsistent package is refused with a reason that names what is wrong.
#include "ArchiveBytes.h"
#include "sync/JsonMember.h"
#include "sync/Package.h"
#include "sync/PackageJson.h"

#include <QJsonDocument>
#include <QTest>

using namespace quorvel::sync;
using archive_test::ArchiveBytes;

namespace {

// Builds one journal row whose rowKey is its Seq as text. `before` is set for every op except
// insert, and `after` for every op except delete. So an insert carries only `after`, a delete only
// `before`, and an update both. Any other op, such as "mark", gets both, and callers reset what
// they do not want.
ChangeRow change(qint64 seq, qint64 txId, const QString& table, const QString& op) {
    ChangeRow row;
    row.seq = seq;
    row.at = QStringLiteral("2026-03-15T10:00:00.000Z");
    row.user = QStringLiteral("kari");
    row.txId = txId;
    row.table = table;
    row.rowKey = QString::number(seq);
    row.op = op;
    if (op != QLatin1String("insert"))
        row.before = QJsonObject{{"Navnet", "Pump"}};
    if (op != QLatin1String("delete"))
        row.after = QJsonObject{{"Navnet", "Pump ø"}, {"CompNr", 601}};
    return row;
}

// Every manifest shares one identity, generation 2 and creation time, so packages built here
// differ only in kind, Seq range and what callers add (rowCounts, part, parts).
Manifest manifestOf(const QString& kind, qint64 firstSeq, qint64 lastSeq) {
    Manifest m;
    m.kind = kind;
    m.identity = QStringLiteral("0f4c2b1e-identity");
    m.generation = 2;
    m.firstSeq = firstSeq;
    m.lastSeq = lastSeq;
    m.programVersion = QStringLiteral("0.1");
    m.createdAt = QStringLiteral("2026-03-15T10:00:01.250Z");
    return m;
}

// Three rows of two tables in two transactions, Seq 41 to 43.
Package changesPackage() {
    Package p;
    p.manifest = manifestOf(kChangesKind, 41, 43);
    p.changes = {change(41, 7, "HovedComp", "insert"), change(42, 7, "Jobber", "update"),
                 change(43, 8, "HovedComp", "delete")};
    // The counts must match the rows above. HovedComp has Seq 41 and 43, so 2. Jobber has Seq 42,
    // so 1. The "counts disagree" rows below alter exactly these numbers.
    p.manifest.rowCounts = {{"HovedComp", 2}, {"Jobber", 1}};
    return p;
}

// A snapshot sits at one Seq, so firstSeq and lastSeq are both 90.
Package snapshotPackage() {
    Package p;
    p.manifest = manifestOf(kSnapshotKind, 90, 90);
    p.manifest.part = 2;
    p.manifest.parts = 3;
    TableRows components{"HovedComp", {"ID", "CompNr", "Navnet", "Bilde"}, {}};
    components.rows.push_back({1, 601, "Main engine", QJsonValue::Null});
    // The quoted and non-ASCII name tests escaping. Bytes travel as an object with a "base64"
    // member, beside a plain null in the other row.
    components.rows.push_back({2, 602, "Kjøler \"B\"", QJsonObject{{"base64", "AAEC/w=="}}});
    // Jobber has columns but no rows, and still gets a count of 0, so an empty table is named in
    // the package rather than left out.
    p.tables = {components, TableRows{"Jobber", {"ID", "Beskrivelse"}, {}}};
    p.manifest.rowCounts = {{"HovedComp", 2}, {"Jobber", 0}};
    return p;
}

// Every builder here is meant to be valid, so a write failure stops the whole run instead of
// failing one check.
QByteArray written(const Package& package) {
    const Result<QByteArray> bytes = writePackage(package);
    if (!bytes)
        qFatal("writePackage: %s", qPrintable(bytes.message()));
    return *bytes;
}

// An archive of the given files in order, made by the format's definition, so that a
// package can hold what the writer never writes.
QByteArray archiveOf(const QList<std::pair<QByteArray, QByteArray>>& files) {
    ArchiveBytes archive;
    // The header carries the file count, so the archive holds exactly the listed files in the
    // listed order. Tests use this to add, reorder or rename files that writePackage would never
    // produce.
    archive.header("Quorvel package", 0, int(files.size()));
    for (const auto& [name, data] : files)
        archive.entry(name, 0x5c6f0000).dataBlock(data);
    return archive.end().bytes();
}

// Turns the real manifest into a JSON object for `edit` to change, then repackages it with the
// unchanged changes file. The manifest thus skips the writer's own checks, and only the reader
// judges it. The changes file is always used, so this suits changes packages only.
QByteArray withManifest(const Package& package, const std::function<void(QJsonObject&)>& edit) {
    QJsonObject manifest =
        QJsonDocument::fromJson(packagejson::manifestFile(package.manifest)).object();
    edit(manifest);
    return archiveOf({{"manifest.json", QJsonDocument(manifest).toJson()},
                      {"changes.jsonl", packagejson::changesFile(package.changes)}});
}

// Keeps a valid manifest and swaps in raw changes text, so damage inside single lines can be
// tested.
QByteArray withChanges(const Package& package, const QByteArray& rows) {
    return archiveOf(
        {{"manifest.json", packagejson::manifestFile(package.manifest)}, {"changes.jsonl", rows}});
}

} // namespace

// Each `_data` slot fills rows for the test slot of the same name without the suffix, and QTest
// runs that test once per row.
class TestPackage : public QObject {
    Q_OBJECT

private slots:
    void changesReadBackAsWritten();
    void snapshotReadsBackAsWritten();
    void refused_data();
    void refused();
    void ackRoundTripsAndRefusesNonsense();
    void memberTextAsItStands_data();
    void memberTextAsItStands();
};

void TestPackage::changesReadBackAsWritten() {
    Package original = changesPackage();
    // A mark row has no table, a null rowKey, no before and an event object as after. The manifest
    // follows it: lastSeq becomes 44 and rowCounts gains a count of 1 under the empty table name.
    original.changes.push_back(change(44, 9, QString(), "mark"));
    original.changes.back().rowKey = QString();
    original.changes.back().before.reset();
    original.changes.back().after = QJsonObject{{"event", "restore of x.bak"}};
    original.manifest.lastSeq = 44;
    original.manifest.rowCounts.insert(QString(), 1);
    const QByteArray bytes = written(original);
    // The archive format: no signature, the title's length first, stored names bare.
    QVERIFY(bytes.contains("manifest.json") && bytes.contains("changes.jsonl"));
    QVERIFY(bytes.contains("/manifest.json") && !bytes.contains("/tmp"));

    const Result<Package> read = readPackage(bytes);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    // Comparing the serialized manifests checks every field at once, including the empty-named
    // count.
    QCOMPARE(packagejson::manifestFile(read->manifest),
             packagejson::manifestFile(original.manifest));
    QCOMPARE(read->changes.size(), size_t(4));
    QCOMPARE(packagejson::changesFile(read->changes), packagejson::changesFile(original.changes));
    QCOMPARE(read->changes[0].after->value("Navnet").toString(), QStringLiteral("Pump ø"));
    // An absent `before` must stay absent after reading, not turn into an empty object.
    QVERIFY(!read->changes[0].before.has_value());
    // A null rowKey must come back null, not as an empty string.
    QVERIFY(read->changes[3].rowKey.isNull());
    QCOMPARE(read->manifest.rowCounts.value("HovedComp"), 2);
    QVERIFY(read->tables.empty());
}

void TestPackage::snapshotReadsBackAsWritten() {
    const Package original = snapshotPackage();
    const Result<Package> read = readPackage(written(original));
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read->manifest.part, 2);
    QCOMPARE(read->manifest.parts, 3);
    QCOMPARE(read->tables.size(), size_t(2));
    QCOMPARE(read->tables[0].columns, original.tables[0].columns);
    // Rows compare as JSON arrays, so the null and the bytes object must return unchanged.
    QCOMPARE(read->tables[0].rows, original.tables[0].rows);
    // The empty Jobber table survives the round trip as a table with no rows.
    QVERIFY(read->tables[1].rows.empty());
    QVERIFY(read->changes.empty());
}

// Each row pairs bytes with text the refusal message must contain. `refused` checks only
// containment, so a reason may be just its telling part.
void TestPackage::refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const Package good = changesPackage();
    const QByteArray bytes = written(good);
    QByteArray flipped = bytes;
    // XOR with 0x55 changes one byte near the end. The expected reason shows the reader reports
    // this as a compression error, not as a short archive.
    flipped[flipped.size() - 12] = char(flipped[flipped.size() - 12] ^ 0x55);
    QTest::newRow("damaged byte") << flipped << "damaged: Compression error";
    QTest::newRow("cut short") << bytes.left(bytes.size() - 20) << "damaged: Cannot read archive";
    QTest::newRow("empty") << QByteArray() << "damaged: it is empty";
    // Only "damaged" is required here, so the exact wording for a foreign archive is left open.
    QTest::newRow("not an archive") << QByteArray("PK\3\4 some other archive") << "damaged";
    QTest::newRow("a third file")
        << archiveOf({{"manifest.json", packagejson::manifestFile(good.manifest)},
                      {"changes.jsonl", packagejson::changesFile(good.changes)},
                      {"evil.sh", "rm -rf /"}})
        << "instead of the manifest";
    QTest::newRow("rows before manifest")
        << archiveOf({{"changes.jsonl", packagejson::changesFile(good.changes)},
                      {"manifest.json", packagejson::manifestFile(good.manifest)}})
        << "instead of the manifest";
    // The manifest says changes, but the rows sit in the file a snapshot uses.
    QTest::newRow("changes in a snapshot's file")
        << archiveOf({{"manifest.json", packagejson::manifestFile(good.manifest)},
                      {"snapshot.jsonl", packagejson::changesFile(good.changes)}})
        << "a changes package holding snapshot.jsonl";

    QTest::newRow("manifest not JSON")
        << archiveOf({{"manifest.json", "{\"format\": 1,"},
                      {"changes.jsonl", packagejson::changesFile(good.changes)}})
        << "manifest.json: not JSON";
    QTest::newRow("identity missing")
        << withManifest(good, [](QJsonObject& m) { m.remove("identity"); })
        << "\"identity\" is missing";
    QTest::newRow("format 2") << withManifest(good, [](QJsonObject& m) { m["format"] = 2; })
                              << "format 2 is not known";
    // A number given as text, and a fraction where a whole number belongs, are refused rather than
    // converted.
    QTest::newRow("seq as text") << withManifest(good, [](QJsonObject& m) { m["lastSeq"] = "43"; })
                                 << "\"lastSeq\" is not a whole number";
    QTest::newRow("fractional generation")
        << withManifest(good, [](QJsonObject& m) { m["generation"] = 2.5; })
        << "\"generation\" is not a whole number";
    QTest::newRow("no time") << withManifest(good, [](QJsonObject& m) {
        m["createdAt"] = "yesterday";
    }) << "createdAt \"yesterday\" is not a time";
    // Jobber's 1 is right and HovedComp's 1 is wrong, so the message names HovedComp with the
    // claimed 1 beside the counted 2.
    QTest::newRow("counts disagree") << withManifest(good, [](QJsonObject& m) {
        m["rowCounts"] = QJsonObject{{"HovedComp", 1}, {"Jobber", 1}};
    }) << "rowCounts disagree with the rows: \"HovedComp\" 1 rows, counted 2";
    // A count for a table with no rows is checked against 0, so counts cannot name tables the rows
    // never touch.
    QTest::newRow("count of a table without rows") << withManifest(good, [](QJsonObject& m) {
        m["rowCounts"] = QJsonObject{{"HovedComp", 2}, {"Jobber", 1}, {"Leverandor", 4}};
    }) << "\"Leverandor\" 4 rows, counted 0";
    // Seq 41 to 44 is four Seqs, but only three rows are present.
    QTest::newRow("range longer than the rows")
        << withManifest(good, [](QJsonObject& m) { m["lastSeq"] = 44; })
        << "Seq 41 to 44 for 3 rows";
    QTest::newRow("changes in two parts")
        << withManifest(good, [](QJsonObject& m) { m["parts"] = 2; }) << "changes come in one part";

    // Seq 41, 43, 44 under a manifest of 41 to 43: the count agrees, the order does not.
    Package gap = good;
    gap.changes[1].seq = 43;
    gap.changes[2].seq = 44;
    QTest::newRow("seq gap") << written(gap) << "changes.jsonl line 2: Seq 43 where 42 follows";
    Package backwards = good;
    // The swap gives Seq 41, 43, 42. The refusal falls on the first row out of order, with the
    // same message as the gap.
    std::swap(backwards.changes[1].seq, backwards.changes[2].seq);
    QTest::newRow("seq backwards")
        << written(backwards) << "changes.jsonl line 2: Seq 43 where 42 follows";
    Package unknown = good;
    // Tables are checked by name, so a real database table that is not one of the register's is
    // still unknown.
    unknown.changes[1].table = QStringLiteral("sqlite_master");
    QTest::newRow("unknown table")
        << written(unknown) << "changes.jsonl line 2: unknown table \"sqlite_master\"";
    Package badOp = good;
    badOp.changes[0].op = QStringLiteral("drop");
    QTest::newRow("unknown op") << written(badOp) << "line 1: unknown op \"drop\"";
    Package noAfter = good;
    noAfter.changes[0].after.reset();
    QTest::newRow("insert without its row")
        << written(noAfter) << "line 1: an insert with the wrong before/after";
    // Dropping the final byte leaves the file not ending as written, which the reader reports as a
    // cut-short last line.
    QTest::newRow("row cut short")
        << withChanges(good, packagejson::changesFile(good.changes).chopped(1))
        << "changes.jsonl: the last line is cut short";
    QTest::newRow("field missing in a row")
        << withChanges(good, packagejson::changesFile(good.changes).replace("\"txId\":8,", ""))
        << "changes.jsonl line 3: \"txId\" is missing";

    const Package snap = snapshotPackage();
    // Pairs the snapshot manifest (HovedComp 2 rows, Jobber 0) with snapshot lines built by hand.
    const auto snapshotWith = [&](const QByteArray& rows) {
        return archiveOf({{"manifest.json", packagejson::manifestFile(snap.manifest)},
                          {"snapshot.jsonl", rows}});
    };
    // HovedComp's header line declares four columns. Row lines must follow the header of their own
    // table.
    const QByteArray header = packagejson::tableHeaderLine(snap.tables[0]);
    QTest::newRow("snapshot row without its table")
        << snapshotWith(packagejson::tableRowLine("HovedComp", {1, 601, "x", 0}))
        << "snapshot.jsonl line 1: a row of \"HovedComp\" outside its table";
    // A row with fewer values than its header's columns is refused, not padded.
    QTest::newRow("snapshot row too short")
        << snapshotWith(header + packagejson::tableRowLine("HovedComp", {1, 601}))
        << "snapshot.jsonl line 2: 2 values for 4 columns";
    QTest::newRow("snapshot value an array")
        << snapshotWith(header +
                        packagejson::tableRowLine("HovedComp", {1, 601, "x", QJsonArray{}}))
        << "neither text, number, null nor bytes";
    QTest::newRow("snapshot unknown table")
        << snapshotWith(packagejson::tableHeaderLine({"Passwords", {"Hash"}, {}}))
        << "unknown table \"Passwords\"";
    // The lines are well formed, but one row stands against the manifest's count of 2.
    QTest::newRow("snapshot counts disagree")
        << snapshotWith(header + packagejson::tableRowLine("HovedComp", {1, 601, "x", 0}))
        << "\"HovedComp\" 2 rows, counted 1";
    Package range = snap;
    // firstSeq 80 against lastSeq 90 puts a snapshot at two Seqs.
    range.manifest.firstSeq = 80;
    QTest::newRow("snapshot at two Seqs") << written(range) << "a snapshot at Seq 80 and 90";
    Package part = snap;
    part.manifest.part = 4;
    QTest::newRow("part beyond the parts") << written(part) << "part 4 of 3";
}

// Runs once per row of `refused_data`. On failure the message printed is the actual one, to
// compare with the reason.
void TestPackage::refused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Result<Package> read = readPackage(bytes);
    QVERIFY(!read.ok());
    QVERIFY2(read.message().contains(reason), qPrintable(read.message()));
}

void TestPackage::ackRoundTripsAndRefusesNonsense() {
    // A gap reply: the office holds up to Seq 40 and asks for 41, with a reason in words.
    const Ack gap{kAckGap, "id-1", 3, 40, 41, "Seq 41 is missing"};
    const Result<Ack> read = ackFromJson(ackToJson(gap));
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read->status, gap.status);
    QCOMPARE(read->identity, gap.identity);
    QCOMPARE(read->generation, 3);
    QCOMPARE(read->lastSeq, 40);
    QCOMPARE(read->needSeq, 41);
    QCOMPARE(read->reason, gap.reason);

    // Refused in turn: text that is not JSON, an array instead of an object, an unknown status, a
    // Seq given as text, and a negative Seq.
    for (const QByteArray& bad :
         {QByteArray("not json"), QByteArray("[1]"), QByteArray(R"({"status":"maybe"})"),
          QByteArray(R"({"status":"stored","lastSeq":"12"})"),
          QByteArray(R"({"status":"stored","lastSeq":-1})")})
        QVERIFY2(!ackFromJson(bad).ok(), bad.constData());
}

void TestPackage::memberTextAsItStands_data() {
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("text"); // null: no such member

    // The text holds a brace and an escaped quote inside a string, nested arrays and objects,
    // blanks around a colon, and 1.50. Each member must come back exactly as written, without
    // reformatting.
    const QByteArray line = R"({"seq":3,"rowKey":null,"before":{"b":"x}\",{","a":[1,{"c":2}]},)"
                            R"("after" : {"z":1.50,"a":"Å"} })";
    QTest::newRow("object with braces in a text")
        << line << QByteArray("before") << QByteArray(R"({"b":"x}\",{","a":[1,{"c":2}]})");
    QTest::newRow("last member, blanks around")
        << line << QByteArray("after") << QByteArray(R"({"z":1.50,"a":"Å"})");
    QTest::newRow("a number") << line << QByteArray("seq") << QByteArray("3");
    QTest::newRow("null") << line << QByteArray("rowKey") << QByteArray("null");
    // "c" exists only inside a nested value. Only top-level members count, so the result is null.
    QTest::newRow("a key only inside a value") << line << QByteArray("c") << QByteArray();
    QTest::newRow("no such key") << line << QByteArray("op") << QByteArray();
    // "after" first appears as the value of "op". The match must skip it and find the key.
    QTest::newRow("a key named in a text")
        << QByteArray(R"({"op":"after","after":1})") << QByteArray("after") << QByteArray("1");
}

void TestPackage::memberTextAsItStands() {
    QFETCH(QByteArray, object);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, text);
    const QByteArray found = memberText(object, key);
    // A null and an empty QByteArray compare equal, so nullness is checked on its own to tell a
    // missing member from an empty one.
    QCOMPARE(found.isNull(), text.isNull());
    QCOMPARE(found, text);
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
