#include "ChunkPipeline.h"

namespace quorvel::backup {

namespace {
// Enough slots per worker that workers rarely wait while the caller writes.
constexpr unsigned kSlotsPerWorker = 4;
} // namespace

void ChunkPipeline::Codecs::run(ChunkSlot& slot, ChunkTask task) {
    if (task == ChunkTask::Deflate) {
        if (!deflater)
            deflater.emplace(level);
        slot.result = deflater->compress(slot.in.data(), slot.inLength, slot.out.data());
    } else if (task == ChunkTask::Keep) {
        slot.result = static_cast<std::int32_t>(slot.inLength);
    } else {
        if (!inflater)
            inflater.emplace();
        slot.result = inflater->inflate(slot.in.data(), slot.inLength, slot.out.data());
    }
}

ChunkPipeline::ChunkPipeline(unsigned threads, int zlibLevel)
    : level_(zlibLevel), callerCodecs_(zlibLevel) {
    const unsigned slotCount = threads == 0 ? 1 : threads * kSlotsPerWorker;
    for (unsigned i = 0; i < slotCount; ++i)
        slots_.push_back(std::make_unique<ChunkSlot>());
    tasks_.resize(slotCount);
    done_.resize(slotCount, 0);
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] { workerLoop(); });
}

ChunkPipeline::~ChunkPipeline() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    workAvailable_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

// The caller takes queued chunks itself while it waits, so one core is its share.
unsigned ChunkPipeline::defaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 1 : cores - 1;
}

void ChunkPipeline::submit(ChunkTask task) {
    const std::size_t index = submitted_ % slots_.size();
    if (workers_.empty()) {
        callerCodecs_.run(*slots_[index], task);
        done_[index] = 1;
        ++submitted_;
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        tasks_[index] = task;
        ++submitted_;
        // The caller takes the oldest queued task itself when it waits, so a worker is woken
        // only for work beyond that one: a file of one chunk costs no thread switch.
        wake = submitted_ - taken_ >= 2;
    }
    if (wake)
        workAvailable_.notify_one();
}

ChunkSlot& ChunkPipeline::waitOldest() {
    const std::size_t index = consumed_ % slots_.size();
    std::unique_lock lock(mutex_);
    while (done_[index] == 0) {
        // Rather than sleep while work is queued, the caller takes the next task itself:
        // with as many workers as cores, waking a worker costs more than doing the chunk.
        if (taken_ < submitted_) {
            const std::size_t next = taken_++ % slots_.size();
            const ChunkTask task = tasks_[next];
            lock.unlock();
            callerCodecs_.run(*slots_[next], task);
            lock.lock();
            done_[next] = 1;
        } else {
            workDone_.wait(lock);
        }
    }
    return *slots_[index];
}

void ChunkPipeline::releaseOldest() {
    std::lock_guard lock(mutex_);
    done_[consumed_ % slots_.size()] = 0;
    ++consumed_;
}

void ChunkPipeline::discardPending() {
    while (hasPending()) {
        waitOldest();
        releaseOldest();
    }
}

void ChunkPipeline::workerLoop() {
    Codecs codecs(level_);
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [&] { return stop_ || taken_ < submitted_; });
        if (stop_)
            return;
        const std::size_t index = taken_++ % slots_.size();
        const ChunkTask task = tasks_[index];
        lock.unlock();
        codecs.run(*slots_[index], task);
        lock.lock();
        done_[index] = 1;
        workDone_.notify_one(); // only the caller waits for finished work
    }
}

} // namespace quorvel::backup
