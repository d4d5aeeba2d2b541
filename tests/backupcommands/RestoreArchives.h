#pragma once

#include "TestEnvironment.h"

#include <QString>
#include <QStringList>

// Archives for restore tests that the program itself never writes.
namespace restore_test {

// Packs files as the archive component stores them; fails the test when it cannot.
void packFiles(const QStringList& files, const QString& archive);

// The register of `t` packed into `folder` as "Split_1-2-2024_Quorvel.bak" with volumes
// .002, .003... of one 16 KiB piece each (its pages are random bytes that do not compress);
// empty when it cannot be written.
QString splitArchive(TestDatabase& t, const QString& folder);

// The file name of volume `number` of the split archive in `folder`.
QString splitVolume(const QString& folder, int number);

// A second connection that has read the register, as another running copy would, so that
// its -wal stays; closed when it goes.
class OtherReader {
public:
    explicit OtherReader(const QString& database);
    ~OtherReader();
    OtherReader(const OtherReader&) = delete;
    OtherReader& operator=(const OtherReader&) = delete;
    bool reading() const { return m_reading; }

private:
    bool m_reading = false;
};

} // namespace restore_test
