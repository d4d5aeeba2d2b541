#pragma once

// One chunk is one independent zlib stream (window bits 15, memory level 8, default strategy).
// The streams are set up once and reset between chunks: a reset stream writes the same bytes
// as a new one, without allocating its state again for every 16 KiB.

#include "ArchiveFormat.h"

#include <cstdint>
#include <zlib.h>

namespace quorvel::backup {

// Compresses pieces into ChunkLen values: above 0 the compressed length, below 0 minus the
// piece length when the stream does not fit into kChunkSize bytes (store the piece as it is).
class ChunkDeflater {
public:
    explicit ChunkDeflater(int zlibLevel);
    ~ChunkDeflater();
    ChunkDeflater(const ChunkDeflater&) = delete;
    ChunkDeflater& operator=(const ChunkDeflater&) = delete;

    // Returns the ChunkLen for the piece; 0 on a zlib failure. out holds kChunkSize bytes.
    std::int32_t compress(const unsigned char* piece, std::size_t length, unsigned char* out);

private:
    z_stream stream_{};
    bool ready_ = false;
};

class ChunkInflater {
public:
    ChunkInflater();
    ~ChunkInflater();
    ChunkInflater(const ChunkInflater&) = delete;
    ChunkInflater& operator=(const ChunkInflater&) = delete;

    // Inflates one complete stream into out (kChunkSize bytes). Returns the piece length,
    // or -1 when the stream is damaged, incomplete, inflates to more than kChunkSize bytes or
    // is followed by further bytes in the chunk.
    int inflate(const unsigned char* chunk, std::size_t length, unsigned char* out);

private:
    z_stream stream_{};
    bool ready_ = false;
};

} // namespace quorvel::backup
