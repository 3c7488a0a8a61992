/*
 * Writes and reads the single fields of a settings record, low word first and each text behind a
 * 16-bit length. The writer cuts a text that is too long and remembers its length, so the record
 * stays readable and TextsFit can refuse it once all fields are written. The reader fails the
 * input on a length beyond the same limit.
 */
#include "plugins/common/settings_bytes.h"

#include <bit>

#include "platform/os/text.h"

namespace orvek::plugins {

void FieldWriter::operator()(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  out_.U32(static_cast<std::uint32_t>(bits));
  out_.U32(static_cast<std::uint32_t>(bits >> 32));
}

bool IsPixelRect(const raster::Rect& rect) {
  const auto coordinate = [](int value) {
    return InRange(value, -kMaxSettingsPixels, kMaxSettingsPixels);
  };
  const auto extent = [](int from, int to) {
    // The subtraction cannot overflow, because the coordinate checks run first and bound the
    // difference to twice kMaxSettingsPixels.
    return InRange(to > from ? to - from : from - to, 0, kMaxSettingsPixels);
  };
  return coordinate(rect.left) && coordinate(rect.top) && coordinate(rect.right) &&
         coordinate(rect.bottom) && extent(rect.left, rect.right) && extent(rect.top, rect.bottom);
}

Status FieldWriter::TextsFit(std::string_view what) const {
  if (tooLong_ == 0) return {};
  return Failure(os::Format("A text of %.*s has %zu characters, more than the file can hold (%zu).",
                            static_cast<int>(what.size()), what.data(), tooLong_,
                            kMaxSettingsText));
}

std::size_t FieldWriter::Length(std::size_t length) {
  if (length <= kMaxSettingsText) return length;
  // Keeps the greatest excess length, which TextsFit later reports; zero means that every text so
  // far fitted.
  if (length > tooLong_) tooLong_ = length;
  return kMaxSettingsText;
}

void FieldWriter::operator()(const std::u16string& text) {
  const std::size_t length = Length(text.size());
  out_.U16(static_cast<std::uint16_t>(length));
  for (std::size_t unit = 0; unit < length; ++unit) out_.U16(text[unit]);
}

void FieldWriter::operator()(const std::string& text) {
  const std::size_t length = Length(text.size());
  out_.U16(static_cast<std::uint16_t>(length));
  out_.Text(std::string_view(text).substr(0, length));
}

void FieldWriter::operator()(const raster::Rect& rect) {
  for (const int edge : {rect.left, rect.top, rect.right, rect.bottom}) (*this)(edge);
}

void FieldReader::operator()(double& value) {
  const std::uint64_t low = in_.U32();
  // Read in its own statement because the order of two reads inside one expression is not fixed.
  const std::uint64_t high = in_.U32();
  value = std::bit_cast<double>(low | high << 32);
}

void FieldReader::operator()(std::u16string& text) {
  const std::size_t length = in_.U16();
  // Fails before the text is touched, so the field keeps its earlier value.
  if (length > kMaxSettingsText) return in_.Fail();
  text.clear();
  // Checking the input at each unit ends the loop soon after the bytes run out.
  for (std::size_t unit = 0; unit < length && in_.Ok(); ++unit) text += in_.U16();
}

void FieldReader::operator()(std::string& text) {
  const std::size_t length = in_.U16();
  if (length > kMaxSettingsText) return in_.Fail();
  text = in_.Text(length);
}

void FieldReader::operator()(raster::Rect& rect) {
  for (int* edge : {&rect.left, &rect.top, &rect.right, &rect.bottom}) (*this)(*edge);
}

}  // namespace orvek::plugins
