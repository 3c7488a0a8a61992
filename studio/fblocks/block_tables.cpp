/*
 * Turns the records of the function blocks into tables of texts and back, by way of a layout that
 * gives each setting a getter and a setter. Show runs the getters for every row. Take shows the
 * record again to find the texts that were changed, runs their setters on a copy and assigns the
 * copy at the end. Operand fields write with OperandText, read with ReadOperandText and describe
 * themselves with RangeText, all from one list of letters. The public functions at the end only
 * pair a layout with its record.
 */
#include "studio/fblocks/block_tables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>

#include "platform/os/text.h"

namespace orvek::fblocks {
namespace {

using model::Operand;

// The highest numbers of the panel's memory: a value of two registers, such as a float or a
// double word, starts at most one register before the last.
constexpr std::uint32_t kLastCoil = 4999;
// One limit for both X and Y, wherever a field takes them.
constexpr std::uint32_t kLastTerminal = 99;
constexpr std::uint32_t kLastRegister = 999;
constexpr std::uint32_t kLastRegisterPair = 998;
constexpr std::uint32_t kLastCounter = 177;
constexpr std::uint32_t kLargestWord = 65535;
// More than a std::int32_t holds: ReadOperandText keeps such a number by its 32 bits, K4294967295
// as -1, and OperandText turns it back into the unsigned number.
constexpr std::uint32_t kLargestDoubleWord = 4294967295;
// TimerBlock copies a name of up to this length into model::BlockName with no other check, so this
// must not exceed the size of that array.
constexpr std::size_t kLongestBlockName = 20;

/// How one setting of a channel is shown and taken back.
template <typename Record>
struct Field {
  // The title also appears in refusals, where Take puts it in lower case.
  BlockColumn column;
  // Must give the same text for the same record, since Take compares its result with the shown
  // text to tell what was changed.
  std::function<std::string(const Record&, int row)> get;
  /// Refusals name the setting as `what`, such as "the enable bit of channel 3".
  std::function<Status(Record&, int row, std::string_view text, const std::string& what)> set;
};

template <typename Record>
struct Layout {
  // Show hands these views on to a BlockTable that outlives the layout, so they must refer to
  // static text such as literals.
  std::string_view name, title, rowName;
  int capacity;
  /// The record's count of rows in use; none where the count is fixed.
  std::function<std::int32_t&(Record&)> count;
  // In the order of the columns: Take pairs cell c of a row with field c.
  std::vector<Field<Record>> fields;
  /// Rules across the settings, after each has been taken.
  std::function<Status(const Record&)> check = nullptr;
};

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::ranges::transform(lowered, lowered.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Fills all `capacity` rows, also those past the count. A higher count then uncovers texts that
// are already there, and Take has a text to compare for each row it may read.
template <typename Record>
BlockTable Show(const Layout<Record>& layout, const Record& record) {
  BlockTable table{.name = layout.name,
                   .title = layout.title,
                   .rowName = layout.rowName,
                   .capacity = layout.capacity,
                   .fixedCount = !layout.count};
  for (const Field<Record>& field : layout.fields) table.columns.push_back(field.column);
  // The accessor wants a mutable record because Take writes through it; here the count is only
  // read. A kept count outside 0 to the capacity is shown as the nearer limit.
  table.count = layout.count
                    ? std::clamp(layout.count(const_cast<Record&>(record)), 0, layout.capacity)
                    : layout.capacity;
  for (int row = 0; row < layout.capacity; ++row) {
    std::vector<std::string>& texts = table.cells.emplace_back();
    for (const Field<Record>& field : layout.fields) texts.push_back(field.get(record, row));
  }
  return table;
}

template <typename Record>
Status Take(const Layout<Record>& layout, const BlockTable& shown, Record& record) {
  // The record should still hold what it held when `shown` was made: a setting altered since then
  // differs from its cell, and the old text would be taken as a change.
  const BlockTable before = Show(layout, record);
  // The setters write into this copy, so a refusal at a later cell leaves nothing half taken in
  // `record`.
  Record taken = record;
  int count = layout.capacity;
  if (layout.count) {
    // Tested before the cells, since the count bounds the rows that are read below.
    if (shown.count < 0 || shown.count > layout.capacity) {
      return Refusal{os::Format("The number of %ss must be 0 to %d.",
                                Lowered(layout.rowName).c_str(), layout.capacity),
                     "Error"};
    }
    // Unlike a cell, the count is written even if the user left it alone, so a kept count that
    // Show had to clamp is replaced by the clamped one.
    count = shown.count;
    layout.count(taken) = count;
  }
  // Missing rows or cells leave their settings alone. Rows past the count are not read, and the
  // record keeps what it held in them.
  for (int row = 0; row < count && row < int(shown.cells.size()); ++row) {
    for (std::size_t c = 0; c < layout.fields.size() && c < shown.cells[row].size(); ++c) {
      const std::string& text = shown.cells[row][c];
      // Needed for values without a text of their own: a kind that no letter names is shown as "",
      // which the setter of an operand field would refuse. The text is compared before it is
      // trimmed.
      if (text == before.cells[row][c]) continue;
      const Field<Record>& field = layout.fields[c];
      // Rows are numbered from 1 for the user: row 0 of "Set point" in a table of blocks becomes
      // "the set point of block 1".
      const std::string what = os::Format("the %s of %s %d", Lowered(field.column.title).c_str(),
                                          Lowered(layout.rowName).c_str(), row + 1);
      ORVEK_TRY(field.set(taken, row, os::Trim(text), what));
    }
  }
  // Runs on the finished copy even if no cell was changed, since a new count alone can bring older
  // settings under a rule.
  if (layout.check) ORVEK_TRY(layout.check(taken));
  record = taken;
  return {};
}

// "the mode of block 2" and "0 to 255" give "The mode of block 2 must be 0 to 255." With an empty
// `what`, as WithinItsForm passes it, the text starts with a blank, so text[0] exists in that case
// too.
Refusal Wrong(const std::string& what, const std::string& must) {
  std::string text = what + " must be " + must + ".";
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return {text, "Error"};
}

// `at` finds the operand for both directions; the getter only reads through it, hence the
// const_cast. The closures and the column copy the span but not the letters, so `letters` must
// refer to an array of static storage, like the constexpr lists below.
template <typename Record>
Field<Record> OperandField(std::string_view title, std::span<const OperandLetter> letters,
                           std::function<Operand&(Record&, int)> at) {
  return {{std::string(title), "( " + RangeText(letters) + " )", {}, letters},
          [=](const Record& record, int row) {
            return OperandText(letters, at(const_cast<Record&>(record), row));
          },
          [=](Record& record, int row, std::string_view text, const std::string& what) -> Status {
            const Result<Operand> operand = ReadOperandText(letters, text, what);
            ORVEK_TRY(operand);
            at(record, row) = *operand;
            return {};
          }};
}

/// A choice among texts, kept as the index of the one chosen.
template <typename Record>
Field<Record> ChoiceField(std::string_view title, std::span<const std::string_view> choices,
                          std::function<int(const Record&, int)> get,
                          std::function<void(Record&, int, int)> set) {
  return {{std::string(title), "", choices},
          [=](const Record& record, int row) {
            // A kept index outside the choices is shown as the nearest one. `choices` must hold at
            // least one text, because size() - 1 is the upper limit.
            return std::string(choices[std::clamp<int>(get(record, row), 0, choices.size() - 1)]);
          },
          [=](Record& record, int row, std::string_view text, const std::string& what) -> Status {
            // The match is exact, case included: "reverse" is refused where the choice is
            // "Reverse".
            const auto found = std::ranges::find(choices, text);
            if (found == choices.end()) {
              std::string list;
              for (const std::string_view choice : choices) {
                list += (list.empty() ? "\"" : " or \"") + std::string(choice) + "\"";
              }
              return Wrong(what, list);
            }
            set(record, row, static_cast<int>(found - choices.begin()));
            return {};
          }};
}

/// A whole number typed from `lowest` to `highest`, kept less `offset`.
template <typename Record>
Field<Record> NumberField(std::string_view title, int lowest, int highest,
                          std::function<std::int32_t&(Record&, int)> at, int offset = 0) {
  const std::string range = os::Format("%d to %d", lowest, highest);
  return {{std::string(title), "( " + range + " )"},
          [=](const Record& record, int row) {
            // With an offset of 2, a kept 3 is shown as 5, and the setter turns a typed 5 back
            // into 3.
            return std::to_string(at(const_cast<Record&>(record), row) + offset);
          },
          [=](Record& record, int row, std::string_view text, const std::string& what) -> Status {
            int value = 0;
            // from_chars takes neither blanks nor a plus sign and reports a number too large for
            // int as an error. Comparing `end` refuses trailing characters, as in "12a". The
            // limits apply to the typed number, before the offset is taken off.
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
                value < lowest || value > highest) {
              return Wrong(what, range);
            }
            at(record, row) = value - offset;
            return {};
          }};
}

// The position is the index that ChoiceField passes to the setters, so "Off" must stay first.
constexpr std::string_view kOffOn[] = {"Off", "On"};

// ---- Linearization: kind 0 a constant, kind 1 a data register.

constexpr OperandLetter kCurveValues[] = {{'K', 0, kLargestWord}, {'D', 1, kLastRegister}};

// Does the work of OperandField for a curve's point, which is a type of its own and not an
// Operand, so kind and number are carried over one by one. `engineering` selects which of the
// channel's two arrays of points is meant.
Field<model::LinearizationTable> PointField(int point, bool engineering) {
  using Table = model::LinearizationTable;
  const auto at = [point, engineering](Table& table, int row) -> Table::Point& {
    return (engineering ? table.engineeringPoints : table.inputPoints)[row][point];
  };
  // The title stays empty here; LinearizationLayout fills it in with the number of the point.
  return {{"", "( " + RangeText(kCurveValues) + " )", {}, kCurveValues},
          [at](const Table& table, int row) {
            const Table::Point& p = at(const_cast<Table&>(table), row);
            return OperandText(kCurveValues, {p.kind, p.value});
          },
          [at](Table& table, int row, std::string_view text, const std::string& what) -> Status {
            const Result<Operand> operand = ReadOperandText(kCurveValues, text, what);
            ORVEK_TRY(operand);
            Table::Point& p = at(table, row);
            p.kind = operand->kind;
            p.value = operand->number;
            return {};
          }};
}

/// A curve is a function of its raw value: where two neighbouring points are constants, the later
/// one lies above.
Status CheckCurves(const model::LinearizationTable& table) {
  // Take has limited the count to the capacity before this runs, so `c` stays within the channels.
  for (int c = 0; c < table.count; ++c) {
    // A channel that is off may hold points in any order; switching it on brings them under the
    // rule in the same Take.
    if (table.modes[c] == 0) continue;
    const auto& points = table.inputPoints[c];
    // The record keeps the points beyond the first two: 3 stands for five points, so `p` runs from
    // 1 to 4 and later points are not compared.
    for (int p = 1; p < table.extraPoints[c] + 2; ++p) {
      // What a register will hold is unknown here, so K0100, D0005, K0050 passes. K0100 followed
      // by K0100 is refused, since equal is not above.
      if (points[p - 1].kind == 0 && points[p].kind == 0 &&
          points[p].value <= points[p - 1].value) {
        // `p` is the index of the later point, so p + 1 is its number for the user and p that of
        // the point before it.
        return Refusal{
            os::Format("Raw point %d of channel %d must lie above raw point %d.", p + 1, c + 1, p),
            "Error"};
      }
    }
  }
  return {};
}

Layout<model::LinearizationTable> LinearizationLayout() {
  using Table = model::LinearizationTable;
  Layout<Table> layout{.name = "linearization",
                       .title = "16-Point Linearization",
                       .rowName = "Channel",
                       .capacity = model::kLinearizationChannels,
                       .count = [](Table& table) -> std::int32_t& { return table.count; },
                       .check = CheckCurves};
  // Any mode but 0 is shown as "On" and keeps its value while the cell is left alone; changing the
  // cell writes 0 or 1.
  layout.fields.push_back(ChoiceField<Table>(
      "Mode", kOffOn, [](const Table& table, int row) { return table.modes[row] != 0 ? 1 : 0; },
      [](Table& table, int row, int index) { table.modes[row] = index; }));
  // The offset of 2 makes this the count of extra points that CheckCurves works with: 2 typed is 0
  // kept.
  layout.fields.push_back(NumberField<Table>(
      "Points", 2, model::kLinearizationPoints,
      [](Table& table, int row) -> std::int32_t& { return table.extraPoints[row]; }, 2));
  layout.fields.push_back(OperandField<Table>(
      "Input", kCurveValues, [](Table& table, int row) -> Operand& { return table.inputs[row]; }));
  layout.fields.push_back(
      OperandField<Table>("Output", kCurveValues,
                          [](Table& table, int row) -> Operand& { return table.outputs[row]; }));
  // The columns are the same for all channels, so every point gets its pair, however many a
  // channel uses. The order is "Raw 1", "Engineering 1", "Raw 2" and so on.
  for (int p = 0; p < model::kLinearizationPoints; ++p) {
    for (const bool engineering : {false, true}) {
      Field<Table> field = PointField(p, engineering);
      field.column.title = os::Format("%s %d", engineering ? "Engineering" : "Raw", p + 1);
      layout.fields.push_back(std::move(field));
    }
  }
  return layout;
}

// ---- PID: each setting an address text whose digits name the bit or register.

constexpr OperandLetter kPidBit[] = {{'B', 0, kLastCoil}};
constexpr OperandLetter kPidRegister[] = {{'D', 0, kLastRegister}};
// For settings that take two registers: D0999 is refused here but accepted by kPidRegister.
constexpr OperandLetter kPidRegisterPair[] = {{'D', 0, kLastRegisterPair}};

// `index` is the setting's place in the record's `addresses`. The record keeps a text and its
// length, not a number, so the setter reads what was typed and stores the form that OperandText
// gives it: "d100" becomes "D0100" with length 5.
Field<model::PidBlockTable> PidAddress(std::string_view title, int index,
                                       std::span<const OperandLetter> letters,
                                       bool mayBeEmpty = false) {
  using Table = model::PidBlockTable;
  std::string hint = "( " + RangeText(letters) + (mayBeEmpty ? " or none )" : " )");
  return {{std::string(title), hint, {}, letters},
          [index](const Table& table, int row) {
            const auto& field = table.addresses[index];
            // The kept length, held to 0 to 5, and the first zero byte both limit the text, so
            // neither a wrong length nor a missing terminator makes the copy run past the array.
            const std::size_t length =
                std::min<std::size_t>(std::clamp(field.lengths[row], 0, 5),
                                      strnlen(field.texts[row].data(), field.texts[row].size()));
            return std::string(field.texts[row].data(), length);
          },
          [index, letters, mayBeEmpty](Table& table, int row, std::string_view text,
                                       const std::string& what) -> Status {
            auto& field = table.addresses[index];
            // Must come before the reading, since ReadOperandText refuses a text of fewer than two
            // characters. None is kept as length 0 and cleared bytes.
            if (text.empty() && mayBeEmpty) {
              field.lengths[row] = 0;
              field.texts[row] = {};
              return {};
            }
            const Result<Operand> operand = ReadOperandText(letters, text, what);
            ORVEK_TRY(operand);
            const std::string stored = OperandText(letters, *operand);
            // memcpy adds no terminator, so the old bytes are cleared first. The letters passed in
            // must not go above 9999: the getter reads back five characters, a letter and four
            // digits.
            field.texts[row] = {};
            std::memcpy(field.texts[row].data(), stored.data(), stored.size());
            field.lengths[row] = static_cast<std::int32_t>(stored.size());
            return {};
          }};
}

constexpr std::string_view kDirections[] = {"Forward", "Reverse"};

Layout<model::PidBlockTable> PidLayout() {
  using Table = model::PidBlockTable;
  Layout<Table> layout{.name = "pid_blocks",
                       .title = "Configure PID Block",
                       .rowName = "Block",
                       .capacity = model::kPidBlocks,
                       .count = [](Table& table) -> std::int32_t& { return table.count; }};
  // The numbers are places in the record, not positions of columns: a line may be moved, but its
  // number must stay with its title.
  layout.fields = {
      PidAddress("Enable bit", 0, kPidBit),
      PidAddress("Set point", 1, kPidRegisterPair),
      PidAddress("Process variable", 2, kPidRegister),
      PidAddress("Manipulated variable", 3, kPidRegister),
      PidAddress("Dead band", 4, kPidRegisterPair),
      PidAddress("Proportional gain", 5, kPidRegisterPair),
      PidAddress("Integral time", 6, kPidRegisterPair),
      PidAddress("Derivative gain", 7, kPidRegisterPair),
      PidAddress("Sampling time", 8, kPidRegister),
      PidAddress("Bumpless factor", 9, kPidRegister, true),
      NumberField<Table>("Mode", 0, 255,
                         [](Table& table, int row) -> std::int32_t& { return table.modes[row]; }),
      ChoiceField<Table>(
          "Direction", kDirections,
          [](const Table& table, int row) { return table.directions[row] != 0 ? 1 : 0; },
          [](Table& table, int row, int index) { table.directions[row] = index; }),
  };
  return layout;
}

// ---- Time-proportional PWM.

constexpr OperandLetter kPwmEnables[] = {
    {'B', 0, kLastCoil}, {'Y', 1, kLastTerminal}, {'X', 2, kLastTerminal}};
// A kind code belongs to the field and not to the letter: D is 0 and K is 1 here, the reverse of
// kCurveValues. Using one field's list for another would change the meaning of kept records.
constexpr OperandLetter kPwmCycles[] = {{'D', 0, kLastRegister}, {'K', 1, kLargestWord}};
constexpr OperandLetter kPwmOutputs[] = {{'B', 0, kLastCoil}, {'Y', 1, kLastTerminal}};
// The limit of 4095 concerns the constant alone; what a register holds is not checked here.
constexpr OperandLetter kPwmDuties[] = {{'D', 0, kLastRegister}, {'K', 1, 4095}};

Layout<model::TimePropPwmTable> TimePropPwmLayout() {
  using Table = model::TimePropPwmTable;
  return {.name = "time_proportional_pwm",
          .title = "Time Proportional PWM Configuration",
          .rowName = "Channel",
          .capacity = model::kTimePropPwmChannels,
          .count = [](Table& table) -> std::int32_t& { return table.count; },
          .fields = {
              OperandField<Table>(
                  "Enable bit", kPwmEnables,
                  [](Table& table, int row) -> Operand& { return table.enableBits[row]; }),
              OperandField<Table>(
                  "Cycle time", kPwmCycles,
                  [](Table& table, int row) -> Operand& { return table.cycleTimes[row]; }),
              OperandField<Table>(
                  "Output bit", kPwmOutputs,
                  [](Table& table, int row) -> Operand& { return table.outputBits[row]; }),
              OperandField<Table>(
                  "Duty cycle", kPwmDuties,
                  [](Table& table, int row) -> Operand& { return table.dutyCycles[row]; }),
          }};
}

// ---- Totalizers.

constexpr OperandLetter kTotalEnables[] = {{'B', 0, kLastCoil}};
constexpr OperandLetter kTotalInputs[] = {{'D', 0, kLastRegister}, {'@', 1, kLastRegister}};
// The total may start at D0998 at the latest, while the input above may use D0999.
constexpr OperandLetter kTotalOutputs[] = {
    {'D', 0, kLastRegisterPair}, {'C', 1, kLastCounter}, {'@', 2, kLastRegister}};

Layout<model::TotalizerTable> TotalizerLayout() {
  using Table = model::TotalizerTable;
  return {
      .name = "analog_totalizer",
      .title = "Analog Totalizer",
      .rowName = "Channel",
      .capacity = model::kTotalizerChannels,
      .count = [](Table& table) -> std::int32_t& { return table.count; },
      .fields = {
          OperandField<Table>(
              "Enable bit", kTotalEnables,
              [](Table& table, int row) -> Operand& { return table.enableBits[row]; }),
          OperandField<Table>("Input", kTotalInputs,
                              [](Table& table, int row) -> Operand& { return table.inputs[row]; }),
          OperandField<Table>("Total", kTotalOutputs,
                              [](Table& table, int row) -> Operand& { return table.outputs[row]; }),
      }};
}

// ---- Pulse outputs: each channel runs a PWM output, a pulse train or nothing.

constexpr OperandLetter kPulseEnables[] = {{'B', 0, kLastCoil}, {'X', 1, kLastTerminal}};
constexpr OperandLetter kPulseValues[] = {
    {'D', 0, kLastRegister}, {'K', 1, kLargestWord}, {'@', 2, kLastRegister}};
// Differs from kPulseValues only in its constant: K0100 is taken, K0101 refused.
constexpr OperandLetter kPulseDuties[] = {
    {'D', 0, kLastRegister}, {'K', 1, 100}, {'@', 2, kLastRegister}};
constexpr OperandLetter kPulseCounts[] = {
    {'D', 0, kLastRegisterPair}, {'K', 1, kLargestDoubleWord}, {'@', 2, kLastRegister}};
// The order is fixed by the index tests in PulseOutputLayout: 0 is PWM, 1 the pulse train, 2
// neither.
constexpr std::string_view kPulseModes[] = {"PWM", "Pulse train", "None"};

// Has no `count`, so Show marks the count as fixed and Take ignores the one in the table. The
// capacity of 2 must match the size of the record's arrays, which are indexed by row.
Layout<model::PulseOutputConfig> PulseOutputLayout() {
  using Config = model::PulseOutputConfig;
  using Array = std::array<Operand, 2> Config::*;
  // The member pointer tells which array of the record a column stands for, so one lambda serves
  // every operand setting.
  const auto operand = [](std::string_view title, std::span<const OperandLetter> letters,
                          Array array) {
    return OperandField<Config>(title, letters, [array](Config& config, int row) -> Operand& {
      return (config.*array)[row];
    });
  };
  return {
      .name = "pulse_output",
      .title = "Pulse Output",
      .rowName = "Channel",
      .capacity = 2,
      .fields = {
          ChoiceField<Config>(
              "Output", kPulseModes,
              [](const Config& config, int row) {
                // A selector of 0 means chosen. The PWM selector is asked first, so a record with
                // both at 0 is shown as "PWM".
                return config.pwmSelectors[row] == 0 ? 0 : config.trainSelectors[row] == 0 ? 1 : 2;
              },
              [](Config& config, int row, int index) {
                // Both selectors are written for every choice: PWM gives 0 and 1, the pulse train
                // 1 and 0, None 1 and 1. Writing just one could leave both at 0.
                config.pwmSelectors[row] = index == 0 ? 0 : 1;
                config.trainSelectors[row] = index == 1 ? 0 : 1;
              }),
          operand("PWM enable bit", kPulseEnables, &Config::pwmEnableBits),
          operand("PWM frequency", kPulseValues, &Config::pwmFrequencies),
          operand("PWM duty cycle", kPulseDuties, &Config::pwmDutyCycles),
          operand("Train enable bit", kPulseEnables, &Config::trainEnableBits),
          operand("Pulses", kPulseCounts, &Config::pulseCounts),
          operand("Acceleration time", kPulseValues, &Config::accelerationTimes),
          operand("Deceleration time", kPulseValues, &Config::decelerationTimes),
          operand("Maximum frequency", kPulseValues, &Config::maximumFrequencies),
          operand("Minimum frequency", kPulseValues, &Config::minimumFrequencies),
          operand("Maximum-frequency time", kPulseValues, &Config::maximumFrequencyTimes),
      }};
}

// ---- The high-speed timer: its preset counts the timer's periods.

constexpr OperandLetter kTimerBits[] = {{'B', 0, kLastCoil}, {'Y', 1, kLastTerminal}};
// Kind 1 has no letter here: such a preset is shown as "" and stays in the record as long as its
// cell is left alone.
constexpr OperandLetter kTimerPresets[] = {
    {'D', 0, kLastRegisterPair}, {'K', 2, kLargestDoubleWord}, {'@', 3, kLastRegister}};

/// An operand whose record keeps the kind and the number in fields of their own.
Field<model::HstConfig> TimerOperand(std::string_view title, std::span<const OperandLetter> letters,
                                     std::uint8_t model::HstTimer::*kind,
                                     std::int32_t model::HstTimer::*number) {
  using Config = model::HstConfig;
  // The row is ignored, since the layout has a single one and the record's first timer is meant.
  return {{std::string(title), "( " + RangeText(letters) + " )", {}, letters},
          [=](const Config& config, int) {
            const model::HstTimer& timer = config.timers[0];
            return OperandText(letters, {timer.*kind, timer.*number});
          },
          [=](Config& config, int, std::string_view text, const std::string& what) -> Status {
            const Result<Operand> operand = ReadOperandText(letters, text, what);
            ORVEK_TRY(operand);
            // The kinds in the timer's lists end at 3, so the narrower type loses nothing.
            config.timers[0].*kind = static_cast<std::uint8_t>(operand->kind);
            config.timers[0].*number = operand->number;
            return {};
          }};
}

/// The ladder block that the timer runs; no name is "None".
Field<model::HstConfig> TimerBlock() {
  using Config = model::HstConfig;
  return {{"Block",
           os::Format("( a ladder block of up to %zu characters, or None )", kLongestBlockName)},
          [](const Config& config, int) {
            // A name may fill the whole array without a terminator, so strnlen stops at its size.
            const model::BlockName& name = config.timers[0].block;
            return std::string(name.data(), strnlen(name.data(), name.size()));
          },
          [](Config& config, int, std::string_view text, const std::string& what) -> Status {
            // An empty text is stored as the word itself, so the next Show gives "None".
            const std::string name = text.empty() ? "None" : std::string(text);
            if (name.size() > kLongestBlockName) {
              return Wrong(what, os::Format("a name of at most %zu characters", kLongestBlockName));
            }
            // Cleared first, since the copy writes no terminator: "Main" over "Startup" would
            // otherwise read "Maintup".
            config.timers[0].block = {};
            std::ranges::copy(name, config.timers[0].block.begin());
            return {};
          }};
}

// A fixed table of one row. Only an `enabled` of exactly 1 is shown as "On", unlike the
// linearization mode, where any value but 0 is.
Layout<model::HstConfig> HighSpeedTimerLayout() {
  using Config = model::HstConfig;
  using model::HstTimer;
  return {.name = "high_speed_timer",
          .title = "High speed Timer",
          .rowName = "Timer",
          .capacity = 1,
          .fields = {
              ChoiceField<Config>(
                  "Timer", kOffOn,
                  [](const Config& config, int) { return config.timers[0].enabled == 1 ? 1 : 0; },
                  [](Config& config, int, int index) { config.timers[0].enabled = index; }),
              TimerOperand("Bit", kTimerBits, &HstTimer::bitKind, &HstTimer::bit),
              TimerOperand("Preset", kTimerPresets, &HstTimer::presetKind, &HstTimer::preset),
              TimerBlock(),
          }};
}

}  // namespace

std::string OperandText(std::span<const OperandLetter> letters, const Operand& operand) {
  for (const OperandLetter& letter : letters) {
    if (letter.kind == operand.kind) {
      // Four digits are the least, not the most: 7 gives "D0007" and 65535 gives "K65535". The
      // highest number is not tested, so a kept value beyond it is still shown as it is.
      return os::Format("%c%04u", letter.letter, static_cast<std::uint32_t>(operand.number));
    }
  }
  return "";
}

std::string RangeText(std::span<const OperandLetter> letters) {
  std::string text;
  for (std::size_t k = 0; k < letters.size(); ++k) {
    // kPwmEnables gives "B0000 - B4999, Y0000 - Y0099 or X0000 - X0099".
    if (k > 0) text += k + 1 == letters.size() ? " or " : ", ";
    text += os::Format("%c0000 - %c%04u", letters[k].letter, letters[k].letter, letters[k].highest);
  }
  return text;
}

Result<Operand> ReadOperandText(std::span<const OperandLetter> letters, std::string_view text,
                                std::string_view what) {
  // Every failure gives the same refusal with the whole range, whether the letter, the digits or
  // the size was wrong.
  const auto refuse = [&] { return Wrong(std::string(what), RangeText(letters)); };
  // The shortest operand is a letter and one digit, such as "D5".
  if (text.size() < 2) return refuse();
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  const auto found = std::ranges::find(letters, letter, &OperandLetter::letter);
  if (found == letters.end()) return refuse();
  // With 64 bits, a number just above 4294967295 still reaches the comparison with `highest`; one
  // too long even for this is an error of from_chars.
  std::uint64_t number = 0;
  const std::string_view digits = text.substr(1);
  // Reading into an unsigned type refuses a minus sign, and `end` refuses anything after the
  // digits: "D0100" gives 100, "D-1" and "D1x" fail.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number > found->highest) {
    return refuse();
  }
  return Operand{found->kind, static_cast<std::int32_t>(static_cast<std::uint32_t>(number))};
}

