// What the tests of a project on the panel start from: ladder blocks compiled and stored as the
// ladder editor stores them, and the application image as a download writes it.
#pragma once

#include <string>
#include <vector>

#include "platform/os/bytes.h"
#include "platform/os/installation.h"
#include "studio/model/application.h"

namespace orvek::build::test {

/// Compiles a block drawn line by line (see tests/ladder/block/support/drawn_block.h) for a 760
/// panel and stores it in the installation's library; the test fails if it does not compile.
void StoreCompiledBlock(const os::Installation& home, const std::string& name,
                        const std::vector<std::string>& rungs);

/// Compiles the project as a download does and writes its application file.
Bytes WriteDownloadImage(model::Application& app, const os::Installation& home);

}  // namespace orvek::build::test
