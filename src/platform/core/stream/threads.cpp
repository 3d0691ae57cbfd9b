#include "platform/core/stream/threads.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <thread>

namespace xmlinternal {

void freeTree(xmlDocPtr doc, xmlarena::Arena* arena) {
  if (doc != nullptr) xmlFreeDoc(doc);
  xmlarena::give(arena);
}

QByteArray Spares::take() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (!free_.empty()) {
      QByteArray block = std::move(free_.back());
      free_.pop_back();
      return block;
    }
  }
  QByteArray block;
  block.reserve(bytes_);
  return block;
}

void Spares::give(QByteArray&& block) {
  if (!block.isDetached() || block.capacity() < bytes_ || block.capacity() > 4 * bytes_) return;
  block.resize(0);  // the memory stays with it
  const std::lock_guard<std::mutex> hold(mutex_);
  if (free_.size() < kept_) free_.push_back(std::move(block));
}

void Spares::ready(size_t count) {
  std::vector<QByteArray> blocks;
  for (size_t i = 0; i < count; ++i) {
    blocks.push_back(take());
    blocks.back().fill('\0', bytes_);
  }
  for (QByteArray& block : blocks) give(std::move(block));
}

// The threads that parse chunks, started on the first large store and kept
// for the life of the process (they end with it): a pass then pays neither for
// starting them nor for warming their heaps. A chunk's tree is built in an
// arena of its own and goes back to the thread that made it to be freed there
// with its arena: the freeing costs the thread that reads on nothing.
class Pool {
 public:
  static Pool& instance() {
    static Pool* const pool =
        new Pool(qBound(1, int(std::thread::hardware_concurrency()) - 2, kMaxParserThreads));
    return *pool;
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  int threads() const { return threads_; }
  void submit(PoolWork* chunk) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      queue_.push_back(chunk);
    }
    ready_.notify_one();
  }
  void wait(PoolWork* chunk) {
    std::unique_lock<std::mutex> hold(mutex_);
    finished_.wait(hold, [&] { return chunk->done; });
  }
  // Takes back the chunks of a pass that ends early: those still queued are
  // never parsed, those being parsed are waited for.
  void withdraw(const std::vector<PoolWork*>& chunks) {
    std::unique_lock<std::mutex> hold(mutex_);
    for (PoolWork* chunk : chunks) {
      const auto queued = std::find(queue_.begin(), queue_.end(), chunk);
      if (queued != queue_.end()) {
        queue_.erase(queued);
        chunk->done = true;
      }
    }
    finished_.wait(hold, [&] { return std::all_of(chunks.begin(), chunks.end(), [](PoolWork* p) { return p->done; }); });
  }
  // A used chunk's tree, for its thread to free.
  void dispose(PoolWork& chunk) {
    if (chunk.doc == nullptr || chunk.parsedBy < 0) return;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      trash_[size_t(chunk.parsedBy)].push_back({chunk.doc, chunk.arena});
    }
    chunk.doc = nullptr;
    chunk.arena = nullptr;
  }
  // The trees given back are freed now, by their threads, while the caller goes on.
  void sweep() { ready_.notify_all(); }
  // See WarmUpParsers.
  void warmUp(const std::function<std::unique_ptr<PoolWork>()>& make) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (warmed_ || threads_ == 0) return;
      warmed_ = true;
      for (int i = 0; i < threads(); ++i) {
        std::unique_ptr<PoolWork> chunk = make();
        chunk->warming = true;
        queue_.push_back(chunk.get());
        warming_.push_back(std::move(chunk));
      }
    }
    ready_.notify_all();
  }

 private:
  explicit Pool(int threads) {
    trash_.resize(size_t(threads));
    for (int i = 0; i < threads; ++i) {
      try {
        std::thread([this, i] { work(i); }).detach();
        ++threads_;
      } catch (const std::system_error&) {
        break;  // fewer threads, or none
      }
    }
  }
  // A tree and its memory.
  struct Tree {
    xmlDocPtr doc;
    xmlarena::Arena* arena;
  };
  void work(int self) {
#ifdef Q_OS_LINUX
    pthread_setname_np(pthread_self(), "yovra-parse");
#endif
    std::vector<Tree> used;
    for (;;) {
      PoolWork* chunk = nullptr;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        ready_.wait(hold, [&] { return !queue_.empty() || !trash_[size_t(self)].empty(); });
        used.swap(trash_[size_t(self)]);
        if (!queue_.empty()) {
          chunk = queue_.front();
          queue_.pop_front();
        }
      }
      for (Tree& tree : used) freeTree(tree.doc, tree.arena);
      used.clear();
      if (chunk == nullptr) continue;
      chunk->parsedBy = self;
      chunk->parse();
      bool warmed = false;
      {
        const std::lock_guard<std::mutex> hold(mutex_);
        chunk->done = true;
        if (chunk->warming && ++warmedChunks_ == warming_.size()) {
          for (const std::unique_ptr<PoolWork>& done : warming_) {
            if (done->doc != nullptr) trash_[size_t(done->parsedBy)].push_back({done->doc, done->arena});
            done->doc = nullptr;
            done->arena = nullptr;
          }
          warming_.clear();
          warmed = true;
        }
      }
      if (warmed) ready_.notify_all();
      finished_.notify_all();
    }
  }

  int threads_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_, finished_;
  std::deque<PoolWork*> queue_;
  std::vector<std::vector<Tree>> trash_;  // per thread
  bool warmed_ = false;
  std::vector<std::unique_ptr<PoolWork>> warming_;  // the chunks of warmUp
  size_t warmedChunks_ = 0;
};

