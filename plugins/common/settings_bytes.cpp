#include "plugins/common/settings_bytes.h"

#include <bit>

namespace orvek::plugins {
namespace {

// No text of a settings record comes near this; a longer length is a damaged record.
constexpr std::size_t kMaxTextLength = 1024;

}  // namespace

void FieldWriter::operator()(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  out_.U32(static_cast<std::uint32_t>(bits));
  out_.U32(static_cast<std::uint32_t>(bits >> 32));
}

void FieldWriter::operator()(const std::u16string& text) {
  out_.U16(static_cast<std::uint16_t>(text.size()));
  for (const char16_t unit : text) out_.U16(unit);
}

void FieldWriter::operator()(const std::string& text) {
  out_.U16(static_cast<std::uint16_t>(text.size()));
  out_.Text(text);
}

void FieldWriter::operator()(const raster::Rect& rect) {
  for (const int edge : {rect.left, rect.top, rect.right, rect.bottom}) (*this)(edge);
}

void FieldReader::operator()(double& value) {
  const std::uint64_t low = in_.U32();
  const std::uint64_t high = in_.U32();
  value = std::bit_cast<double>(low | high << 32);
}

void FieldReader::operator()(std::u16string& text) {
  const std::size_t length = in_.U16();
  if (length > kMaxTextLength) return in_.Fail();
  text.clear();
  for (std::size_t unit = 0; unit < length && in_.Ok(); ++unit) text += in_.U16();
}

void FieldReader::operator()(std::string& text) {
  const std::size_t length = in_.U16();
  if (length > kMaxTextLength) return in_.Fail();
  text = in_.Text(length);
}

void FieldReader::operator()(raster::Rect& rect) {
  for (int* edge : {&rect.left, &rect.top, &rect.right, &rect.bottom}) (*this)(*edge);
}

}  // namespace orvek::plugins
