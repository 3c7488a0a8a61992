#include "emulator/boards/state_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace orvek::emulator {

std::optional<std::vector<std::uint8_t>> StateFolder::Load(std::string_view name) const {
  return ReadWholeFile(folder_ / name);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(error ? 0 : size);
  if (error || !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
    throw std::runtime_error("Cannot read " + path.string());
  }
  return bytes;
}

// Written beside, flushed to the disk, then renamed over the old file.
void StateFolder::Save(std::string_view name, std::span<const std::uint8_t> bytes) const {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  const std::filesystem::path path = folder_ / name;
  const std::filesystem::path beside = folder_ / (std::string(name) + ".new");
  std::FILE* file = std::fopen(beside.c_str(), "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                 std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const int reason = errno;
  if (file) written = std::fclose(file) == 0 && written;
  if (!written || std::rename(beside.c_str(), path.c_str()) != 0) {
    std::remove(beside.c_str());
    throw std::runtime_error("Cannot write " + path.string() + ": " + std::strerror(reason));
  }
}

}  // namespace orvek::emulator
