#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace orvek::formats {

/// A number stored in `Size` bytes, low byte first, at any address. It converts to and from
/// `Value`, so a record made of these is read and filled like an ordinary struct, yet has no
/// padding and can lie unaligned in a file, a frame or the panel's flash.
template <typename Value, std::size_t Size = sizeof(Value)>
class LittleEndian {
 public:
  constexpr LittleEndian() = default;

  constexpr LittleEndian(Value value) {
    const Bits bits = ToBits(value);
    for (std::size_t i = 0; i < Size; ++i) bytes_[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }

  constexpr operator Value() const {
    Bits bits = 0;
#pragma GCC unroll 8
    for (std::size_t i = 0; i < Size; ++i) bits |= Bits{bytes_[i]} << (8 * i);
    return FromBits(bits);
  }

  /// The value, for the places where no conversion applies: templates and `printf` arguments.
  constexpr Value Get() const { return *this; }

 private:
  using Bits = std::conditional_t<(Size > 4), std::uint64_t, std::uint32_t>;

  static constexpr Bits ToBits(Value value) {
    if constexpr (std::is_floating_point_v<Value>) {
      return std::bit_cast<Bits>(value);
    } else {
      return static_cast<Bits>(value);
    }
  }

  static constexpr Value FromBits(Bits bits) {
    if constexpr (std::is_floating_point_v<Value>) {
      return std::bit_cast<Value>(bits);
    } else {
      return static_cast<Value>(bits);
    }
  }

  std::uint8_t bytes_[Size] = {};
};

using Le16 = LittleEndian<std::uint16_t>;
using Le32 = LittleEndian<std::uint32_t>;
using LeSigned16 = LittleEndian<std::int16_t>;
using LeSigned32 = LittleEndian<std::int32_t>;
using LeFloat = LittleEndian<float>;
using LeDouble = LittleEndian<double>;

/// A struct whose bytes in memory are exactly its bytes in a file or on the wire.
template <typename T>
concept Record = std::is_trivially_copyable_v<T> && alignof(T) == 1;

/// True when `T` is a record of `Size` bytes. Every record asserts this below its definition.
template <typename T, std::size_t Size>
inline constexpr bool kIsRecordOf = Record<T> && sizeof(T) == Size;

/// The record that starts at `bytes`, in place. The caller knows that enough bytes follow.
template <Record T>
const T& RecordAt(const std::uint8_t* bytes) {
  return *reinterpret_cast<const T*>(bytes);
}

/// The address of a record's first byte.
template <Record T>
const std::uint8_t* StartOf(const T& record) {
  return reinterpret_cast<const std::uint8_t*>(&record);
}

/// The address of whatever follows a record in place: its text, its list or the next record.
template <Record T>
const std::uint8_t* EndOf(const T& record) {
  return StartOf(record) + sizeof(T);
}

/// A record's bytes, for writing it.
template <Record T>
std::span<const std::uint8_t, sizeof(T)> BytesOf(const T& record) {
  return std::span<const std::uint8_t, sizeof(T)>(StartOf(record), sizeof(T));
}

/// The record that follows `previous` in place.
template <Record T, Record Previous>
const T& RecordAfter(const Previous& previous) {
  return RecordAt<T>(EndOf(previous));
}

/// The `count` records of equal size that start at `bytes`, in place.
template <Record T>
std::span<const T> ArrayAt(const std::uint8_t* bytes, std::size_t count) {
  return {reinterpret_cast<const T*>(bytes), count};
}

/// The `length` characters that start at `bytes`, in place.
inline std::string_view TextAt(const std::uint8_t* bytes, std::size_t length) {
  return {reinterpret_cast<const char*>(bytes), length};
}

/// The text in a field that is filled up with zeros.
template <std::size_t Size>
constexpr std::string_view TextIn(const char (&field)[Size]) {
  std::size_t length = 0;
  while (length < Size && field[length] != 0) ++length;
  return {field, length};
}

/// Texts in the application image are followed by a zero byte when their length is odd.
constexpr std::size_t MadeEven(std::size_t length) { return length + length % 2; }

}  // namespace orvek::formats
