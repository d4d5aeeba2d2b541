#pragma once

#include <QByteArray>

namespace quorvel::sync {

// How large a file becomes in an archive, known while it is put together: every full piece
// of 16384 bytes is compressed as the archive writer will compress it, and the piece still
// open is counted as if stored, so the bound is never below the real size and never more
// than one piece above it. Copies are cheap (a trial append that may be dropped).
class PackedSize {
public:
    void append(const QByteArray& bytes);
    // The most the file's data block can take, marker and closing length included.
    qint64 bound() const;

private:
    QByteArray m_open;   // the piece not yet full
    qint64 m_packed = 0; // the full pieces' chunks, with their lengths
};

} // namespace quorvel::sync
