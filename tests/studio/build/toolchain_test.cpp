/*
 * Checks that the search for the toolchain names the missing compiler when PATH leads to an empty
 * folder.
 */
#include "studio/build/toolchain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

TEST(Toolchain, NamesTheCompilerThatIsMissing) {
  const test::TemporaryFolder empty;
  const char* held = std::getenv("PATH");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string path = held != nullptr ? held : "";
  ::setenv("PATH", empty.Get().c_str(), 1);
  const auto toolchain = Toolchain::Find();
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(test::RefusalText(toolchain),
            "The ARM compiler arm-none-eabi-gcc is not installed, so no firmware can be built.");
}

}  // namespace
}  // namespace orvek::build
