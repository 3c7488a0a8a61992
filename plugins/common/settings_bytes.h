// The form in which object records keep a plug-in's settings: its fields one after another, little
// endian, each text with its length before it.
//
// A record's fields are listed once, in a function template that hands each field to `io(field)`;
// `FieldWriter` writes them from a const record and `FieldReader` fills a record, so that the two
// directions cannot drift apart. A reader that runs short fails, and the fields after keep their
// values. A text may have at most `kMaxSettingsText` characters; a writer given a longer one
// writes it cut and says so, so that what it wrote can always be read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/os/bytes.h"
#include "platform/os/status.h"
#include "raster/geometry.h"

namespace orvek::plugins {

inline constexpr std::size_t kMaxSettingsText = 1024;
/// No display is larger: a size or position of a settings record beyond it is a damaged record.
inline constexpr int kMaxSettingsPixels = 4096;

constexpr bool InRange(int value, int low, int high) { return low <= value && value <= high; }
/// A length in pixels that a settings record may hold.
constexpr bool IsPixelLength(int value) { return InRange(value, 0, kMaxSettingsPixels); }
/// A rectangle of a display: its corners and its sides within `kMaxSettingsPixels`.
bool IsPixelRect(const raster::Rect& rect);
/// A picture of the library, or `none`.
constexpr bool IsPictureIndex(std::int32_t index, std::int32_t none) {
  return index == none || index >= 0;
}

/// A rectangle's four edges, left, top, right and bottom, as a record keeps them.
template <typename Io, typename Rect>
void VisitEdges(Io& io, Rect& rect) {
  io(rect.left);
  io(rect.top);
  io(rect.right);
  io(rect.bottom);
}

class FieldWriter {
 public:
  explicit FieldWriter(ByteWriter& out) : out_(out) {}

  /// Refuses the record when a text was too long; `what` names the settings.
  Status TextsFit(std::string_view what) const;

  void operator()(bool value) { out_.U8(value ? 1 : 0); }
  void operator()(char value) { out_.U8(static_cast<std::uint8_t>(value)); }
  void operator()(std::int8_t value) { out_.U8(static_cast<std::uint8_t>(value)); }
  void operator()(std::uint8_t value) { out_.U8(value); }
  void operator()(std::int32_t value) { out_.U32(static_cast<std::uint32_t>(value)); }
  void operator()(std::uint32_t value) { out_.U32(value); }
  void operator()(double value);
  void operator()(const std::u16string& text);
  void operator()(const std::string& text);
  void operator()(const raster::Rect& rect);
  template <typename E>
  requires std::is_enum_v<E>
  void operator()(E value) { (*this)(static_cast<std::int32_t>(value)); }
  template <typename T, std::size_t N>
  void operator()(const std::array<T, N>& values) {
    for (const T& value : values) (*this)(value);
  }

 private:
  std::size_t Length(std::size_t length);

  ByteWriter& out_;
  std::size_t tooLong_ = 0;
};

class FieldReader {
 public:
  explicit FieldReader(ByteReader& in) : in_(in) {}

  bool Ok() const { return in_.Ok(); }

  void operator()(bool& value) { value = in_.U8() != 0; }
  void operator()(char& value) { value = static_cast<char>(in_.U8()); }
  void operator()(std::int8_t& value) { value = static_cast<std::int8_t>(in_.U8()); }
  void operator()(std::uint8_t& value) { value = in_.U8(); }
  void operator()(std::int32_t& value) { value = in_.I32(); }
  void operator()(std::uint32_t& value) { value = in_.U32(); }
  void operator()(double& value);
  void operator()(std::u16string& text);
  void operator()(std::string& text);
  void operator()(raster::Rect& rect);
  template <typename E>
  requires std::is_enum_v<E>
  void operator()(E& value) {
    std::int32_t number = 0;
    (*this)(number);
    value = static_cast<E>(number);
  }
  template <typename T, std::size_t N>
  void operator()(std::array<T, N>& values) {
    for (T& value : values) (*this)(value);
  }

 private:
  ByteReader& in_;
};

/// A plug-in's settings record: its fields as `visit(io, settings)` lists them. The writer
/// refuses a text too long to be read back; the reader fails on bytes that end early and on
/// settings that `holdsTogether` refuses.
template <typename Settings, typename Visit>
Status WriteSettingsRecord(ByteWriter& out, const Settings& settings, Visit visit,
                           std::string_view what) {
  FieldWriter io(out);
  visit(io, settings);
  return io.TextsFit(what);
}
template <typename Settings, typename Visit, typename Check>
bool ReadSettingsRecord(ByteReader& in, Settings& settings, Visit visit, Check holdsTogether) {
  FieldReader io(in);
  visit(io, settings);
  return io.Ok() && holdsTogether(settings);
}

}  // namespace orvek::plugins
