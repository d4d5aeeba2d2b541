#include "ChunkCodec.h"

namespace quorvel::backup {

ChunkDeflater::ChunkDeflater(int zlibLevel) {
    ready_ = deflateInit2(&stream_, zlibLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

ChunkDeflater::~ChunkDeflater() {
    if (ready_)
        deflateEnd(&stream_);
}

std::int32_t ChunkDeflater::compress(const unsigned char* piece, std::size_t length,
                                     unsigned char* out) {
    if (!ready_ || deflateReset(&stream_) != Z_OK)
        return 0;
    stream_.next_in = const_cast<unsigned char*>(piece);
    stream_.avail_in = static_cast<uInt>(length);
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(kChunkSize);
    switch (deflate(&stream_, Z_FINISH)) {
    case Z_STREAM_END:
        return static_cast<std::int32_t>(kChunkSize - stream_.avail_out);
    case Z_OK:
    case Z_BUF_ERROR: // the output area is full: the piece does not pay to compress
        return -static_cast<std::int32_t>(length);
    default:
        return 0;
    }
}

ChunkInflater::ChunkInflater() {
    ready_ = inflateInit2(&stream_, 15) == Z_OK;
}

ChunkInflater::~ChunkInflater() {
    if (ready_)
        inflateEnd(&stream_);
}

int ChunkInflater::inflate(const unsigned char* chunk, std::size_t length, unsigned char* out) {
    if (!ready_ || inflateReset(&stream_) != Z_OK)
        return -1;
    stream_.next_in = const_cast<unsigned char*>(chunk);
    stream_.avail_in = static_cast<uInt>(length);
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(kChunkSize);
    // A stream that has not ended within the area is damaged: a writer never produces one.
    if (::inflate(&stream_, Z_NO_FLUSH) != Z_STREAM_END)
        return -1;
    // Bytes after the stream's end (junk, or a second stream) would be data dropped unseen.
    if (stream_.avail_in != 0)
        return -1;
    const auto produced = static_cast<int>(kChunkSize - stream_.avail_out);
    return produced > 0 ? produced : -1;
}

} // namespace quorvel::backup