bool WithinItsForm(const BlockTable& shown) {
  // A negative count leaves no rows to look at, and the result is true.
  const int rows = std::min<int>(shown.count, shown.cells.size());
  for (int row = 0; row < rows; ++row) {
    for (std::size_t c = 0; c < shown.columns.size() && c < shown.cells[row].size(); ++c) {
      const std::string& text = shown.cells[row][c];
      // Choices and whole numbers have no letters and are not judged here. An empty text is a kind
      // without a letter or an address left out.
      if (shown.columns[c].letters.empty() || text.empty()) continue;
      // Show writes numbers unchecked, so reading them back finds those out of range: a kept
      // register 1200 appears as "D1200" and fails against 999. The refusal's wording is dropped,
      // hence the empty name.
      if (!ReadOperandText(shown.columns[c].letters, text, "")) return false;
    }
  }
  return true;
}

// The layout is built anew for each call. Show and Take of a record must use the same one, because
// cells are matched to fields by position.
BlockTable ShowLinearizationTable(const model::LinearizationTable& table) {
  return Show(LinearizationLayout(), table);
}
// The one table with a rule across settings: it can be refused although each text by itself is
// accepted.
Status TakeLinearizationTable(const BlockTable& shown, model::LinearizationTable& table) {
  return Take(LinearizationLayout(), shown, table);
}

