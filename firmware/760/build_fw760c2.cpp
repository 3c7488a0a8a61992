/*
 * Supplies both records that `InitScreen` reads: the shared variant and the board's.
 */
#include "firmware/760/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return board760::kFw760c2; }
const orvek::firmware::board760::BoardVariant& orvek::firmware::board760::ThisBoard() {
  return kPaletteBoard;
}
