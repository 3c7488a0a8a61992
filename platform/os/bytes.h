#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvek {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// A struct that is its own byte layout, as those of `formats` are.
template <typename T>
concept ByteRecord = std::is_trivially_copyable_v<T> && alignof(T) == 1;

/// Reads little-endian data that is not to be trusted. A read past the end gives zeros and fails
/// the reader for good, so a caller may read a whole record and ask `Ok()` once.
class ByteReader {
 public:
  explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  /// For a caller that finds a value it cannot accept.
  void Fail() {
    ok_ = false;
    position_ = bytes_.size();
  }

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return Remaining() == 0; }

  /// The next `count` bytes; none if there are fewer.
  ByteView Take(std::size_t count);
  void Skip(std::size_t count) { Take(count); }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
  std::uint32_t U32() { return Unsigned(4); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32();

  /// Exactly `count` characters.
  std::string Text(std::size_t count) { return std::string(AsText(Take(count))); }
  /// The text in a field of `size` bytes, up to its first zero.
  std::string PaddedText(std::size_t size);

  template <ByteRecord T>
  T Record() {
    T record{};
    if (const ByteView bytes = Take(sizeof record); !bytes.empty()) {
      std::memcpy(static_cast<void*>(&record), bytes.data(), sizeof record);
    }
    return record;
  }

 private:
  std::uint32_t Unsigned(std::size_t size);

  ByteView bytes_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

/// Writes little-endian data into memory, or only counts it.
class ByteWriter {
 public:
  /// A writer that keeps no bytes: how the length of a section is measured.
  static ByteWriter Counting() {
    ByteWriter writer;
    writer.counting_ = true;
    return writer;
  }

  bool IsCounting() const { return counting_; }
  std::size_t Size() const { return size_; }
  const Bytes& Data() const { return bytes_; }
  Bytes Finish() { return std::move(bytes_); }

  void Put(ByteView bytes);
  void Fill(std::size_t count, std::uint8_t value = 0);

  void U8(std::uint8_t value) { Unsigned(value, 1); }
  void U16(std::uint16_t value) { Unsigned(value, 2); }
  void U32(std::uint32_t value) { Unsigned(value, 4); }
  void F32(float value);

  void Text(std::string_view text) { Put(AsBytes(text)); }
  /// Fills a field of `size` bytes with as much of the text as fits, then with `padding`.
  void PaddedText(std::string_view text, std::size_t size, char padding = '\0');

  template <ByteRecord T>
  void Record(const T& record) {
    Put({reinterpret_cast<const std::uint8_t*>(&record), sizeof record});
  }

 private:
  void Unsigned(std::uint32_t value, std::size_t size);

  Bytes bytes_;
  std::size_t size_ = 0;
  bool counting_ = false;
};

}  // namespace orvek
