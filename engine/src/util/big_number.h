/*
 * Does arithmetic in place on a fixed array of 32-bit limbs, carrying through 64-bit
 * intermediates. The top limb in use is nonzero and zero has size_ 0; compare, bitLength and
 * fits64 rely on this, so operations that can clear the top limb end in trim. Growth is not
 * checked against the array, so callers must keep every result within its 132 * 32 = 4,224 bits.
 */
#pragma once
// A non-negative integer of up to kBigBits bits, for exact decimal <-> binary conversion of
// doubles (the largest needed is a 53-bit mantissa times 5^1080, about 2,600 bits). No allocation.
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hop::detail {

class BigNumber {
 public:
  static constexpr int kLimbs = 132;  // 32-bit limbs, least significant first

  BigNumber() = default;
  explicit BigNumber(std::uint64_t v) { set(v); }

  void set(std::uint64_t v) {
    size_ = 0;
    while (v) {
      limb_[size_++] = static_cast<std::uint32_t>(v);
      v >>= 32;
    }
  }
  bool isZero() const { return size_ == 0; }
  bool fits64() const { return size_ <= 2; }
  std::uint64_t low64() const {
    std::uint64_t v = 0;
    if (size_ > 0) v = limb_[0];
    if (size_ > 1) v |= std::uint64_t{limb_[1]} << 32;
    return v;
  }
  // 2^32 is stored as limbs {0, 1}, which gives 1 * 32 + 1 = 33; zero gives 0.
  int bitLength() const {
    if (size_ == 0) return 0;
    std::uint32_t top = limb_[size_ - 1];
    int bits = 0;
    while (top) {
      ++bits;
      top >>= 1;
    }
    return (size_ - 1) * 32 + bits;
  }
  bool bit(int i) const {
    const int l = i / 32;
    return l < size_ && ((limb_[l] >> (i % 32)) & 1u);
  }
  // True when any bit below bit `i` is set.
  bool anyBelow(int i) const {
    // Whole limbs come first, then the low i % 32 bits of the next one: i = 35 tests limb 0, then
    // limb 1 with mask 7.
    const int l = std::min(i / 32, size_);
    for (int k = 0; k < l; ++k)
      if (limb_[k]) return true;
    return l < size_ && (i % 32) && (limb_[l] & ((1u << (i % 32)) - 1));
  }
  // The 64 bits from bit `from` up.
  std::uint64_t bitsFrom(int from) const {
    std::uint64_t v = 0;
    for (int i = 63; i >= 0; --i) v = (v << 1) | (bit(from + i) ? 1u : 0u);
    return v;
  }

  void mulSmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64, and the final carry fits one
      // limb.
      const std::uint64_t p = std::uint64_t{limb_[i]} * m + carry;
      limb_[i] = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    if (carry) limb_[size_++] = static_cast<std::uint32_t>(carry);
    if (m == 0) size_ = 0;
  }
  void addSmall(std::uint32_t a) {
    std::uint64_t carry = a;
    for (int i = 0; i < size_ && carry; ++i) {
      const std::uint64_t s = std::uint64_t{limb_[i]} + carry;
      limb_[i] = static_cast<std::uint32_t>(s);
      carry = s >> 32;
    }
    if (carry) limb_[size_++] = static_cast<std::uint32_t>(carry);
  }
  void mulPow5(int k) {
    // The largest power of five that fits 32 bits; k = 30 takes two of these products and one by
    // 5^4 = 625.
    for (; k >= 13; k -= 13) mulSmall(1220703125u);  // 5^13
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    mulSmall(rest);
  }
  void mulPow10(int k) {
    mulPow5(k);
    shiftLeft(k);
  }
  void shiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int limbs = bits / 32, rest = bits % 32;
    // Skipped for whole-limb shifts, where v >> (32 - rest) would shift by 32, which is undefined.
    if (rest) {
      std::uint32_t carry = 0;
      for (int i = 0; i < size_; ++i) {
        const std::uint32_t v = limb_[i];
        limb_[i] = (v << rest) | carry;
        carry = v >> (32 - rest);
      }
      if (carry) limb_[size_++] = carry;
    }
    if (limbs) {
      std::memmove(limb_ + limbs, limb_, sizeof(std::uint32_t) * size_);
      std::memset(limb_, 0, sizeof(std::uint32_t) * limbs);
      size_ += limbs;
    }
  }
  void shiftRight1() {
    for (int i = 0; i < size_; ++i) {
      limb_[i] >>= 1;
      // Limb i + 1 has not been shifted yet, so its lowest bit is still there to move down.
      if (i + 1 < size_) limb_[i] |= limb_[i + 1] << 31;
    }
    trim();
  }
  // Divides by d, returning the remainder.
  std::uint32_t divSmall(std::uint32_t d) {
    std::uint64_t rem = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      // rem < d holds on each round, so cur / d fits 32 bits; d must not be zero.
      const std::uint64_t cur = (rem << 32) | limb_[i];
      limb_[i] = static_cast<std::uint32_t>(cur / d);
      rem = cur % d;
    }
    trim();
    return static_cast<std::uint32_t>(rem);
  }
  // *this -= 1 (not zero).
  void decrement() {
    // A zero limb wraps to 0xffffffff and borrows from the next; the first nonzero limb ends the
    // loop. {0, 1} becomes {0xffffffff, 0}, then trims to one limb.
    for (int i = 0; i < size_; ++i)
      if (limb_[i]-- != 0) break;
    trim();
  }
  // *this -= b, with b <= *this.
  void subtract(const BigNumber& b) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      std::int64_t d = std::int64_t{limb_[i]} - borrow - (i < b.size_ ? std::int64_t{b.limb_[i]} : 0);
      borrow = d < 0;
      if (d < 0) d += std::int64_t{1} << 32;
      limb_[i] = static_cast<std::uint32_t>(d);
    }
    trim();
  }
  friend int compare(const BigNumber& a, const BigNumber& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i)
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    return 0;
  }

 private:
  void trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
  }
  // Entries from size_ up are uninitialized, so code that grows the number must write the ones it
  // adds.
  std::uint32_t limb_[kLimbs];
  int size_ = 0;
};

}  // namespace hop::detail
