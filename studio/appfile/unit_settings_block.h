// The 64 bytes of the header that hold the unit's settings and a few of the application's.
#pragma once

#include "formats/application_header.h"
#include "studio/appfile/image_context.h"

namespace orvek::appfile {

/// The block as it is written; the section lengths that it holds and the trailer offset are
/// filled in by the image writer.
formats::UnitSettingsBlock WriteUnitSettingsBlock(const model::Application& app,
                                                  const Generation& generation);

/// Takes the block into the application: asks for the upload password where there is one, and
/// refuses the models and revisions that cannot be opened. Sets `context.revision`.
Status ReadUnitSettingsBlock(ReadContext& context, const formats::UnitSettingsBlock& block);

}  // namespace orvek::appfile
