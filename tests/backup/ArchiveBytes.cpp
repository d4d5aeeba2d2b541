/*
 * Builds archive images for the tests one field at a time and provides file, date and random-data
 * helpers. Values are written as little-endian 32-bit integers, length-prefixed texts and zlib
 * pieces. Each builder method appends to one growing byte array and returns the builder, so calls
 * chain in archive order: a header, then an entry and a data block for each file, then end. The
 * free functions wrap Qt file I/O, zlib's one-call compression and the component's DOS date
 * functions. They stop the test run with qFatal when a write, a compression or a date change
 * fails.
 */
#include "ArchiveBytes.h"

#include "DosDateTime.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>
#include <random>
#include <zlib.h>

namespace archive_test {

// Writes four bytes, low byte first, whatever the host byte order: 0x01020304 appends 04 03 02 01.
// Negative values go out as their two's-complement bits, so -1 appends four 0xff bytes.
ArchiveBytes& ArchiveBytes::int32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.append(char(u >> shift & 0xff));
    return *this;
}

ArchiveBytes& ArchiveBytes::raw(const QByteArray& bytes) {
    bytes_.append(bytes);
    return *this;
}

// The prefix is the byte count. Empty bytes give just four zero bytes, which readers of this
// format see as a length of 0.
ArchiveBytes& ArchiveBytes::text(const QByteArray& bytes) {
    return int32(std::int32_t(bytes.size())).raw(bytes);
}

ArchiveBytes& ArchiveBytes::header(const QByteArray& title, std::int32_t totalSize,
                                   std::int32_t fileCount) {
    return text(title).int32(totalSize).int32(fileCount);
}

ArchiveBytes& ArchiveBytes::entry(const QByteArray& name, std::int32_t fileDate) {
    return text(name).int32(fileDate);
}

ArchiveBytes& ArchiveBytes::marker() {
    return raw(QByteArray("EC2\0", 4));
}

// Always writes the stream, even one longer than 16384 bytes, so tests can build chunks the writer
// itself would never produce.
ArchiveBytes& ArchiveBytes::compressed(const QByteArray& piece, int level) {
    return text(zlibStream(piece, level));
}

// A negated length marks raw bytes: 10 bytes give -10 and then the bytes. An empty piece yields a
// plain 0, the same value that closes a block.
ArchiveBytes& ArchiveBytes::stored(const QByteArray& piece) {
    return int32(-std::int32_t(piece.size())).raw(piece);
}

// Keeps the compressed stream when it is at most 16384 bytes long. Otherwise it stores the
// original bytes raw, which is what incompressible input can end up as.
ArchiveBytes& ArchiveBytes::piece(const QByteArray& piece, int level) {
    const QByteArray stream = zlibStream(piece, level);
    return stream.size() <= 16384 ? text(stream) : stored(piece);
}

// Cuts the data into 16384-byte slices: 40000 bytes give pieces of 16384, 16384 and 7232. Empty
// data writes only the marker and the closing 0.
ArchiveBytes& ArchiveBytes::dataBlock(const QByteArray& data, int level) {
    marker();
    for (qsizetype at = 0; at < data.size(); at += 16384)
        piece(data.mid(at, 16384), level);
    return int32(0);
}

ArchiveBytes& ArchiveBytes::volumeSwitch(int volume) {
    // Pads the volume number to three digits, so 2 gives "NEXT:DISK002". rightJustified does not
    // truncate by default, so a number of four or more digits stays longer.
    return text(QByteArray("NEXT:DISK") + QByteArray::number(volume).rightJustified(3, '0'));
}

void ArchiveBytes::save(const QString& path) const {
    writeFile(path, bytes_);
}

// The header's total is the data size and its file count is 1. end() adds the archive's closing 0
// after the block's own closing 0.
QByteArray oneFileArchive(const QByteArray& storedName, const QByteArray& data, std::int32_t date) {
    return ArchiveBytes()
        .header("", std::int32_t(data.size()), 1)
        .entry(storedName, date)
        .dataBlock(data)
        .end()
        .bytes();
}

QStringList entriesBelow(const QString& folder, QDir::Filters filters) {
    QStringList entries;
    // Subdirectories walks the whole tree. NoDotAndDotDot is always added so "." and ".." never
    // appear.
    QDirIterator it(folder, filters | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // Sorting makes comparisons independent of the order in which the file system lists entries.
    entries.sort();
    return entries;
}

QByteArray zlibStream(const QByteArray& piece, int level) {
    // compressBound is zlib's worst-case output size. compress2 writes the real length back into
    // length, and the buffer is shrunk to that.
    uLongf length = compressBound(uLong(piece.size()));
    QByteArray out(qsizetype(length), '\0');
    const int result =
        compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(piece.constData()), uLong(piece.size()), level);
    if (result != Z_OK)
        qFatal("compress2 failed");
    out.resize(qsizetype(length));
    return out;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file yields an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write counts as a failure as well as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray randomBytes(int size, unsigned seed) {
    // A fixed seed gives the same bytes on every run. Each byte is the low 8 bits of one 32-bit
    // draw.
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

QByteArray textBytes(int size) {
    QByteArray text;
    // Repeats numbered lines until the size is reached, then cuts the last line short. The result
    // compresses well, unlike randomBytes.
    for (int line = 0; text.size() < size; ++line)
        text += "job " + QByteArray::number(line) + " of component 601.2 signed out\n";
    text.resize(size);
    return text;
}

std::int32_t dosDate(int year, int month, int day, int hour, int minute, int second) {
    // The date half holds years since 1980 from bit 9, the month in bits 5-8 and the day in bits
    // 0-4. For 2022-06-15 it is 42<<9 | 6<<5 | 15 = 21711. The time half is hour<<11 | minute<<5 |
    // second/2, so 12:00:00 gives 24576 and odd seconds round down.
    const std::uint32_t date =
        std::uint32_t(year - 1980) << 9 | std::uint32_t(month) << 5 | std::uint32_t(day);
    const std::uint32_t time =
        std::uint32_t(hour) << 11 | std::uint32_t(minute) << 5 | std::uint32_t(second / 2);
    // The date goes in the high 16 bits. A year of 2044 or later sets bit 31, so the int32 result
    // turns negative.
    return std::int32_t(date << 16 | time);
}

void setFileDate(const QString& path, std::int32_t dosDateTime) {
    if (!quorvel::backup::setFileDosDateTime(path.toStdString(), dosDateTime))
        qFatal("cannot set the date of %s", qPrintable(path));
}

std::int32_t fileDate(const QString& path) {
    // -1 stands for a date that could not be read.
    return quorvel::backup::fileDosDateTime(path.toStdString()).value_or(-1);
}

std::string str(const QString& text) {
    return text.toStdString();
}

} // namespace archive_test
