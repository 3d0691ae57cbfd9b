#pragma once
// Memory for the trees of a store's chunks. A chunk's tree is built of tens of
// thousands of small blocks and freed whole a moment later; taken one by one
// from the heap they cost its parser more than the parsing. While a thread
// parses a chunk, libxml2's blocks come from an arena of the chunk instead:
// handed out one after the other, never freed one by one, and reused whole
// once the chunk's tree is gone.
//
// libxml2 is given an allocator of its own (install, once, before anything of
// it is allocated): outside an arena it is the heap's; a block of an arena
// freed anywhere is left for the arena, and one grown is copied out of it.
// What is allocated into an arena's tree outside it (a text set by an edit)
// comes from the heap and is freed with the tree as ever.
namespace xmlarena {

class Arena;

// Installs the allocator into libxml2; without address space for the arenas
// libxml2 keeps the heap's and take gives none.
void install();

// An arena to build one tree in, or null (the heap is used).
Arena* take();
// Gives an arena back once everything built in it is gone.
void give(Arena* arena);

// While it lives, libxml2's blocks in this thread come from arena (none: the heap).
class Use {
 public:
  explicit Use(Arena* arena);
  ~Use();
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  Arena* before_;
};

// The bytes of the arenas' blocks now held by arenas (for tests).
long long heldBytes();

}  // namespace xmlarena
