/*
 * Builds the text of the range profile for a kind of panel and reads such a text back into a
 * `LadderRangeProfile`. Writing sends the result of `ProfileText` to the file, while the standard
 * profile parses the same text in memory. Both ways of getting a profile end in `ProfileFrom`,
 * which fills gaps with defaults instead of failing, so a reader has to look at the values to
 * notice that something was missing.
 */
#include "ladder/block/range_profile.h"

#include <algorithm>

#include "platform/os/profile.h"
#include "platform/os/text.h"

namespace orvek::ladder {
namespace {

// `ProfileText` spells this section out in its first line, so the two must change together.
constexpr std::string_view kSection = "Range";
// Stands for a missing product as well as a missing range text. A missing limit becomes 0 instead.
constexpr std::string_view kMissing = "Error";

/// The same for every kind of panel. The spelling of the keys is part of the format.
constexpr std::string_view kRanges = R"(
DataRegister_MinRange=0
DataRegister_MaxRange=999
RetentiveRegiater_MinRange=0
RetentiveRegiater_MaxRange=1399

Timer1=Valid range:- (D:0-0999) (R:0-1399) (K:0-9999) (@:0-0999) (S:0-63) (J:0-312) (U:0-6) (L:0-6)
Timer2=Valid range:- For 10ms base - (T:0-30) For 100ms base - (T:31-95) For 1sec base - (T:96-127)

Equalto1=Valid range:- (D:0-0999) (R:0-1399) (T:0-127) (@:0-0999) (S:0-63) (J:0-312) (U:0-6) (L:0-6)
Equalto2=Valid range:- (D:0-0999) (R:0-1399) (K:0-9999) (T:0-127) (@:0-0999) (S:0-63) (J:0-312) (U:0-6) (L:0-6)
Equaltodouble1=Valid range:- (D:0-0999) (R:0-1399) (C:0-177) (@:0-0999) (S:0-63)
Equaltodouble2=Valid range:- (D:0-0999) (R:0-1399) (K:0-9999) (C:0-177) (@:0-0999) (S:0-63)
Equaltofloat1=Valid range:- (D:0-0999) (@:0-0999)
Equaltofloat2=Valid range:- (D:0-0999) (K:0-9999) (@:0-0999)

Addition1=Valid range:- (D:0-0999) (R:0-1399) (K:0-9999) (T:0-127) (@:0-0999) (S:0-63) (J:0-312) (U:0-6) (L:0-6)
Addition2=Valid range:- (D:0-0999) (@:0-0999) (S:0-63) (J:0-312) (L:0-6)
Additiondouble1=Valid range:- (D:0-0999) (R:0-1399) (K:0-9999) (C:0-177) (@:0-0999) (S:0-63)
Additiondouble2=Valid range:- (D:0-1999) (@:0-1999) (S:0-63)
Additionfloat1=Valid range:- (D:0-0999) (K:0-9999) (@:0-0999)
Additionfloat2=Valid range:- (D:0-0999) (@:0-0999)

MoveWord1=Valid range:- (D:0-0999) (R:0-1399) (T:0-127) (K:0-9999) (@:0-0999) (S:0-63) (J:0-312) (U:0-6) (L:0-6) (H:0-FFFF)
MoveWord2=Valid range:- (D:0-0999) (R:0-1399) (T:0-127) (@:0-999) (S:0-63) (J:0-312) (L:0-6)
MoveDoubleWord1=Valid range:- (D:0-0999) (R:0-1399) (C:0-177) (K:0-9999) (@:0-0999) (S:0-63)
MoveDoubleWord2=Valid range:- (D:0-0999) (R:0-1399) (C:0-177) (@:0-0999) (S:0-63)

Counter1=Valid range:- (D:0-0999) (R:0-1399) (K:0-4294967295) (@:0-0999) (S:0-63) (J:0-312) (U:0-6) (L:0-6)
Counter2=Valid range:- (C:0-177)

Shift_RotateWord1=Valid range:- (D:0-0999) (K:0-9999) (@:0-0999) (S:0-63) (J:0-312) (U:0-6) (L:0-6)
Shift_RotateWord2=Valid range:- (D:0-0999) (@:0-0999) (S:0-63) (J:0-312) (L:0-6)
Shift_RotateDoubleWord1=Valid range:- (D:0-0999) (K:0-9999) (@:0-0999) (S:0-63)
Shift_RotateDoubleWord2=Valid range:- (D:0-0999) (@:0-0999) (S:0-63)

Log_Antilog1=Valid range:- (D:0-0999) (K:0-9999) (@:0-0999)
Log_Antilog2=Valid range:- (D:0-0999) (@:0-0999)

Normally_OC=Valid range:- (B:0-4999) (X:0-99) (Y:0-99) (s:0-99)
Leading_Trailing Edge=Valid range:- (B:0-4999)
Output_Set_Reset=Valid range:- (B:0-4999) (Y:0-99) (s:0-99)
Imm_Normally_OC=Valid range:- (X:0-99)
Imm_Output_Set_Reset=Valid range:- (Y:0-99)
)";

// `kRanges` begins with a line break, which ends the product line before it. The text is put
// together with bare LF, and the last step turns each into CR LF, so no part may contain CR LF
// already.
std::string ProfileText(ProfileProduct product) {
  std::string text = "[Range]";
  // Of the 760 family's two lines a reader sees the first.
  if (product == ProfileProduct::Family760) text += "\nProduct=760";
  text += product == ProfileProduct::Other ? "\nProduct=0" : "\nProduct=Arm";
  text += kRanges;
  return os::ReplaceAll(text, "\n", "\r\n");
}

LadderRangeProfile ProfileFrom(const os::Profile& file) {
  const auto limit = [&](std::string_view key) -> std::uint32_t {
    // A negative number becomes 0 here; converted to unsigned as it is, it would turn into a huge
    // limit.
    return std::max(file.Number(kSection, key), 0);
  };
  LadderRangeProfile profile{
      .product = file.Text(kSection, "Product").value_or(std::string(kMissing)),
      .dataRegisterMax = limit("DataRegister_MaxRange"),
      .retentiveRegisterMax = limit("RetentiveRegiater_MaxRange")};
  for (const os::Profile::Entry& entry : file.Entries()) {
    if (os::EqualsIgnoringCase(entry.section, kSection)) {
      // The whole section goes in, so the product and the limits can be looked up as texts too.
      // `emplace` keeps the first of two equal keys.
      profile.rangeTexts.emplace(entry.key, entry.value);
    }
  }
  return profile;
}

}  // namespace

std::string LadderRangeProfile::ReadLadderRange(std::string_view key) const {
  // Unlike the section name above, the key must match in case.
  const auto found = rangeTexts.find(key);
  return found == rangeTexts.end() ? std::string(kMissing) : found->second;
}

// Goes through the text rather than filling the fields directly, so that the limits and range
// texts have `kRanges` as their one source.
LadderRangeProfile StandardRangeProfile(ProfileProduct product) {
  return ProfileFrom(os::Profile(ProfileText(product)));
}

Status WriteLadderRangeProfile(const Path& file, ProfileProduct product) {
  // The error text is fixed: it names the profile whatever path `file` holds.
  if (!os::ReplaceFile(file, ProfileText(product))) {
    return Failure("Error in opening file 'Ladder_Range.inf'");
  }
  return {};
}

LadderRangeProfile ReadLadderRangeProfile(const Path& file) {
  // A failed read gives an empty profile and no status: the product and every range text are then
  // "Error", and both limits are 0.
  return ProfileFrom(os::Profile::Read(file).ValueOr({}));
}

}  // namespace orvek::ladder
