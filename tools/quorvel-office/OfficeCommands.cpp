/*
 * Carries out the office commands, each answering the process exit code: 0 done, 1 a failure, 2
 * wrong input, and 3 from importFiles for a file that cannot be read. Each command opens its own
 * connection with connect, which prints its own error. init and importFiles also need the register
 * layout, and get both from openOffice. serve is the one that keeps running: an HttpServer hands
 * /api/ paths to OfficeService and all other paths to WebSite, and the Qt event loop runs until it
 * ends. verify prints Seq continuity for each generation, then the hash chain's verdict.
 */
#include "OfficeCommands.h"

#include "PasswordPrompt.h"
#include "office/ChainVerify.h"
#include "office/HttpServer.h"
#include "office/JournalCheck.h"
#include "office/OfficeSchema.h"
#include "office/OfficeService.h"
#include "office/OfficeUsers.h"
#include "office/PackageFiles.h"
#include "office/Vessels.h"
#include "office/WebSite.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>
#include <optional>

namespace officecommands {

namespace {

// Answers 1 so a caller can print and exit in one step with return failed(...).
int failed(const QString& message) {
    std::fprintf(stderr, "quorvel-office: %s\n", qPrintable(message));
    return 1;
}

// On failure the message is already printed and null is returned, so callers just return 1.
std::unique_ptr<pg::Connection> connect(const QByteArray& conninfo) {
    Result<std::unique_ptr<pg::Connection>> db = pg::Connection::open(conninfo);
    if (!db) {
        failed(db.message());
        return nullptr;
    }
    return std::move(*db);
}

// The layout of the ship's register and a connection, for the commands that take packages.
struct Office {
    office::RegisterLayout layout;
    std::unique_ptr<pg::Connection> db;
};

// The layout is read first, so a layout failure never opens a connection; either failure is
// printed before nullopt is returned.
std::optional<Office> openOffice(const QByteArray& conninfo) {
    Result<office::RegisterLayout> layout = office::registerLayout();
    if (!layout) {
        failed(layout.message());
        return std::nullopt;
    }
    auto db = connect(conninfo);
    if (!db)
        return std::nullopt;
    return Office{*layout, std::move(db)};
}

// "127.0.0.1:8470", "[::1]:8470".
bool parseListen(const QString& text, QHostAddress* host, quint16* port) {
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // -1 (no colon) and 0 (empty host, as in ":8470") are both refused.
    if (colon <= 0)
        return false;
    QString address = text.left(colon);
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
        address = address.mid(1, address.size() - 2);
    bool ok = false;
    const uint number = text.mid(colon + 1).toUInt(&ok);
    // An empty or non-numeric port fails toUInt. setAddress accepts only a literal address, so a
    // host name is refused.
    if (!ok || number > 65535 || !host->setAddress(address))
        return false;
    *port = quint16(number);
    return true;
}

} // namespace

int init(const QByteArray& conninfo) {
    std::optional<Office> opened = openOffice(conninfo);
    if (!opened)
        return 1;
    if (Status status = office::createSchema(*opened->db, opened->layout); !status)
        return failed(status.message());
    std::printf("The office's schema is ready.\n");
    return 0;
}

int addVessel(const QByteArray& conninfo, const QString& name) {
    auto db = connect(conninfo);
    if (!db)
        return 1;
    Result<QByteArray> token = office::addVessel(*db, name);
    if (!token) {
        std::fprintf(stderr, "quorvel-office: %s\n", qPrintable(token.message()));
        // An empty lastFailure message on the connection means the refusal did not come from the
        // database, which answers 2; a database failure answers 1.
        return db->lastFailure().message.isEmpty() ? 2 : 1;
    }
    // The only time the token is shown: the office keeps its hash alone.
    std::printf("%s\n", token->constData());
    std::fprintf(stderr,
                 "The vessel \"%s\" is added. Give the ship the token above; it is not "
                 "shown again.\n",
                 qPrintable(name.trimmed()));
    return 0;
}

int listVessels(const QByteArray& conninfo) {
    auto db = connect(conninfo);
    if (!db)
        return 1;
    Result<QList<office::VesselState>> vessels = office::listVessels(*db);
    if (!vessels)
        return failed(vessels.message());
    std::printf("name\tidentity\tgeneration\tlastSeq\tlastPackage\n");
    for (const office::VesselState& vessel : *vessels)
        std::printf("%s\t%s\t%d\t%lld\t%s\n", qPrintable(vessel.name), qPrintable(vessel.identity),
                    vessel.generation, static_cast<long long>(vessel.lastSeq),
                    qPrintable(vessel.lastPackageAt));
    return 0;
}

int addUser(const QByteArray& conninfo, const QString& name, const QString& role,
            const QStringList& vessels) {
    // The role is checked before the password prompt, and the password is read before connecting,
    // so bad input never costs a connection.
    const std::optional<office::OfficeRole> parsed = office::roleNamed(role);
    if (!parsed) {
        std::fprintf(stderr, "quorvel-office: --role wants superintendent or viewer.\n");
        return 2;
    }
    QString problem;
    const std::optional<QString> password = readNewPassword(&problem);
    if (!password) {
        std::fprintf(stderr, "quorvel-office: %s\n", qPrintable(problem));
        return 2;
    }
    // From here on, the same lastFailure rule as in addVessel splits exit 2 from exit 1.
    auto db = connect(conninfo);
    if (!db)
        return 1;
    if (Status status = office::addOfficeUser(*db, name, *parsed, *password, vessels); !status) {
        std::fprintf(stderr, "quorvel-office: %s\n", qPrintable(status.message()));
        return db->lastFailure().message.isEmpty() ? 2 : 1;
    }
    std::printf("The user \"%s\" is added.\n", qPrintable(name.trimmed()));
    return 0;
}

int serve(const QByteArray& conninfo, const ServeOptions& options) {
    QHostAddress host;
    quint16 port = 0;
    if (!parseListen(options.listen, &host, &port)) {
        std::fprintf(stderr, "quorvel-office: --listen wants HOST:PORT, not \"%s\".\n",
                     qPrintable(options.listen));
        return 2;
    }
    Result<office::RegisterLayout> layout = office::registerLayout();
    if (!layout)
        return failed(layout.message());
    // Both handlers share the connection string; the lambda holds their shared_ptrs, so they live
    // as long as the server keeps the handler.
    const auto service = std::make_shared<office::OfficeService>(conninfo, *layout);
    office::SiteSettings settings;
    if (!options.dateFormat.isEmpty())
        settings.dateFormat = options.dateFormat;
    // behindTls only marks the site's cookies as secure; the server itself still listens on a
    // plain socket here.
    settings.secureCookies = options.behindTls;
    const auto site = std::make_shared<office::WebSite>(conninfo, settings);
    office::HttpLimits limits;
    limits.workers = options.workers;
    office::HttpServer server(
        [service, site](const office::HttpRequest& request) {
            return request.path.startsWith("/api/") ? service->handle(request)
                                                    : site->handle(request);
        },
        limits);
    if (!server.listen(host, port))
        return failed(
            QStringLiteral("Cannot listen on %1: %2").arg(options.listen, server.errorString()));
    std::printf("Listening on %s:%u\n", qPrintable(server.serverAddress().toString()),
                unsigned(server.serverPort()));
    // Flushed so the listening line reaches a pipe before the event loop takes over.
    std::fflush(stdout);
    // The command's exit code is whatever the event loop returns when it ends.
    return QCoreApplication::exec();
}

// Every file is tried even after one fails. The result is the highest code seen, so one unreadable
// file (3) and one unwritten acknowledgement (1) exit 3.
int importFiles(const QByteArray& conninfo, const QStringList& files, const QString& vessel) {
    std::optional<Office> opened = openOffice(conninfo);
    if (!opened)
        return 1;
    int code = 0;
    for (const QString& file : files) {
        const office::FileAnswer taken =
            office::importPackageFile(*opened->db, opened->layout, file, vessel);
        if (!taken.found) {
            std::fprintf(stderr, "quorvel-office: \"%s\" cannot be read.\n", qPrintable(file));
            code = std::max(code, 3);
            continue;
        }
        const quorvel::sync::Ack& ack = taken.answer.ack;
        // The acknowledgement's status is printed whether or not it could be written.
        std::printf("%s: %s%s%s\n", qPrintable(file), qPrintable(ack.status),
                    ack.reason.isEmpty() ? "" : ": ", qPrintable(ack.reason));
        if (!taken.written) {
            std::fprintf(stderr, "quorvel-office: no acknowledgement written for \"%s\".\n",
                         qPrintable(file));
            code = std::max(code, 1);
        }
    }
    return code;
}

int verify(const QByteArray& conninfo, const QString& name) {
    auto db = connect(conninfo);
    if (!db)
        return 1;
    Result<std::optional<office::VesselState>> vessel = office::vesselByName(*db, name);
    if (!vessel)
        return failed(vessel.message());
    // The lookup worked but found no vessel, which is wrong input and exits 2.
    if (!vessel->has_value()) {
        std::fprintf(stderr, "quorvel-office: the office has no vessel named \"%s\".\n",
                     qPrintable(name));
        return 2;
    }
    Result<QList<office::GenerationCheck>> checks = office::checkJournal(*db, (*vessel)->id);
    if (!checks)
        return failed(checks.message());
    bool whole = true;
    for (const office::GenerationCheck& check : *checks) {
        std::printf("%s generation %d: %lld journal rows, Seq %lld to %lld",
                    qPrintable(check.identity), check.generation,
                    static_cast<long long>(check.rows), static_cast<long long>(check.firstSeq),
                    static_cast<long long>(check.lastSeq));
        // Each gap is printed as a Seq range; only a generation without gaps is called continuous,
        // and any gap makes whole false.
        for (const auto& [first, last] : check.missing)
            std::printf("; missing Seq %lld to %lld", static_cast<long long>(first),
                        static_cast<long long>(last));
        std::printf("%s\n", check.missing.isEmpty() ? ", continuous" : "");
        whole = whole && check.missing.isEmpty();
    }
    // The chain check is separate from the continuity check above and runs even when rows are
    // missing.
    Result<office::ChainState> chain = office::verifyVesselChain(*db, (*vessel)->id);
    if (!chain)
        return failed(chain.message());
    // When gaps exist, a Broken state is stored, keeping checkedSeq. The printed verdict still
    // comes from chain: a Verified chain with one gap prints "intact" yet exits 1 through whole.
    if (!whole && chain->verdict != office::ChainVerdict::Broken) {
        // Rows missing ashore: the record cannot be shown whole, so the fleet page must not
        // say that it verified.
        const office::ChainState holed{office::ChainVerdict::Broken, chain->checkedSeq, {},
                                       QStringLiteral("Journal rows are missing ashore.")};
        if (Status kept = office::recordChainState(*db, (*vessel)->id, holed); !kept)
            return failed(kept.message());
    }
    // A broken chain exits 1 right away; Verified and Unchecked leave the code to the continuity
    // result.
    switch (chain->verdict) {
    case office::ChainVerdict::Broken:
        std::printf("The chain is broken: %s\n", qPrintable(chain->detail));
        return 1;
    case office::ChainVerdict::Verified:
        std::printf("The chain is intact: %s\n", qPrintable(chain->detail));
        break;
    case office::ChainVerdict::Unchecked:
        std::printf("The chain is not yet hashed: Seq continuity checked.\n");
        break;
    }
    return whole ? 0 : 1;
}

} // namespace officecommands
