// The smallest boards, as the budget sees them: the linked h140 image's variant, with the I/O
// units' flash and small tables, a 1-bit display of 128 x 64 pixels, no logger and no network.
#include "firmware/h/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() {
  return orvek::firmware::boardh::kFwh140img;
}
std::span<std::uint8_t> orvek::firmware::board::PrintMemory() {
  return orvek::firmware::boardh::PrintMapOf<orvek::firmware::boardh::kFwh140img>();
}
/// Its graphic display counted too.
const orvek::firmware::boardh::UnitVariant& orvek::firmware::boardh::ThisUnit() { return kH140; }
