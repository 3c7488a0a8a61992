// The ladder image of an I/O unit's project that runs no block, linked as the firmware build
// links it: the generated ladder and analog sources with the objects of the unit's model folder.
#pragma once

#include <string>

#include "platform/os/bytes.h"
#include "studio/build/toolchain.h"
#include "studio/model/function_blocks.h"
#include "studio/model/product.h"
#include "tests/support/folders.h"

namespace orvek::build::test {

struct OkiLadderImage {
  std::string failures;  ///< The tools' messages; empty when the image was made.
  Bytes image;           ///< The ladder area's bytes; `folder`/MainLadder.o is its ELF file.
};

/// The analog set-up of an h140 (`product`) with its four default current outputs and its first
/// input 4 to 20 mA into D0140.
model::AnalogModuleConfig CurrentLoopConfig(model::ProductId product);

/// Builds the image in `folder` from `home`'s model folder of `product`.
OkiLadderImage LinkOkiLadderImage(const Toolchain& toolchain,
                                  const orvek::test::TemporaryHome& home, const Path& folder,
                                  model::ProductId product,
                                  const model::AnalogModuleConfig& analog);

}  // namespace orvek::build::test
