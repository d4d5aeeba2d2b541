#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The commands of quorvel-office, each answering the tool's exit code: 0 done, 1 failed,
// 2 usage or bad input, 3 nothing to do or a missing file.
namespace officecommands {

int init(const QByteArray& conninfo);
int addVessel(const QByteArray& conninfo, const QString& name);
int listVessels(const QByteArray& conninfo);
int addUser(const QByteArray& conninfo, const QString& name, const QString& role,
            const QStringList& vessels);
struct ServeOptions {
    QString listen;
    int workers = 16;
    QString dateFormat; // of the fleet pages
    bool behindTls = false;
};
int serve(const QByteArray& conninfo, const ServeOptions& options);
int importFiles(const QByteArray& conninfo, const QStringList& files, const QString& vessel);
int verify(const QByteArray& conninfo, const QString& vessel);

} // namespace officecommands
