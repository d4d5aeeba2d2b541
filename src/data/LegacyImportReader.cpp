#include "data/LegacyImportReader.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <mdbtools.h>

namespace {

// The row-offset field of a data page carries flags in its top bits.
constexpr int kRowOffsetMask = 0x1fff;
// A memo's length field carries flags in its top two bits.
constexpr quint32 kMemoLengthMask = 0x3fffffff;
// libmdb converts text into a fresh buffer of the bind size and silently cuts what does
// not fit. Each value gets a bind size that fits its worst case, two bytes of UTF-8 for
// each stored byte: long memos are never cut, and short texts do not pay for large
// buffers.
size_t bindSizeFor(quint32 storedBytes) {
    return size_t(storedBytes) * 2 + 1;
}
// A bound on the pages of one memo's chain, so that a damaged chain cannot loop.
constexpr int kMaxMemoPages = 1 << 20;

struct TableDefDeleter {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TableDefPtr = std::unique_ptr<MdbTableDef, TableDefDeleter>;

LegacyType typeOf(const MdbColumn& column) {
    switch (column.col_type) {
    case MDB_BOOL:
        return LegacyType::Boolean;
    case MDB_BYTE:
        return LegacyType::Byte;
    case MDB_INT:
        return LegacyType::Integer;
    case MDB_LONGINT:
        return LegacyType::LongInteger;
    case MDB_FLOAT:
        return LegacyType::Single;
    case MDB_DOUBLE:
        return LegacyType::Double;
    case MDB_MONEY:
        return LegacyType::Currency;
    case MDB_NUMERIC:
        return LegacyType::Decimal;
    case MDB_DATETIME:
        return LegacyType::DateTime;
    case MDB_TEXT:
        return LegacyType::Text;
    case MDB_MEMO:
        return LegacyType::Memo;
    case MDB_REPID:
        return LegacyType::ReplicationId;
    case MDB_BINARY:
        return LegacyType::Binary;
    default:
        return LegacyType::Unsupported;
    }
}

// Jet keeps a date as days since 1899-12-30, the time of day as the fraction. Before
// that day the whole part counts backwards while the fraction still counts forwards.
QByteArray dateText(double stored) {
    const double wholeDays = std::trunc(stored);
    qint64 seconds = std::llround(std::fabs(stored - wholeDays) * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(wholeDays));
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds -= 86400;
    }
    // Formatted by hand: a large register holds hundreds of thousands of dates.
    char text[64];
    const int length =
        seconds == 0 ? std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(),
                                     date.day())
                     : std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d",
                                     date.year(), date.month(), date.day(), int(seconds / 3600),
                                     int(seconds / 60 % 60), int(seconds % 60));
    return QByteArray(text, qBound(0, length, int(sizeof text) - 1));
}

// libmdb hands back text in a g_malloc'd UTF-8 buffer.
QByteArray takeText(char* text) {
    QByteArray value(text);
    g_free(text);
    return value;
}

} // namespace

struct LegacyMdbReader::Handle {
    MdbHandle* mdb = nullptr;
    // Set when a memo's text pages cannot be read: libmdb then hands back an empty text.
    mutable bool memoLost = false;
    ~Handle() {
        if (mdb)
            mdb_close(mdb);
    }

    MdbCatalogEntry* entry(const QString& name) const {
        const QByteArray wanted = name.toUtf8();
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && wanted == entry->object_name)
                return entry;
        }
        return nullptr;
    }

    QVariant value(const MdbColumn& column, const MdbField& field) const {
        // A yes/no value lives in the row's null mask: "present" means yes.
        if (column.col_type == MDB_BOOL)
            return field.is_null ? 0 : 1;
        // The null mask tells NULL from an empty text, which the bound values of
        // libmdb do not: NULL stays NULL, '' stays ''.
        if (field.is_null)
            return {};
        void* page = mdb->pg_buf;
        const int start = field.start;
        switch (column.col_type) {
        case MDB_BYTE:
            return int(mdb_get_byte(page, start));
        case MDB_INT:
            return int(qint16(mdb_get_int16(page, start)));
        case MDB_LONGINT:
            return int(qint32(mdb_get_int32(page, start)));
        case MDB_FLOAT:
            return double(mdb_get_single(page, start));
        case MDB_DOUBLE:
            return mdb_get_double(page, start);
        case MDB_DATETIME:
            return dateText(mdb_get_double(page, start));
        case MDB_MONEY:
            return takeText(mdb_money_to_string(mdb, start));
        case MDB_NUMERIC:
            return takeText(mdb_numeric_to_string(mdb, start, column.col_scale, column.col_prec));
        case MDB_BINARY:
            return QByteArray(reinterpret_cast<const char*>(mdb->pg_buf) + start, field.siz);
        case MDB_MEMO: {
            const quint32 header = quint32(mdb_get_int32(page, start));
            const quint32 stored = header & kMemoLengthMask;
            QByteArray memo = text(column, start, field.siz, stored);
            if (stored > 0 && (memo.isEmpty() || !memoChainComplete(header, start)))
                memoLost = true;
            return memo;
        }
        case MDB_REPID:
            return text(column, start, field.siz, 64);
        default:
            return text(column, start, field.siz, quint32(field.siz));
        }
    }

    // A memo longer than a page is a chain of pages. libmdb stops at a broken link and
    // hands back what it got, so the chain is walked again and its pieces measured.
    bool memoChainComplete(quint32 header, int start) const {
        if ((header & ~kMemoLengthMask) != 0) // kept in the row, or on one page
            return true;
        const quint32 stored = header & kMemoLengthMask;
        quint64 collected = 0;
        int pageRow = int(mdb_get_int32(mdb->pg_buf, start + 4));
        for (int hops = 0; pageRow != 0 && collected < stored && hops < kMaxMemoPages; ++hops) {
            void* buffer = nullptr;
            int rowStart = 0;
            size_t length = 0;
            if (mdb_find_pg_row(mdb, pageRow, &buffer, &rowStart, &length) != 0 || length < 4)
                return false;
            collected += length - 4; // each piece starts with the link to the next
            if (collected > stored)  // the pieces add up to the stored length exactly
                return false;
            pageRow = int(mdb_get_int32(buffer, rowStart));
        }
        return collected == stored;
    }

    QByteArray text(const MdbColumn& column, int start, int size, quint32 storedBytes) const {
        if (size == 0)
            return QByteArray("");
        mdb_set_bind_size(mdb, bindSizeFor(storedBytes));
        return takeText(mdb_col_to_string(mdb, mdb->pg_buf, start, column.col_type, size));
    }
};

