#pragma once

// Assembles archive bytes field by field from the format's definition, independently of the
// writer, and small file helpers for the archive tests.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

namespace archive_test {

class ArchiveBytes {
public:
    ArchiveBytes& int32(std::int32_t value);
    ArchiveBytes& raw(const QByteArray& bytes);
    ArchiveBytes& text(const QByteArray& bytes); // length, then the bytes
    ArchiveBytes& header(const QByteArray& title, std::int32_t totalSize, std::int32_t fileCount);
    ArchiveBytes& entry(const QByteArray& name, std::int32_t fileDate);
    ArchiveBytes& marker();
    // One zlib stream of the piece at the level, as zlib's one-call compress makes it.
    ArchiveBytes& compressed(const QByteArray& piece, int level = 9);
    ArchiveBytes& stored(const QByteArray& piece);
    // A piece as the writer stores it: compressed when the stream fits in 16384 bytes.
    ArchiveBytes& piece(const QByteArray& piece, int level = 9);
    // A whole data block: marker, the pieces of 16384 bytes compressed or stored as the
    // writer decides at this level, and the closing 0.
    ArchiveBytes& dataBlock(const QByteArray& data, int level = 9);
    ArchiveBytes& volumeSwitch(int volume);
    ArchiveBytes& end() { return int32(0); }

    const QByteArray& bytes() const { return bytes_; }
    void save(const QString& path) const;

private:
    QByteArray bytes_;
};

// An archive holding one file.
QByteArray oneFileArchive(const QByteArray& storedName, const QByteArray& data, std::int32_t date);
// The entries below a folder that match the filters, relative to it, sorted.
QStringList entriesBelow(const QString& folder, QDir::Filters filters);
QByteArray zlibStream(const QByteArray& piece, int level);
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray randomBytes(int size, unsigned seed);
QByteArray textBytes(int size);
// A DOS date-time from its parts.
std::int32_t dosDate(int year, int month, int day, int hour, int minute, int second);
void setFileDate(const QString& path, std::int32_t dosDateTime);
std::int32_t fileDate(const QString& path);
std::string str(const QString& text);

} // namespace archive_test