ChunkParser::ChunkParser(bool threaded) : pool_(threaded ? &Pool::instance() : nullptr) {
  if (pool_ != nullptr && pool_->threads() == 0) pool_ = nullptr;
}

ChunkParser::~ChunkParser() {
  if (pool_ == nullptr) return;
  pool_->withdraw(outstanding_);
  pool_->sweep();
}

int ChunkParser::threads() const { return pool_ != nullptr ? pool_->threads() : 0; }

void ChunkParser::submit(PoolWork* chunk) {
  if (pool_ == nullptr) {
    chunk->parse();
    chunk->done = true;
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    outstanding_.push_back(chunk);
  }
  pool_->submit(chunk);
}

void ChunkParser::wait(PoolWork* chunk) {
  if (pool_ == nullptr) return;
  pool_->wait(chunk);
  const std::lock_guard<std::mutex> hold(mutex_);
  outstanding_.erase(std::remove(outstanding_.begin(), outstanding_.end(), chunk), outstanding_.end());
}

void ChunkParser::dispose(PoolWork& chunk) {
  if (pool_ != nullptr) pool_->dispose(chunk);
}

int ParserThreads() { return Pool::instance().threads(); }

void WarmUpParsers(const std::function<std::unique_ptr<PoolWork>()>& make) { Pool::instance().warmUp(make); }

struct SideJob::Slot {
  std::function<void()> job;
  quint64 started = 0, finished = 0;  // jobs; one is running while they differ
};
struct SideJob::Kept {
  // Lives as long as the process; its threads end with it.
  static Kept& instance() {
    static Kept* const kept = new Kept;
    return *kept;
  }
  void serve(Slot* slot) {
#ifdef Q_OS_LINUX
    pthread_setname_np(pthread_self(), "yovra-side");
#endif
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      changed.wait(hold, [&] { return slot->started > slot->finished; });
      std::function<void()> job = std::move(slot->job);
      hold.unlock();
      job();  // catches what it throws
      job = nullptr;
      hold.lock();
      ++slot->finished;
      idle.push_back(slot);
      changed.notify_all();
    }
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::unique_ptr<Slot>> all;
  std::vector<Slot*> idle;
};

bool SideJob::start(std::function<void()> job) {
  Kept& kept = Kept::instance();
  std::unique_lock<std::mutex> hold(kept.mutex);
  Slot* slot = nullptr;
  if (!kept.idle.empty()) {
    slot = kept.idle.back();
    kept.idle.pop_back();
  } else {
    auto fresh = std::make_unique<Slot>();
    slot = fresh.get();
    try {
      std::thread([slot, &kept] { kept.serve(slot); }).detach();
    } catch (const std::system_error&) {
      return false;
    }
    kept.all.push_back(std::move(fresh));
  }
  slot->job = std::move(job);
  slot_ = slot;
  ticket_ = ++slot->started;
  hold.unlock();
  kept.changed.notify_all();
  return true;
}

void SideJob::join() {
  if (slot_ == nullptr) return;
  Kept& kept = Kept::instance();
  std::unique_lock<std::mutex> hold(kept.mutex);
  // The thread may be at another job by now.
  kept.changed.wait(hold, [&] { return slot_->finished >= ticket_; });
  slot_ = nullptr;
}

}  // namespace xmlinternal
