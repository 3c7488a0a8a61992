// "Ladder_Range.inf": how the configuration program tells the ladder editor which kind of panel the
// open application is for, and which operand ranges to offer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "platform/os/status.h"

namespace orvek::ladder {

/// The profile's name as the installation resolves it.
inline constexpr std::string_view kRangeProfileName = "..\\Config\\Ladder_Range.inf";

/// The kinds of panel that the profile tells apart.
enum class ProfileProduct {
  Family760,
  Arm,  ///< The other models on the processor of the 760 family.
  Other,
};

struct LadderRangeProfile {
  /// "760", "Arm" or anything else. It decides how generated code reaches the counters.
  std::string product;
  /// The highest number of a D or @ operand, and of an R operand.
  std::uint32_t dataRegisterMax = 0;
  std::uint32_t retentiveRegisterMax = 0;
  /// The "Valid range:- ..." texts for the editor's status bar, by their keys.
  std::map<std::string, std::string, std::less<>> rangeTexts = {};

  /// The range text of a key such as "Timer1"; "Error" when the profile lacks it.
  std::string ReadLadderRange(std::string_view key) const;

  bool operator==(const LadderRangeProfile&) const = default;
};

/// The profile that the configuration program gives a kind of panel.
LadderRangeProfile StandardRangeProfile(ProfileProduct product);

Status WriteLadderRangeProfile(const Path& file, ProfileProduct product);

/// A missing file or key gives the product "Error" and the limit 0.
LadderRangeProfile ReadLadderRangeProfile(const Path& file);

}  // namespace orvek::ladder
