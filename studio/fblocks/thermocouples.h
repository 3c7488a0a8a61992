// The thermocouples that the analog inputs linearise: the inverse functions that turn microvolts
// into degrees, range by range, and the reference functions that give the cold junction's
// microvolts at its temperature. The coefficients are the published ones for millivolts; the
// generated source takes them rescaled for microvolts.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace orvek::fblocks {

/// One inverse function: its coefficients d0, d1 ... for millivolts, as published.
struct InverseRange {
  std::vector<const char*> d;
};

struct Thermocouple {
  char letter;
  int code;  ///< The channel type code of an input of this type.
  std::vector<InverseRange> inverse;
  /// Where the inverse functions meet, in microvolts: range k takes what lies up to limit k
  /// (below it where `nextAtLimit`), the last range up to `upper`.
  std::vector<int> limits;
  bool nextAtLimit;
  int lower, upper;              ///< In microvolts after the cold junction.
  int lowerMarker, upperMarker;  ///< What a reading beyond them gives, in 0.1 degree.
  /// The reference function, temperature to millivolts, of the cold junction's range.
  std::vector<const char*> reference;
  /// Type K's exponential term a0 (millivolts), a1 and a2; empty for the others.
  std::vector<const char*> exponential;
};

/// B, R, S, E, J, K, N, T: the order in which the generated source writes their tables.
const std::vector<Thermocouple>& Thermocouples();

/// A coefficient as a C literal of the published value times 10 to the power `shift`.
std::string Rescaled(const char* coefficient, int shift);

/// The temperature in degrees that the inverse function of range k gives for microvolts, in
/// double precision, from the same rescaled coefficients as the generated source.
double InverseInDouble(const Thermocouple& type, std::size_t range, double microvolts);

}  // namespace orvek::fblocks
