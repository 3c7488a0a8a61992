#include "firmware/h/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return boardh::kFwh10b; }
std::span<std::uint8_t> orvek::firmware::board::PrintMemory() {
  return boardh::PrintMapOf<boardh::kFwh10b>();
}
const orvek::firmware::boardh::UnitVariant& orvek::firmware::boardh::ThisUnit() { return kH10b; }
