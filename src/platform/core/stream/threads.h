#pragma once
// The threads of the store engine and the memory it keeps: the parsing
// threads that turn chunks into trees, the side threads that read beside a
// pass, and spare blocks kept from one pass to the next. They know work and
// trees, never stores: what a chunk is, and what its tree means, is the
// pass's. Everything here lives as long as the process, never destroyed on
// its way out: a pass may still run on another thread then, and the threads
// end with the process, never joined on work that cannot finish.
#include <libxml/tree.h>

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/xmlarena.h"

namespace xmlinternal {

// More than six parsing threads gain nothing: they wait for the memory.
constexpr int kMaxParserThreads = 6;

// Frees a tree and gives its arena back; what edits added to the tree came
// from the heap and goes with it.
void freeTree(xmlDocPtr doc, xmlarena::Arena* arena);

// Work for a parsing thread: parse() runs on one of them, and a tree it
// leaves in doc (built in arena) is freed by that same thread (dispose).
class PoolWork {
 public:
  virtual ~PoolWork() = default;
  virtual void parse() = 0;
  xmlDocPtr doc = nullptr;
  xmlarena::Arena* arena = nullptr;  // the memory of doc
  int parsedBy = -1;                 // the parser thread, or -1
  bool done = false;
  bool warming = false;  // parsed only to ready a thread (ParserPool::warmUp)
};

// Memory kept from one pass to the next: blocks of one size (the blocks a new
// file is written through, the buffers a large store's chunks are read into).
// Fresh memory costs a page fault for each of its pages again, milliseconds
// a pass.
class Spares {
 public:
  Spares(qsizetype bytes, size_t kept) : bytes_(bytes), kept_(kept) {}
  // An empty array with room for the bytes given at least.
  QByteArray take();
  // Kept when it is of the size taken (not one that grew far beyond it)
  // and shared with no other array.
  void give(QByteArray&& block);
  // Made and touched now, so that the first pass finds them at hand.
  void ready(size_t count);

 private:
  const qsizetype bytes_;
  const size_t kept_;
  std::mutex mutex_;
  std::vector<QByteArray> free_;
};

// The parsing threads: as many as the computer has cores to spare, at most
// kMaxParserThreads; 0 when none could be started.
int ParserThreads();

// Has the threads parse a chunk each (made by make) and free them once all
// are parsed: a thread's first chunk costs several times the next (its heap,
// libxml2's state of the thread, the arenas' first memory). One chunk a
// thread, not as many as a pass keeps in flight: the memory kept afterwards
// stays below what one pass keeps. Once.
void WarmUpParsers(const std::function<std::unique_ptr<PoolWork>()>& make);

// The chunks of one pass on their way through the parsing threads, or parsed
// where they are handed in when the pass has none (threaded false, or no
// thread could be had). Those still out when it goes are taken back.
class ChunkParser {
 public:
  explicit ChunkParser(bool threaded);
  ~ChunkParser();
  ChunkParser(const ChunkParser&) = delete;
  ChunkParser& operator=(const ChunkParser&) = delete;

  bool threaded() const { return pool_ != nullptr; }
  int threads() const;
  void submit(PoolWork* chunk);
  // Until the chunk is parsed.
  void wait(PoolWork* chunk);
  // A used chunk's tree, for its thread to free.
  void dispose(PoolWork& chunk);

 private:
  class Pool* pool_;
  std::mutex mutex_;  // the reading side submits while this side waits
  std::vector<PoolWork*> outstanding_;  // submitted, not yet waited for
};

// Work beside a pass on a thread kept for it (started when none is idle):
// one job at a time, joined by join() or when the object goes.
class SideJob {
 public:
  SideJob() = default;
  ~SideJob() { join(); }
  SideJob(const SideJob&) = delete;
  SideJob& operator=(const SideJob&) = delete;

  // False when no thread could be had (the job did not start).
  bool start(std::function<void()> job);
  // Waits until the job has returned.
  void join();

 private:
  struct Slot;
  struct Kept;
  Slot* slot_ = nullptr;
  quint64 ticket_ = 0;  // this job's number on its thread
};

}  // namespace xmlinternal