// Addresses are shown as the record spells them, without being read, so one that the field would
// refuse appears too.
BlockTable ShowPidBlocks(const model::PidBlockTable& table) { return Show(PidLayout(), table); }
Status TakePidBlocks(const BlockTable& shown, model::PidBlockTable& table) {
  return Take(PidLayout(), shown, table);
}

BlockTable ShowTimePropPwmTable(const model::TimePropPwmTable& table) {
  return Show(TimePropPwmLayout(), table);
}
Status TakeTimePropPwmTable(const BlockTable& shown, model::TimePropPwmTable& table) {
  return Take(TimePropPwmLayout(), shown, table);
}

BlockTable ShowTotalizerTable(const model::TotalizerTable& table) {
  return Show(TotalizerLayout(), table);
}
Status TakeTotalizerTable(const BlockTable& shown, model::TotalizerTable& table) {
  return Take(TotalizerLayout(), shown, table);
}

BlockTable ShowPulseOutputConfig(const model::PulseOutputConfig& config) {
  return Show(PulseOutputLayout(), config);
}
// Changed texts are checked whatever the channel's output is: a wrong pulse count is refused even
// on a channel set to "PWM".
Status TakePulseOutputConfig(const BlockTable& shown, model::PulseOutputConfig& config) {
  return Take(PulseOutputLayout(), shown, config);
}

BlockTable ShowHighSpeedTimer(const model::HstConfig& config) {
  return Show(HighSpeedTimerLayout(), config);
}
Status TakeHighSpeedTimer(const BlockTable& shown, model::HstConfig& config) {
  return Take(HighSpeedTimerLayout(), shown, config);
}

}  // namespace orvek::fblocks
