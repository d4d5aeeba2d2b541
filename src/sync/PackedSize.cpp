/*
 * Estimates how large a package will be once compressed, as its bytes arrive, without keeping the
 * compressed output. append fills an open buffer of kChunkSize bytes. Each time the buffer is
 * full, it deflates it at level 9 and adds the result plus a length field to the running total.
 * bound() adds the still-open bytes uncompressed, plus the marker and length fields.
 */
#include "sync/PackedSize.h"

#include "backup/ArchiveFormat.h"
#include "backup/ChunkCodec.h"

#include <cstdlib>
#include <vector>

namespace quorvel::sync {

namespace {

using quorvel::backup::kChunkSize;
constexpr qint64 kLengthField = 4;
constexpr qint64 kMarker = 4;

// Packages are written at the archive's highest level.
constexpr int kPackageZlibLevel = 9;

qint64 packedPiece(const char* piece, std::size_t length) {
    // One deflater and output buffer per thread, reused by every call on that thread.
    thread_local quorvel::backup::ChunkDeflater deflater(kPackageZlibLevel);
    thread_local std::vector<unsigned char> out(kChunkSize);
    const std::int32_t chunk =
        deflater.compress(reinterpret_cast<const unsigned char*>(piece), length, out.data());
    // A failed stream would be written by nobody; count the piece whole.
    return kLengthField + (chunk == 0 ? qint64(length) : std::abs(chunk));
}

} // namespace

void PackedSize::append(const QByteArray& bytes) {
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype take = std::min(qsizetype(kChunkSize) - m_open.size(), bytes.size() - from);
        m_open.append(bytes.constData() + from, take);
        from += take;
        if (m_open.size() == qsizetype(kChunkSize)) {
            m_packed += packedPiece(m_open.constData(), kChunkSize);
            m_open.clear();
        }
    }
}

qint64 PackedSize::bound() const {
    const qint64 open = m_open.isEmpty() ? 0 : kLengthField + m_open.size();
    return kMarker + m_packed + open + kLengthField;
}

} // namespace quorvel::sync
