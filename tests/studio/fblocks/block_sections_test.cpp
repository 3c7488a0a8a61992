/*
 * Saves block records to bytes, loads them again and compares, then feeds the loaders data that
 * they must refuse. One helper checks a full round trip with its exact length, the other tells
 * only whether a saved record loads. The savers report nothing, so the checks of channel counts
 * and operand ranges are expected from the loaders. The counter table at the end also loads from
 * older layouts, chosen by a format number that the caller passes.
 */
#include "studio/fblocks/block_sections.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "studio/fblocks/counter_section.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

/// Writes a record, checks the section's length, reads it back and refuses every shorter cut.
template <typename Record>
void ExpectRoundTrip(const Record& record, void (*write)(const Record&, ByteWriter&),
                     Status (*read)(ByteReader&, Record&), std::size_t length,
                     const Record* reopened = nullptr) {
  ByteWriter out;
  write(record, out);
  const Bytes section = out.Finish();
  EXPECT_EQ(section.size(), length);
  ByteReader in(section);
  Record back;
  // A failed read ends this helper here, so that the comparison below does not judge a half-filled
  // record.
  ASSERT_OK(read(in, back));
  EXPECT_TRUE(in.AtEnd());
  // The caller passes a second record where loading rightly gives something other than what was
  // saved.
  EXPECT_TRUE(back == (reopened ? *reopened : record));
  // Cuts grow by three bytes from the empty section: one of 64 bytes is tried at 0, 3, 6 and so on
  // up to 63.
  for (std::size_t size = 0; size < section.size(); size += 3) {
    ByteReader cut(ByteView(section).first(size));
    Record damaged;
    EXPECT_FALSE(read(cut, damaged)) << size;
  }
}

TEST(BlockSections, EveryRecordSurvivesSaveAndReopen) {
  model::LinearizationTable curve{.count = 2};
  curve.modes = {1, 0};
  // Extra points count beyond the first two, so 14 of them make 16 and the point at index 15 below
  // is the last in use.
  curve.extraPoints = {14, 0};
  curve.inputs[0] = {1, 999};
  curve.inputPoints[0][15] = {.attribute = 2, .kind = 0, .value = 65535};
  // The length follows the count: two bytes, then 256 for each channel in use, which gives 514
  // here.
  ExpectRoundTrip(curve, SaveLinearizationTable, LoadLinearizationTable, 2 + 2 * 256);

  model::PidBlockTable pid{.count = 2};
  pid.directions[1] = 1;
  pid.modes[0] = 3;
  // The first index picks the address field and the second the block, so this empties field 9, the
  // bumpless factor, of the second block.
  pid.addresses[9].lengths[1] = 0;
  pid.addresses[9].texts[1] = {};
  // An empty bumpless text comes back as the reset one, in the same room.
  model::PidBlockTable reopened = pid;
  // The whole of field 9 may be reset, since its entry for the first block was never changed from
  // the default.
  reopened.addresses[9] = model::PidBlockTable{}.addresses[9];
  ExpectRoundTrip(pid, SavePidBlocks, LoadPidBlocks, 2 * 108 - 2, &reopened);

  model::TimePropPwmTable pwm{.count = 3};
  pwm.cycleTimes[2] = {1, 700};
  ExpectRoundTrip(pwm, SaveTimePropPwmTable, LoadTimePropPwmTable, 2 + 3 * 66);

  model::TotalizerTable totals{.count = 1};
  totals.outputs[0] = {2, 999};
  ExpectRoundTrip(totals, SaveTotalizerTable, LoadTotalizerTable, 2 + 62);

  model::PulseOutputConfig pulses;
  pulses.pwmSelectors = {1, 0};
  pulses.pulseCounts[1] = {1, 100000};
  ExpectRoundTrip(pulses, SavePulseOutputConfig, LoadPulseOutputConfig, 296);

  model::HstConfig timer;
  timer.timers[0] = {.enabled = 1, .bit = 300, .bitKind = 0, .presetKind = 2, .preset = 70000};
  std::strcpy(timer.timers[0].block.data(), "Fast");
  ExpectRoundTrip(timer, SaveHstConfig, LoadHstConfig, 80);
}

TEST(BlockSections, RefuseMoreChannelsThanTheRecordsHold) {
  for (const auto& [count, read] :
       std::initializer_list<std::pair<int, std::function<Status(ByteReader&)>>>{
           {33,
            [](ByteReader& in) {
              model::LinearizationTable t;
              return LoadLinearizationTable(in, t);
            }},
           {13,
            [](ByteReader& in) {
              model::PidBlockTable t;
              return LoadPidBlocks(in, t);
            }},
           {13,
            [](ByteReader& in) {
              model::TimePropPwmTable t;
              return LoadTimePropPwmTable(in, t);
            }},
           {13, [](ByteReader& in) {
              model::TotalizerTable t;
              return LoadTotalizerTable(in, t);
            }}}) {
    Bytes section(4000);
    // The count goes into the first byte, one above what the record holds: 13 for a table of 12.
    // At the 108 bytes a PID block takes, 13 of them need about 1404 bytes, so in 4000 that loader
    // cannot be refusing for want of data.
    section[0] = static_cast<std::uint8_t>(count);
    ByteReader in(section);
    EXPECT_FALSE(read(in)) << count;
  }
}

/// Saves a record, then reads it back: refused when it names memory that the panel lacks.
template <typename Record>
bool Reopens(const Record& record, void (*write)(const Record&, ByteWriter&),
             Status (*read)(ByteReader&, Record&)) {
  ByteWriter out;
  write(record, out);
  const Bytes section = out.Finish();
  ByteReader in(section);
  Record back;
  // The reason for a refusal is dropped here, so several tests below follow a refused value with
  // an accepted neighbour to show which value was at fault.
  return static_cast<bool>(read(in, back));
}

