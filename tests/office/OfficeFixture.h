#pragma once

#include "PostgresCluster.h"
#include "office/Pg.h"
#include "office/RegisterLayout.h"

#include <memory>

// A throwaway cluster with the office's schema, for tests that take packages.
class OfficeFixture {
public:
    // Empty when ready; else why not (the test skips with it). `durable`: see PostgresCluster.
    QString start(bool durable = false);

    PostgresCluster& cluster() { return *m_cluster; }
    pg::Connection& db() { return *m_db; }
    const office::RegisterLayout& layout() const { return m_layout; }
    std::unique_ptr<pg::Connection> connect() const;
    // A new connection of the fixture's own, after the cluster was stopped and started.
    bool reconnect();

    // A new vessel's id; its token in `token` when wanted.
    int addVessel(const QString& name, QByteArray* token = nullptr);

    // What the office holds of a vessel, as one text to compare before and after:
    // its state, its jobs (key and order text) and the count of its journal rows.
    QString heldOf(int vesselId);
    qint64 scalar(const QByteArray& sql, const pg::Params& params = {});

private:
    std::unique_ptr<PostgresCluster> m_cluster;
    std::unique_ptr<pg::Connection> m_db;
    office::RegisterLayout m_layout;
};
