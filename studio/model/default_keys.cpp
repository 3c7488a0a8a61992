/*
 * Fills the key list of an application or of its password screen from constant tables picked by
 * product id. TableId turns `productId`, which must be set first, into an id that the two switches
 * know; a switch returns a span over one table, and AddKeys makes a key with a single press task
 * from each row. A model without a table gets an empty span and so no keys. Nothing is cleared
 * beforehand, so a second call appends the same keys again.
 */
#include "studio/model/default_keys.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace orvek::model {

namespace {

/// A key and the one task of its press list.
struct DefaultKey {
  // No table repeats a code. AddKeys does not merge, so a repeated one would give two entries for
  // the same key.
  std::uint8_t key;
  TaskCode code;
  // Its meaning depends on `code`: a KeyFunction value under TaskCode::KeyFunction, a ScreenStep
  // value under TaskCode::GoToScreen. The helpers below keep the pair consistent, so build rows
  // through them.
  std::uint8_t subCode;
};

constexpr std::uint8_t Sub(KeyFunction function) { return static_cast<std::uint8_t>(function); }

// Key code first, digit second: Digit(9, 1) puts digit 1 on key 9. Both are plain integers, so
// swapped arguments would still compile.
constexpr DefaultKey Digit(std::uint8_t key, unsigned digit) {
  return {key, TaskCode::KeyFunction, Sub(formats::DigitKey(digit))};
}
constexpr DefaultKey Function(std::uint8_t key, KeyFunction function) {
  return {key, TaskCode::KeyFunction, Sub(function)};
}
// The row stores a relative step, not a screen number, so it does not depend on which screens the
// application has.
constexpr DefaultKey Next(std::uint8_t key) {
  return {key, TaskCode::GoToScreen, static_cast<std::uint8_t>(formats::ScreenStep::Next)};
}
constexpr DefaultKey Previous(std::uint8_t key) {
  return {key, TaskCode::GoToScreen, static_cast<std::uint8_t>(formats::ScreenStep::Previous)};
}

using enum KeyFunction;

// The enumerators stand bare because of the using enum above, which puts them in one scope with
// the helpers: a KeyFunction enumerator called Next, Digit or Function would clash.
constexpr DefaultKey kKeys10[] = {Function(1, AcceptEntry), Function(2, IncreaseDigit), Previous(3),
                                  Function(4, ClearEntry),  Function(5, ShiftLeft),     Next(6)};
// Digits rise by three along the codes: keys 9, 10 and 11 give 1, 4 and 7, then key 13 starts
// again at 2 and key 17 at 3. Models 15 and 530 use this table for the password screen too, so a
// change here reaches both.
constexpr DefaultKey kKeys15[] = {
    Digit(9, 1),  Digit(10, 4), Digit(11, 7), Function(12, CancelEntry),
    Digit(13, 2), Digit(14, 5), Digit(15, 8), Function(16, SignAndZero),
    Digit(17, 3), Digit(18, 6), Digit(19, 9), Function(20, AcceptEntry)};
// Serves 20, 531 and 508 globally, but only 20 and 531 on the password screen, where 508 has
// kPassword508.
constexpr DefaultKey kKeys20[] = {Next(1), Function(2, ShiftLeft), Function(3, IncreaseDigit),
                                  Function(4, AcceptEntry)};
// Groups of four start seven codes apart, at 4, 11, 18 and 25. PasswordKeysOf returns this table
// as well.
constexpr DefaultKey kKeys30[] = {Digit(4, 1),
                                  Digit(5, 2),
                                  Digit(6, 3),
                                  Next(7),
                                  Digit(11, 4),
                                  Digit(12, 5),
                                  Digit(13, 6),
                                  Previous(14),
                                  Digit(18, 7),
                                  Digit(19, 8),
                                  Digit(20, 9),
                                  Function(21, IncreaseValue),
                                  Function(25, CancelEntry),
                                  Function(26, SignAndZero),
                                  Function(27, AcceptEntry),
                                  Function(28, DecreaseValue)};
// Codes 9 to 12 have no row, so digit 4 on key 8 is followed by digit 5 on key 13.
constexpr DefaultKey kKeys40[] = {Digit(5, 1),
                                  Digit(6, 2),
                                  Digit(7, 3),
                                  Digit(8, 4),
                                  Digit(13, 5),
                                  Digit(14, 6),
                                  Digit(15, 7),
                                  Digit(16, 8),
                                  Digit(17, 9),
                                  Function(18, SignAndZero),
                                  Function(19, CancelEntry),
                                  Function(20, AcceptEntry)};
// The functions come in the order of kKeys30, but the groups start eight codes apart, at 5, 13, 21
// and 29. Key 7 is digit 3 here and Next there, so the two tables are not interchangeable.
constexpr DefaultKey kKeys41[] = {Digit(5, 1),
                                  Digit(6, 2),
                                  Digit(7, 3),
                                  Next(8),
                                  Digit(13, 4),
                                  Digit(14, 5),
                                  Digit(15, 6),
                                  Previous(16),
                                  Digit(21, 7),
                                  Digit(22, 8),
                                  Digit(23, 9),
                                  Function(24, IncreaseValue),
                                  Function(29, CancelEntry),
                                  Function(30, SignAndZero),
                                  Function(31, AcceptEntry),
                                  Function(32, DecreaseValue)};
constexpr DefaultKey kKeys480[] = {Digit(5, 1), Digit(6, 2), Digit(7, 3), Digit(8, 4)};
// The rows of kKeys40 plus keys 21 and 22. The arrays are separate, so a change to the common rows
// must be made in both to keep them alike.
constexpr DefaultKey kKeys500[] = {Digit(5, 1),
                                   Digit(6, 2),
                                   Digit(7, 3),
                                   Digit(8, 4),
                                   Digit(13, 5),
                                   Digit(14, 6),
                                   Digit(15, 7),
                                   Digit(16, 8),
                                   Digit(17, 9),
                                   Function(18, SignAndZero),
                                   Function(19, CancelEntry),
                                   Function(20, AcceptEntry),
                                   Function(21, IncreaseValue),
                                   Function(22, DecreaseValue)};
// Digits 1 to 5 sit on the keys of the same number, and 6 to 9 three codes higher, on keys 9 to
// 12.
constexpr DefaultKey kKeys503[] = {Digit(1, 1),
                                   Digit(2, 2),
                                   Digit(3, 3),
                                   Digit(4, 4),
                                   Digit(5, 5),
                                   Function(6, ClearEntry),
                                   Digit(9, 6),
                                   Digit(10, 7),
                                   Digit(11, 8),
                                   Digit(12, 9),
                                   Function(13, SignAndZero),
                                   Function(14, AcceptEntry)};
// Digits 2 to 9 have the code digit + 12, so 2 is key 14 and 9 is key 21. Digit 1 on key 11 stands
// outside that run.
constexpr DefaultKey kKeys722[] = {Next(8),
                                   Previous(9),
                                   Function(10, CancelEntry),
                                   Digit(11, 1),
                                   Digit(14, 2),
                                   Digit(15, 3),
                                   Digit(16, 4),
                                   Digit(17, 5),
                                   Digit(18, 6),
                                   Digit(19, 7),
                                   Digit(20, 8),
                                   Digit(21, 9),
                                   Function(22, ClearEntry),
                                   Function(23, AcceptEntry)};
constexpr DefaultKey kKeys845[] = {Function(12, AcceptEntry)};

// Against kKeys10, key 6 aborts instead of going to the next screen and key 3 has no row, so no
// key here leads to another screen by GoToScreen.
constexpr DefaultKey kPassword10[] = {Function(1, AcceptPassword), Function(2, IncreaseDigit),
                                      Function(4, ClearPassword), Function(5, ShiftLeft),
                                      Function(6, AbortPassword)};
// Digits keep their kKeys40 codes; keys 18, 19 and 20 change from SignAndZero, CancelEntry and
// AcceptEntry to the password functions.
constexpr DefaultKey kPassword40[] = {Digit(5, 1),
                                      Digit(6, 2),
                                      Digit(7, 3),
                                      Digit(8, 4),
                                      Digit(13, 5),
                                      Digit(14, 6),
                                      Digit(15, 7),
                                      Digit(16, 8),
                                      Digit(17, 9),
                                      Function(18, ClearPassword),
                                      Function(19, AbortPassword),
                                      Function(20, AcceptPassword)};
constexpr DefaultKey kPassword480[] = {Digit(5, 1),
                                       Digit(6, 2),
                                       Digit(7, 3),
                                       Digit(8, 4),
                                       Function(9, ShiftLeft),
                                       Function(10, IncreaseDigit),
                                       Function(11, AbortPassword),
                                       Function(12, AcceptPassword),
                                       Digit(13, 5),
                                       Digit(14, 6),
                                       Digit(15, 7),
                                       Digit(16, 8),
                                       Digit(17, 9),
                                       Function(18, SignAndZero),
                                       Function(19, CancelEntry),
                                       Function(20, AcceptEntry),
                                       Function(21, IncreaseValue),
                                       Function(22, DecreaseValue)};
constexpr DefaultKey kPassword500[] = {Digit(5, 1),
                                       Digit(6, 2),
                                       Digit(7, 3),
                                       Digit(8, 4),
                                       Digit(13, 5),
                                       Digit(14, 6),
                                       Digit(15, 7),
                                       Digit(16, 8),
                                       Digit(17, 9),
                                       Function(18, ClearPassword),
                                       Function(19, AbortPassword),
                                       Function(20, AcceptPassword),
                                       Function(21, IncreaseValue),
                                       Function(22, DecreaseValue)};
constexpr DefaultKey kPassword502[] = {Function(1, ShiftLeft), Function(2, IncreaseDigit),
                                       Function(3, ClearPassword), Function(4, AcceptPassword),
                                       Function(5, AbortPassword)};
constexpr DefaultKey kPassword503[] = {Digit(1, 1),
                                       Digit(2, 2),
                                       Digit(3, 3),
                                       Digit(4, 4),
                                       Digit(5, 5),
                                       Function(6, ClearPassword),
                                       Function(7, AbortPassword),
                                       Digit(9, 6),
                                       Digit(10, 7),
                                       Digit(11, 8),
                                       Digit(12, 9),
                                       Function(13, SignAndZero),
                                       Function(14, AcceptPassword)};
constexpr DefaultKey kPassword504[] = {Function(4, AbortPassword), Function(9, ShiftLeft),
                                       Function(10, IncreaseDigit), Function(11, AcceptPassword)};
constexpr DefaultKey kPassword508[] = {Next(1),
                                       Function(2, ShiftLeft),
                                       Function(3, IncreaseDigit),
                                       Function(4, AcceptPassword),
                                       Function(5, AbortPassword),
                                       Function(6, ClearPassword)};
// The digits follow no run, so each pair must be checked by itself: key 1 is 7, key 2 is 1. Zero
// is a Digit row here, on key 6, where other tables use SignAndZero if they have a zero.
constexpr DefaultKey kPassword524[] = {Digit(1, 7),
                                       Digit(2, 1),
                                       Digit(5, 6),
                                       Digit(6, 0),
                                       Digit(9, 9),
                                       Digit(10, 3),
                                       Function(12, ClearPassword),
                                       Digit(13, 8),
                                       Digit(14, 2),
                                       Digit(18, 5),
                                       Function(20, AbortPassword),
                                       Digit(22, 4),
                                       Function(24, AcceptPassword)};
constexpr DefaultKey kPassword845[] = {Function(1, AbortPassword), Function(12, AcceptPassword)};

/// The id by which the tables know a model: the I/O variants go by their family's base.
ProductId TableId(ProductId id, bool global) {
  // These ids skip the family lookup, so 845 reaches its own cases whatever base the lookup would
  // give. 826 stays itself for global keys only; GlobalKeysOf has no case for it, so it gets none,
  // while its password keys go through the lookup.
  if (id == 845 || (global && id == 826)) return id;
  const ProductId base = GetIOFamilyBaseProductId(id);
  // A base of 0 stands for no family. Returning the 0 itself would send such a model to the empty
  // default.
  return base != 0 ? base : id;
}

// The span refers to a constant array of static lifetime, so it stays valid after the return; one
// over a local array would not.
std::span<const DefaultKey> GlobalKeysOf(ProductId id) {
  switch (TableId(id, true)) {
    case 10:
    case 501:
      return kKeys10;
    case 15:
    case 530:
      return kKeys15;
    case 20:
    case 531:
    case 508:
      return kKeys20;
    case 30:
    case 532:
      return kKeys30;
    case 40:
    case 505:
      return kKeys40;
    case 41:
    case 506:
      return kKeys41;
    case 480:
    case 507:
      return kKeys480;
    case 500:
    case 509:
      return kKeys500;
    case 503:
      return kKeys503;
    case 722:
      return kKeys722;
    case 845:
      return kKeys845;
    default:
      return {};
  }
}

// Ids 15, 20, 30 and 41 and their partners 530, 531, 532 and 506 reuse the global tables. Ids 502,
// 504 and 524 have a case only here, and 722 only in GlobalKeysOf.
std::span<const DefaultKey> PasswordKeysOf(ProductId id) {
  switch (TableId(id, false)) {
    case 10:
    case 501:
      return kPassword10;
    case 15:
    case 530:
      return kKeys15;
    case 20:
    case 531:
      return kKeys20;
    case 30:
    case 532:
      return kKeys30;
    case 40:
    case 505:
      return kPassword40;
    case 41:
    case 506:
      return kKeys41;
    case 480:
    case 507:
      return kPassword480;
    case 500:
    case 509:
      return kPassword500;
    case 502:
      return kPassword502;
    case 503:
      return kPassword503;
    case 504:
      return kPassword504;
    case 508:
      return kPassword508;
    case 524:
      return kPassword524;
    case 845:
      return kPassword845;
    default:
      return {};
  }
}

// Appends in table order without looking at what `keys` already holds. The row Digit(9, 1) becomes
// an entry with key code 9 and one task in its press list; no other phase gets a task.
void AddKeys(KeyList& keys, std::span<const DefaultKey> defaults) {
  for (const DefaultKey& entry : defaults) {
    KeyTaskLists key{.keyCode = entry.key};
    key.List(KeyPhase::Press).push_back(Task::Of(entry.code, entry.subCode));
    keys.push_back(std::move(key));
  }
}

}  // namespace

void CreateDefaultGlobalKeys(Application& app) {
  AddKeys(app.globalKeys, GlobalKeysOf(app.productId));
}

// `app` is only read, for its product id; the keys go to the screen that the caller hands over,
// whose number is not checked.
void CreatePasswordScreenKeys(const Application& app, Screen& passwordScreen) {
  AddKeys(passwordScreen.keys, PasswordKeysOf(app.productId));
}

}  // namespace orvek::model
