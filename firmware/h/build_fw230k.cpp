#include "firmware/h/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return boardh::kFw230k; }
const orvek::firmware::boardh::UnitVariant& orvek::firmware::boardh::ThisUnit() { return kKeys230; }
