/*
 * Gives tests their paths, throwaway folders and throwaway installations. TemporaryHome opens an
 * installation on a folder of its own and exports it as ORVEK_HOME. Its file methods resolve names
 * there and throw through Must when refused.
 */
#include "tests/support/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/outcomes.h"

namespace orvek::test {

Path SourceFolder() { return ORVEK_SOURCE_FOLDER; }

Path BuildFolder() { return os::ShippedFolder().parent_path().parent_path(); }

Path PicturePath(std::string_view name) {
  const Path folder = BuildFolder() / "pictures";
  EXPECT_OK(os::MakeFolder(folder));
  return folder / (std::string(name) + ".png");
}

TemporaryFolder::TemporaryFolder() {
  // The process's number tells the check that a folder of a killed run is no one's.
  std::string pattern = std::filesystem::temp_directory_path() /
                        ("orvek test-" + std::to_string(::getpid()) + "-XXXXXX");
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("Can not create " + pattern);
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // With an error code remove_all reports a failure instead of throwing from the destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

// Get() works here because the TemporaryFolder base is built before Installation.
TemporaryHome::TemporaryHome() : Installation(Must(Open(Get(), os::ShippedFolder()))) {
  ::setenv("ORVEK_HOME", Home().c_str(), /*overwrite=*/1);
}

void TemporaryHome::Write(std::string_view name, std::string_view contents) const {
  Must(os::MakeFolder(Resolve(name).parent_path()));
  Must(os::ReplaceFile(Resolve(name), contents));
}

std::string TemporaryHome::Read(std::string_view name) const {
  return Must(os::ReadTextFile(Resolve(name)));
}

void TemporaryHome::Remove(std::string_view name) const { Must(os::RemoveFile(Resolve(name))); }

}  // namespace orvek::test
