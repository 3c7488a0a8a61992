// The file of the panel's tags that Orvek32 writes for the screen monitor: the addresses, as
// texts, of every tag of the panel's own node that the application refers to.
// See docs/formats/monitor.md.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvek::formats {

/// Its name in the working folder.
inline constexpr std::string_view kTagInfoFileName = "STagInfo.bin";

/// The longest text that its length byte can give.
inline constexpr std::size_t kLongestTagInfoText = 0xFF;

/// The bytes that `texts` take: the count, then each text after its length byte. Longer texts
/// keep their first `kLongestTagInfoText` characters, and a count beyond 0xFFFF its first texts.
template <typename Texts>
constexpr std::size_t TagInfoSize(const Texts& texts) {
  std::size_t size = 2;
  std::size_t count = 0;
  for (const std::string_view text : texts) {
    if (count++ == 0xFFFF) break;
    size += 1 + std::min(text.size(), kLongestTagInfoText);
  }
  return size;
}

/// Writes `texts` into `out`, which holds at least `TagInfoSize(texts)` bytes; the bytes written,
/// or 0 when `out` is too short.
template <typename Texts>
constexpr std::size_t WriteTagInfo(std::span<std::uint8_t> out, const Texts& texts) {
  const std::size_t size = TagInfoSize(texts);
  if (out.size() < size) return 0;
  std::size_t count = 0;
  std::size_t at = 2;
  for (const std::string_view text : texts) {
    if (count == 0xFFFF) break;
    ++count;
    const std::size_t length = std::min(text.size(), kLongestTagInfoText);
    out[at++] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < length; ++i) out[at++] = static_cast<std::uint8_t>(text[i]);
  }
  out[0] = static_cast<std::uint8_t>(count);
  out[1] = static_cast<std::uint8_t>(count >> 8);
  return size;
}

/// Calls `visit` with each text of `bytes` in file order. A file that ends early gives the texts
/// that it holds, the last one as far as it goes; bytes after the counted texts are not read.
template <typename Visit>
void ReadTagInfo(std::span<const std::uint8_t> bytes, Visit visit) {
  if (bytes.size() < 2) return;
  const std::size_t count = bytes[0] | static_cast<std::size_t>(bytes[1]) << 8;
  std::size_t at = 2;
  for (std::size_t i = 0; i < count && at < bytes.size(); ++i) {
    const std::size_t stated = bytes[at++];
    const std::size_t length = std::min(stated, bytes.size() - at);
    visit(std::string_view(reinterpret_cast<const char*>(bytes.data() + at), length));
    at += length;
  }
}

}  // namespace orvek::formats
