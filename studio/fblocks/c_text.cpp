/*
 * Builds text for generated C sources in one pass over the input: string literals with escapes,
 * and templates with their holes filled.
 */
#include "studio/fblocks/c_text.h"

#include "platform/os/text.h"

namespace orvek::fblocks {

std::string CStringLiteral(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    // Unsigned, because a negative char would print as more than three octal digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte >= 0x7F || c == '?') {
      // Three octal digits always end the escape, and '?' can start no trigraph.
      literal += os::Format("\\%03o", byte);
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

std::string FillHoles(std::string_view text, std::initializer_list<Hole> holes) {
  std::string filled;
  filled.reserve(text.size());
  while (!text.empty()) {
    const std::size_t open = text.find("{{");
    // An opening without a close ends the loop, and the rest is copied as it stands.
    const std::size_t close = open == std::string_view::npos ? open : text.find("}}", open);
    if (close == std::string_view::npos) break;
    filled += text.substr(0, open);
    const std::string_view name = text.substr(open + 2, close - open - 2);
    const Hole* hole = nullptr;
    for (const Hole& candidate : holes) {
      // Of two holes with the same name, the last wins.
      if (candidate.first == name) hole = &candidate;
    }
    filled += hole ? hole->second : text.substr(open, close + 2 - open);
    // Only the template is searched, so "{{" inside a filling is never taken for a hole.
    text.remove_prefix(close + 2);
  }
  filled += text;
  return filled;
}

}  // namespace orvek::fblocks
