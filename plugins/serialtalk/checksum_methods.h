// The checksum methods that a frame may carry and their variants, as the installation's wizard file
// lists them; the record keeps the positions of the chosen ones.
#pragma once

#include <string>
#include <vector>

#include "platform/os/files.h"
#include "plugins/common/plugin_exports.h"

namespace orvek::serialtalk {

struct ChecksumMethod {
  std::string name;
  std::vector<std::string> variants;
};

/// Section "TransmitInfo": "ChecksumCnt" methods named "ChecksumType1"... with, in the sections
/// "ChkSumType1"..., "CntType" variants named "SubType1".... A missing file gives none, a missing
/// name "1", a missing count none.
ORVEK_PLUGIN_EXPORT std::vector<ChecksumMethod> ReadChecksumMethods(const Path& wizardInfo);

struct ChecksumChoice {
  int method = 0;
  int variant = 0;
};

/// The positions to store for what the two lists show: the method's when the file names it so
/// there, and the variant's of that method whose name is shown (the last of equal names); 0 for
/// what the file does not confirm.
ORVEK_PLUGIN_EXPORT ChecksumChoice ChosenChecksum(const std::vector<ChecksumMethod>& methods,
                                                  int methodPosition, const std::string& methodText,
                                                  const std::string& variantText);

}  // namespace orvek::serialtalk
