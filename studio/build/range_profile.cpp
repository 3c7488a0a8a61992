/*
 * Sorts a product into one of three profile kinds and writes the matching profile to the path that
 * the installation resolves.
 */
#include "studio/build/range_profile.h"

namespace orvek::build {

ladder::ProfileProduct ProfileProductOf(model::ProductId product) {
  // Tested first, so a 760 model that also has an Ethernet port is Family760, not Arm.
  if (model::IsModel760Family(product)) return ladder::ProfileProduct::Family760;
  if (model::ModelHasEthernetPort(product) || product == 721 || product == 722) {
    return ladder::ProfileProduct::Arm;
  }
  return ladder::ProfileProduct::Other;
}

Status WriteLadderRangeProfile(const os::Installation& installation, model::ProductId product) {
  return ladder::WriteLadderRangeProfile(installation.Resolve(ladder::kRangeProfileName),
                                         ProfileProductOf(product));
}

}  // namespace orvek::build
