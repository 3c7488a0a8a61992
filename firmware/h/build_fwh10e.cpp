#include "firmware/h/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return boardh::kFwh10e; }
const orvek::firmware::boardh::UnitVariant& orvek::firmware::boardh::ThisUnit() { return kH10e; }
