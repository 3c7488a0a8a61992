// The folder in which a board keeps what survives a power cut: its flash, EEPROM, battery RAM
// and clock. Each file is replaced whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvek::emulator {

/// A file's bytes; nothing when it does not exist. Throws `std::runtime_error` when it exists but
/// cannot be read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

class StateFolder {
 public:
  explicit StateFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& Path() const { return folder_; }

  /// Nothing when the file does not exist; an error when it cannot be read.
  std::optional<std::vector<std::uint8_t>> Load(std::string_view name) const;
  /// Creates the folder when needed; throws `std::runtime_error` with a message on failure.
  void Save(std::string_view name, std::span<const std::uint8_t> bytes) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace orvek::emulator
