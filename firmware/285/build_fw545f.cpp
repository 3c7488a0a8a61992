/*
 * Ties this build to the kFw545f variant and the colour board.
 */
#include "firmware/285/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return board285::kFw545f; }
const orvek::firmware::board285::BoardVariant& orvek::firmware::board285::ThisBoard() {
  return kColourBoard;
}
