/*
 * A fixed table of the journaled tables lets the change log find any table by name in any letter
 * case. For each table it gives what a crew calls its rows and which columns key, name and place
 * those rows. Tables are also grouped by kind of record, which is how the window's kind filter
 * becomes a list of tables. columnWords maps column names, lowercased, to the crew's words.
 */
#include "changelog/RecordTables.h"

#include <QHash>
#include <array>

namespace changelog {

namespace {

// The array length in the template must equal the number of entries. The entries' order is also
// the order tablesOf returns its tables in.
constexpr std::array<RecordTable, 14> kTables = {{
    {"HovedComp", "Main component", "CompNr", "Navnet", "CompNr", RecordKind::Components},
    {"UnderComp", "Component", "UnderKompNr", "Teksten", "UnderKompNr", RecordKind::Components},
    {"Spesifikasjoner", "Specification", "UnderKompNr", nullptr, "UnderKompNr",
     RecordKind::Specifications},
    {"Jobber", "Job", "ID", "Jobbordre", "UNDERCOMPN", RecordKind::Jobs},
    {"Historikk", "History entry", "ID", nullptr, "UNDERCOMPN", RecordKind::History},
    {"ResDeler", "Spare part", "ID", "Navn", "UnderCompN", RecordKind::SpareParts},
    {"LagerPlasser", "Storage place", "ID", "LagerHvor", nullptr, RecordKind::SpareParts},
    {"Leverandoer", "Supplier", "ID", "NAVN", nullptr, RecordKind::Suppliers},
    {"Gangtimer", "Counter", "Id", nullptr, "CompNr", RecordKind::Counters},
    {"GangtimerLogg", "Reading", "rowid", nullptr, "CompNr", RecordKind::Counters},
    {"Utsettelser", "Postponement", "ID", "Grunn", nullptr, RecordKind::Jobs},
    {"HistorikkSignatur", "Signature", "ID", "Hvem", nullptr, RecordKind::History},
    {"HistorikkRettelse", "Correction", "ID", nullptr, nullptr, RecordKind::History},
    {"Meta", "Register setting", "rowid", nullptr, nullptr, RecordKind::Register},
}};

} // namespace

// The scan is linear and ignores case, so "jobber" finds the Jobber entry. The pointer returned
// points into a static array and stays valid for the life of the program.
const RecordTable* recordTable(const QString& table) {
    for (const RecordTable& entry : kTables) {
        if (table.compare(QLatin1String(entry.table), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QStringList tablesOf(RecordKind kind) {
    QStringList tables;
    for (const RecordTable& entry : kTables) {
        // Meta is tagged Register, but Register stands for the whole register, not a set of
        // tables, so that kind yields no tables. Any and Users match no entry at all. Jobs, for
        // example, gives Jobber and then Utsettelser, in array order.
        if (entry.kind == kind && kind != RecordKind::Register)
            tables << QLatin1String(entry.table);
    }
    return tables;
}

QString columnWords(const QString& column) {
    static const QHash<QString, QString> words = {
        {"forfdato", "due date"},
        {"jobbordre", "name"},
        {"jobbdescr", "description"},
        {"jobbtype", "job type"},
        {"department", "department"},
        {"intrvdato", "interval"},
        {"aarmnd", "interval unit"},
        {"gangtforfall", "due at hours"},
        {"intrvgangtimer", "interval in hours"},
        {"gtimer", "hours"},
        {"myndighet", "authority"},
        {"sutstdato", "issued"},
        {"isdatejob", "by date"},
        {"undercompn", "component"},
        {"compnr", "main component"},
        {"hlistgtid", "counter"},
        {"navnet", "name"},
        {"teksten", "name"},
        {"navn", "name"},
        {"parentnodenr", "parent"},
        {"underkompnr", "number"},
        {"serienr", "serial number"},
        {"fabrikat", "make"},
        {"kriftiskfsikkerhet", "critical"},
        {"kfsikkerhet", "critical"},
        {"divinfo", "other information"},
        {"otherinf", "other information"},
        {"type", "type"},
        {"leverandoer", "supplier"},
        {"adresse", "address"},
        {"telefon", "telephone"},
        {"fax", "fax"},
        {"e_post", "email"},
        {"postnr", "postcode"},
        {"kommune", "municipality"},
        {"lagerhvor", "place"},
        {"idag", "reading"},
        {"sistendret", "last changed"},
        {"infohbleg", "what was done"},
        {"hvemgj", "done by"},
        {"datoufrt", "date done"},
        {"gtutfoert", "hours when done"},
        {"jobbid", "job"},
        {"dato", "day"},
        {"registrert", "entered"},
        {"feil", "typed by mistake"},
    };
    // The lookup is lowercased, so "ForfDato" gives "due date". An unknown column comes back
    // exactly as it was passed, case included: "Foo" stays "Foo". Several columns share a word;
    // Navnet, Teksten and Navn all read "name".
    return words.value(column.toLower(), column);
}

} // namespace changelog
