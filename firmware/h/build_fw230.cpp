#include "firmware/h/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return boardh::kFw230; }
std::span<std::uint8_t> orvek::firmware::board::PrintMemory() {
  return boardh::PrintMapOf<boardh::kFw230>();
}
const orvek::firmware::boardh::UnitVariant& orvek::firmware::boardh::ThisUnit() {
  return kUpright230;
}

extern "C" {
const char* Driver1[10] = {};
const char* Driver2[10] = {};
unsigned char Msg_Cnt1 = 0;
unsigned char Msg_Cnt2 = 0;
}
