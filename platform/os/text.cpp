#include "platform/os/text.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace orvek::os {
namespace {

/// Windows-1252 is Latin-1 but for the codes 0x80 to 0x9F.
constexpr std::size_t kFirstOwnCode = 0x80;
constexpr std::u16string_view kOwnCharacters =
    u"€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

template <typename Number, typename... Base>
std::optional<Number> ParseWhole(std::string_view text, Base... base) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.begin(), text.end(), value, base...);
  if (error != std::errc{} || end != text.end()) return std::nullopt;
  return value;
}

}  // namespace

std::string Format(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  char* printed = nullptr;
  const int length = vasprintf(&printed, format, arguments);
  va_end(arguments);
  if (length < 0) return {};

  std::string text(printed, length);
  std::free(printed);
  return text;
}

std::string FormatFloatTrimZeros(float value) {
  std::string text = Format("%0.4f", value);
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return text;
  std::size_t end = text.size();
  while (end > point + 1 && text[end - 1] == '0') --end;
  const int decimals = std::max<int>(1, static_cast<int>(end - point - 1));
  return Format("%0.*f", decimals, value);
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Lower);
  return result;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, Lower, Lower);
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    parts.push_back(text.substr(0, end));
  }
  parts.push_back(text);
  return parts;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines = Split(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  for (std::string_view& line : lines) {
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  return lines;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos;) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::optional<std::int64_t> ParseInteger(std::string_view text, int base) {
  return ParseWhole<std::int64_t>(text, base);
}

std::int64_t LeadingInteger(std::string_view text, int base) {
  return std::strtoll(std::string(text).c_str(), nullptr, base);
}

double LeadingReal(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.begin(), text.end(), value);
  return value;
}

char16_t UnicodeOf(char ansi) {
  const auto code = static_cast<unsigned char>(ansi);
  const std::size_t own = code - kFirstOwnCode;
  return own < kOwnCharacters.size() ? kOwnCharacters[own] : code;
}

std::optional<char> AnsiOf(char16_t unicode) {
  const std::size_t own = kOwnCharacters.find(unicode);
  const auto ansi = static_cast<char>(own == kOwnCharacters.npos ? unicode : kFirstOwnCode + own);
  if (UnicodeOf(ansi) != unicode) return std::nullopt;
  return ansi;
}

}  // namespace orvek::os
