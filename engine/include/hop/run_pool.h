#pragma once
// Where the action manager keeps its running actions: blocks of a few sizes carved from chunks of
// its own, so that runs started one after the other lie together and apart from the nodes (often
// made in the same loop). A freed block is the next one handed out of its size. Not thread-safe;
// everything is given back when the pool goes.
#include <cstddef>
#include <vector>

namespace hop::detail {

class RunPool {
 public:
  RunPool() = default;
  ~RunPool();
  RunPool(const RunPool&) = delete;
  RunPool& operator=(const RunPool&) = delete;

  // A block of at least `bytes`, aligned for any object up to kAlign.
  void* allocate(std::size_t bytes);
  // Gives back a block from allocate(bytes), with the same `bytes`.
  void deallocate(void* block, std::size_t bytes);

  static constexpr std::size_t kAlign = 64;

 private:
  static constexpr std::size_t kGrain = 64;           // block sizes are multiples of this
  static constexpr std::size_t kClasses = 64;         // up to 4 KiB; larger blocks come from new
  static constexpr std::size_t kFirstChunk = 4096;    // bytes of a class's first chunk
  static constexpr std::size_t kLargestChunk = 65536; // chunks double up to this

  struct Free {
    Free* next;
  };
  struct Class {
    Free* free = nullptr;
    std::size_t nextChunk = kFirstChunk;
  };
  void refill(Class& c, std::size_t blockBytes);

  Class classes_[kClasses];
  std::vector<void*> chunks_;
};

}  // namespace hop::detail
