#include "platform/os/bytes.h"

#include <bit>

namespace orvek {

ByteView ByteReader::Take(std::size_t count) {
  if (count > Remaining()) {
    Fail();
    return {};
  }
  position_ += count;
  return bytes_.subspan(position_ - count, count);
}

float ByteReader::F32() { return std::bit_cast<float>(U32()); }

std::string ByteReader::PaddedText(std::size_t size) {
  const std::string_view field = AsText(Take(size));
  return std::string(field.substr(0, field.find('\0')));
}

std::uint32_t ByteReader::Unsigned(std::size_t size) {
  std::uint32_t value = 0;
  int shift = 0;
  for (const std::uint32_t byte : Take(size)) {
    value |= byte << shift;
    shift += 8;
  }
  return value;
}

void ByteWriter::Put(ByteView bytes) {
  size_ += bytes.size();
  if (!counting_) bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Fill(std::size_t count, std::uint8_t value) {
  size_ += count;
  if (!counting_) bytes_.insert(bytes_.end(), count, value);
}

void ByteWriter::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void ByteWriter::PaddedText(std::string_view text, std::size_t size, char padding) {
  text = text.substr(0, size);
  Text(text);
  Fill(size - text.size(), static_cast<std::uint8_t>(padding));
}

void ByteWriter::Unsigned(std::uint32_t value, std::size_t size) {
  size_ += size;
  if (counting_) return;
  for (; size > 0; --size, value >>= 8) bytes_.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace orvek
