#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"

namespace orvek::os {

/// A text of "[section]" and "key = value" lines. Sections and keys are case-blind and may hold
/// blanks; of two equal keys the first counts; a line that starts with ';' is a comment.
class Profile {
 public:
  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };

  Profile() = default;
  explicit Profile(std::string_view text);
  static Result<Profile> Read(const Path& path);

  /// The value without the blanks, or the pair of quotes, around it.
  std::optional<std::string> Text(std::string_view section, std::string_view key) const;

  /// The number that the value starts with; `fallback` if the key is missing.
  int Number(std::string_view section, std::string_view key, int fallback = 0) const;

  /// In the order of the text.
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace orvek::os
