/*
 * Parses text made of [section] lines and key=value lines into a flat list in file order, which
 * lookups search from the front. Sections and keys match regardless of case, and of duplicates the
 * first wins.
 */
#include "platform/os/profile.h"

#include "platform/os/text.h"

namespace orvek::os {
namespace {

std::string_view Unquoted(std::string_view value) {
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  return quoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

Profile::Profile(std::string_view text) {
  std::string section;
  for (std::string_view line : Lines(text)) {
    line = Trim(line);
    const std::size_t equals = line.find('=');
    if (line.starts_with('[')) {
      // For "[Port]" the bracket is at 5, so 4 characters from position 1 are taken. Without a
      // closing bracket the rest of the line is the name.
      section = Trim(line.substr(1, line.find(']') - 1));
    } else if (!line.starts_with(';') && equals != line.npos) {
      // Only the first equals sign splits, so a value may contain more. Trimming comes before
      // unquoting, which keeps blanks inside quotes.
      entries_.push_back({section, std::string(Trim(line.substr(0, equals))),
                          std::string(Unquoted(Trim(line.substr(equals + 1))))});
    }
  }
}

Result<Profile> Profile::Read(const Path& path) {
  const Result<std::string> text = ReadTextFile(path);
  ORVEK_TRY(text);
  return Profile(*text);
}

std::optional<std::string> Profile::Text(std::string_view section, std::string_view key) const {
  for (const Entry& entry : entries_) {
    if (EqualsIgnoringCase(entry.section, Trim(section)) &&
        EqualsIgnoringCase(entry.key, Trim(key))) {
      return entry.value;
    }
  }
  return std::nullopt;
}

int Profile::Number(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = Text(section, key);
  // The fallback is for a missing key only; a value that is there is always converted.
  return value ? static_cast<int>(LeadingInteger(*value)) : fallback;
}

}  // namespace orvek::os
