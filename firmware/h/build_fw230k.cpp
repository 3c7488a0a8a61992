#include "firmware/h/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return boardh::kFw230k; }
std::span<std::uint8_t> orvek::firmware::board::PrintMemory() {
  return boardh::PrintMapOf<boardh::kFw230k>();
}
const orvek::firmware::boardh::UnitVariant& orvek::firmware::boardh::ThisUnit() { return kKeys230; }
