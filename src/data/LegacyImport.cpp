#include "data/LegacyImport.h"

#include "data/LegacyImportReader.h"
#include "data/LegacyImportWriter.h"
#include "data/RunScratch.h"
#include "data/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>

namespace {

// Progress is reported this often while rows are copied.
constexpr qint64 kProgressStep = 2000;

class ProgressCounter {
public:
    ProgressCounter(const Progress& progress, qint64 total)
        : m_progress(progress), m_total(total) {}

    void step(const QString& table) {
        if (++m_done % kProgressStep == 0)
            report(table);
    }
    void report(const QString& table) const {
        if (m_progress)
            m_progress(m_done, m_total, table); // the import goes on: it cannot stop halfway
    }

private:
    const Progress& m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

// The two files of one import, for messages that name them.
struct ImportFiles {
    QString mdb;
    QString target;

    Status cannotWrite(const QString& reason) const {
        return Status::failure(QStringLiteral("\"%1\" cannot be imported: \"%2\" cannot be "
                                              "written: %3")
                                   .arg(mdb, target, reason));
    }
    Status written(const Status& status) const {
        return status ? status : cannotWrite(status.message());
    }
};

// The .mdb's own spelling of each table the program needs; Jet matches names without
// regard to case.
Status findTables(const LegacyMdbReader& reader, const QString& mdbPath, QStringList* found) {
    const QStringList present = reader.tableNames();
    QStringList missing;
    for (const QString& wanted : schema::tableNames()) {
        const auto match = std::find_if(present.begin(), present.end(), [&](const QString& name) {
            return name.compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (match == present.end())
            missing << wanted;
        else
            *found << *match;
    }
    if (!missing.isEmpty())
        return Status::failure(QStringLiteral("\"%1\" lacks the table(s) %2.")
                                   .arg(mdbPath, missing.join(QStringLiteral(", "))));
    return Status::success();
}

// Only the types of our ten tables and plain extra columns come over; an OLE object or
// attachment column is refused rather than dropped without a word.
Status checkColumnTypes(const LegacyTable& table, const QString& mdbPath) {
    for (const LegacyColumn& column : table.columns) {
        if (column.type == LegacyType::Unsupported)
            return Status::failure(
                QStringLiteral("\"%1\": column %2 of table %3 holds a kind of data that cannot "
                               "be imported (OLE object or attachment).")
                    .arg(mdbPath, column.name, table.name));
    }
    return Status::success();
}

// Every AutoNumber column becomes the table's key, so its values must tell the rows apart;
// Jet lets an AutoNumber without a key hold a value twice.
class AutoNumberCheck {
public:
    AutoNumberCheck(const LegacyTable& table, const QString& mdbPath)
        : m_table(table), m_mdbPath(mdbPath) {
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            if (table.columns.at(i).autoNumber)
                m_column = i;
        }
    }

    Status check(const QVariantList& values) {
        if (m_column < 0 || values.at(m_column).isNull())
            return Status::success();
        const qint64 id = values.at(m_column).toLongLong();
        if (m_seen.contains(id))
            return Status::failure(
                QStringLiteral("\"%1\" cannot be imported: the AutoNumber column %2 of table %3 "
                               "holds the value %4 in more than one row, so it cannot number "
                               "the rows.")
                    .arg(m_mdbPath, m_table.columns.at(m_column).name, m_table.name)
                    .arg(id));
        m_seen.insert(id);
        return Status::success();
    }

private:
    const LegacyTable& m_table;
    const QString& m_mdbPath;
    qsizetype m_column = -1;
    QSet<qint64> m_seen;
};

Status copyRows(LegacyImportWriter& writer, const LegacyMdbReader& reader, const LegacyTable& table,
                const ImportFiles& files, ProgressCounter& progress, qint64* copied) {
    if (Status status = files.written(writer.startTable(table)); !status)
        return status;
    *copied = 0;
    AutoNumberCheck autoNumber(table, files.mdb);
    return reader.readRows(table, [&](const QVariantList& values) {
        if (Status status = autoNumber.check(values); !status)
            return status;
        if (Status status = writer.insert(values); !status)
            return files.cannotWrite(QStringLiteral("row %1 of table %2: %3")
                                         .arg(*copied + 1)
                                         .arg(table.name, status.message()));
        ++*copied;
        progress.step(table.name);
        return Status::success();
    });
}

// Copies every row into the scratch file and indexes it, in one transaction.
Status copyDatabase(const QString& scratchPath, const LegacyMdbReader& reader,
                    const QList<LegacyTable>& tables, const ImportFiles& files,
                    const Progress& progress, LegacyImportSummary* summary) {
    qint64 total = 0;
    for (const LegacyTable& table : tables)
        total += table.rowCount;
    ProgressCounter counter(progress, total);
    counter.report(QString());

    LegacyImportWriter writer;
    if (Status status = files.written(writer.begin(scratchPath)); !status)
        return status;
    for (const LegacyTable& table : tables) {
        qint64 copied = 0;
        if (Status status = copyRows(writer, reader, table, files, counter, &copied); !status)
            return status;
        if (Status status = files.written(writer.createIndexes(table)); !status)
            return status;
        if (Status status = files.written(writer.keepAutoNumberCounter(table)); !status)
            return status;
        summary->tables.append({table.name, copied});
        counter.report(table.name);
    }
    return files.written(writer.commit());
}

// The finishing work opens the file as a database: journal files it leaves would not go
// with the file to its new name, so they fail the import and go with the file.
Status finishImport(const QString& scratchPath, const LegacyImportFinish& finish) {
    Status status = finish(scratchPath);
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const QString journal = scratchPath + QLatin1String(side);
        if (QFileInfo::exists(journal) && status)
            status = Status::failure(
                QStringLiteral("\"%1\" is still in use after the import.").arg(journal));
        QFile::remove(journal);
    }
    return status;
}

} // namespace

qint64 LegacyImportSummary::rows(const QString& table) const {
    for (const TableRows& entry : tables) {
        if (entry.table.compare(table, Qt::CaseInsensitive) == 0)
            return entry.rows;
    }
    return 0;
}

qint64 LegacyImportSummary::totalRows() const {
    qint64 total = 0;
    for (const TableRows& entry : tables)
        total += entry.rows;
    return total;
}

Status importLegacyDatabase(const QString& mdbPath, const QString& targetDbPath,
                            LegacyImportSummary* summary, const Progress& progress,
                            const LegacyImportFinish& finish) {
    if (QFileInfo::exists(targetDbPath))
        return Status::failure(
            QStringLiteral("\"%1\" already exists; it is not overwritten.").arg(targetDbPath));
    LegacyMdbReader reader;
    if (Status status = reader.open(mdbPath); !status)
        return status;
    QStringList names;
    if (Status status = findTables(reader, mdbPath, &names); !status)
        return status;
    QList<LegacyTable> tables;
    for (const QString& name : names) {
        LegacyTable table;
        if (Status status = reader.describe(name, &table); !status)
            return status;
        if (Status status = checkColumnTypes(table, mdbPath); !status)
            return status;
        tables.append(table);
    }

    const ImportFiles files{mdbPath, targetDbPath};
    const QFileInfo target(targetDbPath);
    QTemporaryFile scratch(
        target.dir().filePath(runscratch::pattern(target.fileName() + u'.', ".part")));
    if (!scratch.open())
        return files.cannotWrite(scratch.errorString());
    // Readable like any database file the program creates, not private to the owner.
    scratch.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    scratch.close();

    LegacyImportSummary copied;
    Status status = copyDatabase(scratch.fileName(), reader, tables, files, progress, &copied);
    if (status && finish)
        status = finishImport(scratch.fileName(), finish);
    if (status && !scratch.rename(targetDbPath))
        status = files.cannotWrite(scratch.errorString());
    if (!status)
        return status;
    // A closed temporary file renames as a plain file and would still remove itself,
    // now under the new name.
    scratch.setAutoRemove(false);
    if (summary)
        *summary = copied;
    return Status::success();
}
