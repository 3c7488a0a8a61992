/*
 * Gives the shared code its build record through one link-time definition.
 */
#include "firmware/760/variants.h"

const orvek::firmware::Variant& orvek::firmware::ThisBuild() { return board760::kFw760; }