LegacyMdbReader::LegacyMdbReader() = default;
LegacyMdbReader::~LegacyMdbReader() = default;

Status LegacyMdbReader::open(const QString& path) {
    m_path = path;
    d.reset();
    if (!QFileInfo::exists(path))
        return Status::failure(QStringLiteral("\"%1\" does not exist.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(
            QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString()));
    // Every Jet and ACE file starts with this signature; libmdb itself does not check it.
    const QByteArray header = file.read(0x18);
    const bool signature =
        header.size() == 0x18 && header.startsWith(QByteArray("\0\1\0\0", 4)) &&
        (header.mid(4, 15) == "Standard Jet DB" || header.mid(4, 15) == "Standard ACE DB");
    if (!signature)
        return Status::failure(QStringLiteral("\"%1\" is not an Access database.").arg(path));
    const int version = header.at(0x14);
    const qint64 pageSize = version == MDB_VER_JET3 ? 2048 : 4096;
    if (file.size() % pageSize != 0)
        return Status::failure(
            QStringLiteral("\"%1\" is damaged: the file ends in the middle of a page.").arg(path));
    file.close();

    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb)
        return Status::failure(QStringLiteral("\"%1\" cannot be opened.").arg(path));
    if (!mdb_read_catalog(handle->mdb, MDB_TABLE))
        return Status::failure(
            QStringLiteral("\"%1\" is damaged: its list of tables cannot be read.").arg(path));
    d = std::move(handle);
    return Status::success();
}

QStringList LegacyMdbReader::tableNames() const {
    QStringList names;
    if (!d)
        return names;
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

Status LegacyMdbReader::describe(const QString& name, LegacyTable* out) const {
    MdbCatalogEntry* entry = d ? d->entry(name) : nullptr;
    if (!entry)
        return Status::failure(QStringLiteral("\"%1\" has no table %2.").arg(m_path, name));
    const Status damaged = Status::failure(
        QStringLiteral("\"%1\" is damaged: table %2 cannot be read.").arg(m_path, name));
    MdbHandle* mdb = d->mdb;
    // The last AutoNumber handed out sits in the table's definition page, just after
    // the row count.
    if (!mdb_read_pg(mdb, entry->table_pg))
        return damaged;
    const qint64 lastAutoNumber = mdb_get_int32(mdb->pg_buf, mdb->fmt->tab_num_rows_offset + 4);

    TableDefPtr table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        return damaged;

    out->name = name;
    out->rowCount = table->num_rows;
    out->lastAutoNumber = lastAutoNumber;
    out->columns.clear();
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        out->columns.append(
            {QString::fromUtf8(column->name), typeOf(*column), column->is_long_auto != 0});
    }
    return Status::success();
}

Status LegacyMdbReader::readRows(const LegacyTable& description, const RowSink& row) const {
    MdbCatalogEntry* entry = d ? d->entry(description.name) : nullptr;
    TableDefPtr table(entry ? mdb_read_table(entry) : nullptr);
    if (!table || !mdb_read_columns(table.get()))
        return Status::failure(QStringLiteral("\"%1\" is damaged: table %2 cannot be read.")
                                   .arg(m_path, description.name));
    MdbHandle* mdb = d->mdb;
    const unsigned columns = table->num_cols;
    std::vector<MdbField> fields(columns);
    QVariantList values(columns);
    qint64 read = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        // The fetch leaves the row's page loaded; crack the row again for its null mask
        // and the place of every value.
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(table.get(), start & kRowOffsetMask, size, fields.data()) < 0)
            break;
        // Fields come in the row's storage order; colnum places each in its column.
        for (const MdbField& field : fields) {
            const auto* column =
                static_cast<MdbColumn*>(g_ptr_array_index(table->columns, field.colnum));
            values[field.colnum] = d->value(*column, field);
        }
        if (d->memoLost)
            return Status::failure(
                QStringLiteral("\"%1\" is damaged: a memo in row %2 of table %3 cannot be read.")
                    .arg(m_path)
                    .arg(read + 1)
                    .arg(description.name));
        ++read;
        if (Status status = row(values); !status)
            return status;
    }
    if (read < description.rowCount)
        return Status::failure(
            QStringLiteral("\"%1\" is damaged: table %2 holds %3 row(s), but only %4 can be read.")
                .arg(m_path, description.name)
                .arg(description.rowCount)
                .arg(read));
    return Status::success();
}
