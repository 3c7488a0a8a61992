#include "platform/os/shipped_files.h"

#include <unistd.h>

#include <cstdint>
#include <map>

#include "platform/os/text.h"

namespace orvek::os {
namespace {

namespace fs = std::filesystem;

/// A line for each installed file: its fingerprint, a blank and its name.
constexpr const char* kListName = ".installed";
using Fingerprints = std::map<std::string, std::string>;

/// The 64-bit FNV-1a hash of the contents; empty for a file that cannot be read.
std::string Fingerprint(const Path& file) {
  const Result<Bytes> contents = ReadFile(file);
  if (!contents) return {};
  std::uint64_t hash = 0xCBF29CE484222325;
  for (const std::uint8_t byte : *contents) hash = (hash ^ byte) * 0x100000001B3;
  return std::to_string(hash);
}

Fingerprints ReadList(const Path& home) {
  Fingerprints installed;
  const std::string text = ReadTextFile(home / kListName).ValueOr({});
  for (const std::string_view line : Lines(text)) {
    const std::size_t blank = line.find(' ');
    if (blank != line.npos) installed.emplace(line.substr(blank + 1), line.substr(0, blank));
  }
  return installed;
}

Status WriteList(const Path& home, const Fingerprints& installed) {
  std::string text;
  for (const auto& [name, fingerprint] : installed) text += fingerprint + " " + name + "\n";
  return ReplaceFile(home / kListName, text);
}

/// Quicker than CopyFile, which waits for the disk: this copy can be made again.
Status Install(const Path& from, const Path& to) {
  ORVEK_TRY(MakeFolder(to.parent_path()));
  const Path beside = to.parent_path() / Format(".orvek-%d.tmp", ::gettid());
  std::error_code error;
  fs::copy_file(from, beside, fs::copy_options::overwrite_existing, error);
  if (!error) fs::permissions(beside, fs::perms::owner_write, fs::perm_options::add, error);
  if (!error) fs::rename(beside, to, error);
  if (error) {
    std::error_code ignored;
    fs::remove(beside, ignored);
    return Failure(Format("Can not install %s: %s.", to.c_str(), error.message().c_str()));
  }
  return {};
}

}  // namespace

Status InstallShippedFiles(const Path& shipped, const Path& home) {
  const Fingerprints before = ReadList(home);
  Fingerprints installed = before;

  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped, error)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(shipped);
    const std::string wanted = Fingerprint(entry.path());
    const std::string present = Fingerprint(home / name);
    if (present != wanted) {
      const bool edited = FileExists(home / name) && present != installed[name];
      if (edited) continue;
      ORVEK_TRY(Install(entry.path(), home / name));
    }
    installed[name] = wanted;
  }
  return installed == before ? Status() : WriteList(home, installed);
}

}  // namespace orvek::os
