#include "hop/run_pool.h"

#include <new>

namespace hop::detail {

RunPool::~RunPool() {
  for (void* chunk : chunks_) ::operator delete(chunk, std::align_val_t(kAlign));
}

void* RunPool::allocate(std::size_t bytes) {
  const std::size_t index = bytes == 0 ? 0 : (bytes - 1) / kGrain;
  if (index >= kClasses) return ::operator new(bytes, std::align_val_t(kAlign));
  Class& c = classes_[index];
  if (!c.free) refill(c, (index + 1) * kGrain);
  Free* block = c.free;
  c.free = block->next;
  return block;
}

void RunPool::deallocate(void* block, std::size_t bytes) {
  if (!block) return;
  const std::size_t index = bytes == 0 ? 0 : (bytes - 1) / kGrain;
  if (index >= kClasses) {
    ::operator delete(block, std::align_val_t(kAlign));
    return;
  }
  Class& c = classes_[index];
  auto* f = static_cast<Free*>(block);
  f->next = c.free;
  c.free = f;
}

void RunPool::refill(Class& c, std::size_t blockBytes) {
  std::size_t chunkBytes = c.nextChunk;
  if (chunkBytes < blockBytes) chunkBytes = blockBytes;
  chunks_.reserve(chunks_.size() + 1);  // so that the push below cannot lose the chunk
  auto* chunk = static_cast<unsigned char*>(::operator new(chunkBytes, std::align_val_t(kAlign)));
  chunks_.push_back(chunk);
  if (c.nextChunk < kLargestChunk) c.nextChunk *= 2;
  // Handed out from the front of the chunk first, so that runs made in a row lie in a row.
  const std::size_t count = chunkBytes / blockBytes;
  Free* head = c.free;
  for (std::size_t i = count; i-- > 0;) {
    auto* f = reinterpret_cast<Free*>(chunk + i * blockBytes);
    f->next = head;
    head = f;
  }
  c.free = head;
}

}  // namespace hop::detail
