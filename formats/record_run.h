#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/little_endian.h"

namespace orvek::formats {

/// Records of different sizes that lie one after another, walked in place. Each starts with a
/// `Head`, whose `Size()` is that of the whole record. The walk ends early at a record that is
/// shorter than its head or longer than what is left, so a wrong length never leads outside.
template <Record Head>
class RecordRun {
 public:
  struct End {};

  class Iterator {
   public:
    Iterator() = default;
    Iterator(const std::uint8_t* at, std::size_t left) : at_(at), left_(left) {}

    const Head& operator*() const { return RecordAt<Head>(at_); }
    const Head* operator->() const { return &**this; }

    Iterator& operator++() {
      const std::size_t size = (*this)->Size();
      at_ += size;
      left_ -= size;
      return *this;
    }

    bool operator==(End) const {
      if (left_ < sizeof(Head)) return true;
      const std::size_t size = (*this)->Size();
      return size < sizeof(Head) || size > left_;
    }

   private:
    const std::uint8_t* at_ = nullptr;
    std::size_t left_ = 0;
  };

  RecordRun() = default;
  RecordRun(const std::uint8_t* start, std::size_t length) : start_(start), length_(length) {}
  RecordRun(const std::uint8_t* start, const std::uint8_t* end)
      : start_(start), length_(end > start ? static_cast<std::size_t>(end - start) : 0) {}

  Iterator begin() const { return {start_, length_}; }
  End end() const { return {}; }
  bool empty() const { return begin() == end(); }

  /// The record at a position counted from 0, or null.
  const Head* At(std::size_t index) const {
    for (const Head& head : *this) {
      if (index-- == 0) return &head;
    }
    return nullptr;
  }

  /// The first byte after the run.
  const std::uint8_t* Limit() const { return start_ + length_; }

 private:
  const std::uint8_t* start_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace orvek::formats