TEST(BlockSections, RefuseAFileWhoseOperandsLieOutsideThePanelsMemory) {
  // The generated C indexes the panel's arrays with these numbers, so a damaged or hand-made
  // file must not reach it with numbers that the forms refuse.
  model::LinearizationTable curve{.count = 1};
  curve.modes[0] = 1;
  curve.outputs[0] = {1, 1000};
  EXPECT_FALSE(Reopens(curve, SaveLinearizationTable, LoadLinearizationTable));
  curve.outputs[0] = {1, 999};
  // The first output is back in range at 999, so only this point can cause the refusal. Kind 1
  // makes its value a register number, and 65535 lies far outside the registers.
  curve.engineeringPoints[0][1] = {.kind = 1, .value = 65535};
  EXPECT_FALSE(Reopens(curve, SaveLinearizationTable, LoadLinearizationTable));
  // The same 65535 is accepted under kind 0, where it is a constant and indexes nothing.
  curve.engineeringPoints[0][1] = {.kind = 0, .value = 65535};
  EXPECT_TRUE(Reopens(curve, SaveLinearizationTable, LoadLinearizationTable));

  model::PidBlockTable pid{.count = 1};
  // Clearing the text first leaves no characters of the default behind the copied one.
  pid.addresses[0].texts[0] = {};
  std::strcpy(pid.addresses[0].texts[0].data(), "B9999");
  pid.addresses[0].lengths[0] = 5;
  EXPECT_FALSE(Reopens(pid, SavePidBlocks, LoadPidBlocks));

  // Each case is a field, by its place in the array below, and an operand beyond that field's
  // range: 5000 is one past B4999, and 4096 one past K4095.
  const std::pair<int, model::Operand> kPwmCases[] = {
      {0, {0, 5000}}, {0, {1, 100}}, {1, {0, 1000}}, {2, {1, 112}}, {3, {1, 4096}}};
  for (const auto& [field, operand] : kPwmCases) {
    // Only channels within the count are written, so it must be 2 for the operand at index 1 to
    // reach the section.
    model::TimePropPwmTable pwm{.count = 2};
    std::array<model::Operand, model::kTimePropPwmChannels>* fields[] = {
        &pwm.enableBits, &pwm.cycleTimes, &pwm.outputBits, &pwm.dutyCycles};
    (*fields[field])[1] = operand;
    EXPECT_FALSE(Reopens(pwm, SaveTimePropPwmTable, LoadTimePropPwmTable))
        << field << " " << operand.number;
  }

  model::TotalizerTable totals{.count = 1};
  // Kind 0 ends at 998 for a total, while the round trip above keeps 999 under kind 2.
  totals.outputs[0] = {0, 999};
  EXPECT_FALSE(Reopens(totals, SaveTotalizerTable, LoadTotalizerTable));

  model::PulseOutputConfig pulses;
  pulses.pwmEnableBits[1] = {1, 100};
  EXPECT_FALSE(Reopens(pulses, SavePulseOutputConfig, LoadPulseOutputConfig));
  // Back to the last number allowed, so that the next refusal comes from the frequency time alone.
  pulses.pwmEnableBits[1] = {1, 99};
  pulses.maximumFrequencyTimes[0] = {2, 1000};
  EXPECT_FALSE(Reopens(pulses, SavePulseOutputConfig, LoadPulseOutputConfig));

  model::HstConfig timer;
  timer.timers[0] = {.enabled = 1, .bit = 5000, .bitKind = 0};
  EXPECT_FALSE(Reopens(timer, SaveHstConfig, LoadHstConfig));
}

}  // namespace
}  // namespace orvek::fblocks

namespace orvek::fblocks {
namespace {

TEST(CounterSection, KeepsTheTableAndReadsEveryOlderLayout) {
  model::HscChannelTable table;
  table.channels[4].function = model::HscChannel::HardwareCounter;
  table.channels[4].counterEnabled = 1;
  table.channels[4].presetValues[3] = 100000;
  std::strcpy(table.channels[4].resetBlock.data(), "Reset");
  std::strcpy(table.channels[0].risingBlocks[2].data(), "Up");
  ByteWriter out;
  SaveHscChannels(table, out);
  EXPECT_EQ(out.Size(), 1766U);
  ByteReader in(out.Data());
  model::HscChannelTable back;
  ASSERT_OK(LoadHscChannels(in, kCounterSectionFormat, back));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_TRUE(back == table);

  // A new application's table is all defaults: each older layout, as long as it is, reads fully.
  ByteWriter defaults;
  SaveHscChannels({}, defaults);
  // Each pair is a format number and the exact length of its section; the loader must use up all
  // of it.
  for (const auto& [format, length] : {std::pair{3, 1346}, {2, 1076}, {1, 1056}, {0, 948}}) {
    Bytes section(length);
    ByteReader older(section);
    model::HscChannelTable read;
    ASSERT_OK(LoadHscChannels(older, format, read)) << format;
    EXPECT_TRUE(older.AtEnd()) << format;
    // A name that is all zero bytes or absent from the layout must come back as the default, not
    // as an empty text.
    EXPECT_EQ(std::string(read.channels[4].resetBlock.data()), "None") << format;
    // One byte less must fail, which shows that the length above is needed in full.
    ByteReader cut(ByteView(section).first(length - 1));
    EXPECT_FALSE(LoadHscChannels(cut, format, read)) << format;
  }
}

}  // namespace
}  // namespace orvek::fblocks
