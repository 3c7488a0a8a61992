/*
 * Reads the checksum methods and their variants from the wizard profile, and turns what two lists
 * show back into the positions that the record stores. A position is an index into the vector that
 * ReadChecksumMethods returns, so ChosenChecksum must get the same vector that filled the lists.
 * Counts go through LeadingNumber, so the fallback "Error" counts as 0 and ends the loop before it
 * starts.
 */
#include "plugins/serialtalk/checksum_methods.h"

#include <algorithm>

#include "platform/os/profile.h"
#include "plugins/serialtalk/operand_fields.h"

namespace orvek::serialtalk {
namespace {

/// The value as an 80-character buffer takes it.
std::string Value(const os::Profile& profile, const std::string& section, const std::string& key,
                  const char* fallback) {
  // Cut at 79 characters, as the eightieth holds the terminator.
  return profile.Text(section, key).value_or(fallback).substr(0, 79);
}

/// More methods or variants than a list could offer are a damaged file: the rest are not read.
constexpr int kMostListed = 32;

}  // namespace

std::vector<ChecksumMethod> ReadChecksumMethods(const Path& wizardInfo) {
  std::vector<ChecksumMethod> methods;
  const Result<os::Profile> profile = os::Profile::Read(wizardInfo);
  if (!profile) return methods;
  const int count =
      std::min(LeadingNumber(Value(*profile, "TransmitInfo", "ChecksumCnt", "Error")), kMostListed);
  // Keys count from 1 and positions from 0: "ChecksumType1" becomes position 0.
  for (int i = 1; i <= count; ++i) {
    ChecksumMethod method;
    method.name = Value(*profile, "TransmitInfo", "ChecksumType" + std::to_string(i), "1");
    const std::string section = "ChkSumType" + std::to_string(i);
    const int variants =
        std::min(LeadingNumber(Value(*profile, section, "CntType", "Error")), kMostListed);
    for (int j = 1; j <= variants; ++j) {
      method.variants.push_back(Value(*profile, section, "SubType" + std::to_string(j), "1"));
    }
    methods.push_back(std::move(method));
  }
  return methods;
}

ChecksumChoice ChosenChecksum(const std::vector<ChecksumMethod>& methods, int methodPosition,
                              const std::string& methodText, const std::string& variantText) {
  ChecksumChoice choice;
  // A list without a selection passes -1, which ends here with both positions 0.
  if (methodPosition < 0 || methodPosition >= static_cast<int>(methods.size()) ||
      methods[static_cast<std::size_t>(methodPosition)].name != methodText) {
    return choice;
  }
  choice.method = methodPosition;
  const std::vector<std::string>& variants =
      methods[static_cast<std::size_t>(methodPosition)].variants;
  // The loop runs on after a match: for variants A, B, A the text A gives 2.
  for (int j = 0; j < static_cast<int>(variants.size()); ++j) {
    if (variants[static_cast<std::size_t>(j)] == variantText) choice.variant = j;
  }
  return choice;
}

}  // namespace orvek::serialtalk
