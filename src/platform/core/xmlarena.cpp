#include "platform/core/xmlarena.h"

#include <libxml/xmlmemory.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

// Under AddressSanitizer a chunk given back is poisoned until it is taken
// again: a block used after its arena went is reported as the heap's would be.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define YOVRA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define YOVRA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define YOVRA_POISON(p, n) ((void)(p), (void)(n))
#define YOVRA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace xmlarena {

namespace {

// The arenas take their memory in chunks out of one reserved stretch of
// address space, so that a block is told to be theirs by its address alone.
constexpr std::size_t kRegionBytes = std::size_t(1) << 30;  // reserved, not taken
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;
constexpr std::size_t kLargest = 256 << 10;  // a larger block comes from the heap
constexpr std::size_t kKeptBytes = 32 << 20;  // free chunks beyond this go back to the system
constexpr std::size_t kHeader = 16;  // a block's size, before it; keeps blocks 16-byte aligned

// Never destroyed: a pass may still free a tree on another thread while the
// process ends.
char* g_base = nullptr;
std::mutex g_mutex;
std::size_t g_carved = 0;   // bytes of the region handed out as chunks so far
std::vector<char*>& g_free = *new std::vector<char*>;      // chunks given back, their memory kept
std::vector<char*>& g_released = *new std::vector<char*>;  // chunks given back whose memory went back to the system
long long g_held = 0;       // bytes of chunks held by arenas

thread_local Arena* t_arena = nullptr;

bool inRegion(const void* p) {
  return g_base != nullptr && reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(g_base) <
                                  kRegionBytes;
}

char* takeChunk() {
  const std::lock_guard<std::mutex> hold(g_mutex);
  char* chunk = nullptr;
  // A chunk whose memory is at hand first: a released one costs a fault of
  // the memory for each of its pages, as a fresh one does.
  if (!g_free.empty()) {
    chunk = g_free.back();
    g_free.pop_back();
  } else if (!g_released.empty()) {
    chunk = g_released.back();
    g_released.pop_back();
  } else if (g_carved + kChunkBytes <= kRegionBytes) {
    chunk = g_base + g_carved;
    g_carved += kChunkBytes;
  }
  if (chunk != nullptr) {
    g_held += kChunkBytes;
    YOVRA_UNPOISON(chunk, kChunkBytes);
  }
  return chunk;
}

void giveChunks(const std::vector<char*>& chunks) {
  std::vector<char*> release;
  {
    const std::lock_guard<std::mutex> hold(g_mutex);
    for (char* chunk : chunks) {
      YOVRA_POISON(chunk, kChunkBytes);
      g_held -= kChunkBytes;
      if (g_free.size() * kChunkBytes < kKeptBytes)
        g_free.push_back(chunk);
      else
        release.push_back(chunk);
    }
  }
  if (release.empty()) return;
  // Out of the lock: the system takes its time.
  for (char* chunk : release) ::madvise(chunk, kChunkBytes, MADV_DONTNEED);
  const std::lock_guard<std::mutex> hold(g_mutex);
  g_released.insert(g_released.end(), release.begin(), release.end());
}

std::size_t blockBytes(std::size_t n) { return kHeader + ((n + 15) & ~std::size_t(15)); }
std::size_t& sizeOf(void* block) { return *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - kHeader); }

}  // namespace

class Arena {
 public:
  ~Arena() { giveChunks(chunks_); }
  void* allocate(std::size_t n) {
    const std::size_t need = blockBytes(n);
    if (std::size_t(end_ - next_) < need) {
      char* chunk = takeChunk();
      if (chunk == nullptr) return nullptr;
      chunks_.push_back(chunk);
      next_ = chunk;
      end_ = chunk + kChunkBytes;
    }
    void* block = next_ + kHeader;
    sizeOf(block) = n;
    next_ += need;
    last_ = block;
    return block;
  }
  // The block handed out last grows where it stands when its chunk has room.
  bool grow(void* block, std::size_t n) {
    if (block != last_) return false;
    char* start = static_cast<char*>(block) - kHeader;
    if (std::size_t(end_ - start) < blockBytes(n)) return false;
    sizeOf(block) = n;
    next_ = start + blockBytes(n);
    return true;
  }

 private:
  std::vector<char*> chunks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  void* last_ = nullptr;
};

namespace {

void* arenaMalloc(std::size_t n) {
  if (Arena* arena = t_arena; arena != nullptr && n <= kLargest)
    if (void* block = arena->allocate(n)) return block;
  return std::malloc(n);
}

void arenaFree(void* p) {
  if (!inRegion(p)) std::free(p);  // an arena's block goes with its arena
}

void* arenaRealloc(void* p, std::size_t n) {
  if (p == nullptr) return arenaMalloc(n);
  if (!inRegion(p)) return std::realloc(p, n);
  if (Arena* arena = t_arena; arena != nullptr && n <= kLargest && arena->grow(p, n)) return p;
  void* moved = arenaMalloc(n);
  if (moved != nullptr) std::memcpy(moved, p, std::min(sizeOf(p), n));
  return moved;
}

char* arenaStrdup(const char* s) {
  const std::size_t n = std::strlen(s) + 1;
  void* copy = arenaMalloc(n);
  if (copy != nullptr) std::memcpy(copy, s, n);
  return static_cast<char*>(copy);
}

}  // namespace

void install() {
  void* region = ::mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                        -1, 0);
  if (region == MAP_FAILED) return;
  if (xmlMemSetup(arenaFree, arenaMalloc, arenaRealloc, arenaStrdup) != 0) {
    ::munmap(region, kRegionBytes);
    return;
  }
  g_base = static_cast<char*>(region);
}

Arena* take() { return g_base != nullptr ? new Arena : nullptr; }

void give(Arena* arena) { delete arena; }

Use::Use(Arena* arena) : before_(t_arena) { t_arena = arena; }
Use::~Use() { t_arena = before_; }

long long heldBytes() {
  const std::lock_guard<std::mutex> hold(g_mutex);
  return g_held;
}

}  // namespace xmlarena
