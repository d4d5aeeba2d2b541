#pragma once

// Compresses or inflates chunks on worker threads while the caller reads and writes them in
// order. The caller fills free slots in file order and takes finished slots back in the same
// order, so what it writes does not depend on the number of threads. Memory is fixed: a few
// slots of two 16 KiB buffers for each worker.

#include "ArchiveFormat.h"
#include "ChunkCodec.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quorvel::backup {

// Keep: the slot's out buffer already holds a stored piece of inLength bytes.
enum class ChunkTask { Deflate, Inflate, Keep };

struct ChunkSlot {
    std::array<unsigned char, kChunkSize> in;
    std::array<unsigned char, kChunkSize> out;
    std::size_t inLength = 0;
    // Deflate: the ChunkLen (0 on failure). Inflate, Keep: the piece length in out (-1 on
    // failure).
    std::int32_t result = 0;
};

class ChunkPipeline {
public:
    // threads 0 does the work on the caller's thread when a slot is submitted.
    ChunkPipeline(unsigned threads, int zlibLevel);
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    static unsigned defaultThreads();

    bool hasFreeSlot() const { return submitted_ - consumed_ < slots_.size(); }
    bool hasPending() const { return submitted_ != consumed_; }

    ChunkSlot& freeSlot() { return *slots_[submitted_ % slots_.size()]; }
    void submit(ChunkTask task);

    // The oldest submitted slot, once its work is done; releaseOldest() frees it again.
    ChunkSlot& waitOldest();
    void releaseOldest();
    // Drops all submitted work (after a failure or a cancel).
    void discardPending();

private:
    struct Codecs {
        explicit Codecs(int level) : level(level) {}
        void run(ChunkSlot& slot, ChunkTask task);
        int level;
        std::optional<ChunkDeflater> deflater;
        std::optional<ChunkInflater> inflater;
    };
    void workerLoop();

    std::vector<std::unique_ptr<ChunkSlot>> slots_;
    std::vector<ChunkTask> tasks_;
    std::vector<char> done_;
    std::uint64_t submitted_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t consumed_ = 0;
    bool stop_ = false;
    int level_;
    Codecs callerCodecs_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable workDone_;
    std::vector<std::thread> workers_;
};

} // namespace quorvel::backup
