/*
 * Drives the tables that a form edits: a Show function turns a record into rows of text cells, the
 * test changes cells by column title, and the matching Take function checks the texts and writes
 * them back into the record. Take needs the record that was shown as well as the table, because a
 * cell left as it was keeps the record's own value, even one that the text cannot express. A
 * refused table leaves the record alone and names the field, the channel and the allowed range.
 * The operand texts underneath are tested first.
 */
#include "studio/fblocks/block_tables.h"

#include <gtest/gtest.h>

#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

/// The cell under a column's title.
std::string& Cell(BlockTable& table, int row, std::string_view column) {
  // The result is a reference into the table, so an assignment to it edits the cell that Take will
  // read.
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (table.columns[c].title == column) return table.cells[row][c];
  }
  // Throwing stops the test when a column is renamed, where a fallback cell would let it go on
  // with an edit that never happened.
  throw std::logic_error("no column " + std::string(column));
}

TEST(OperandTexts, ReadWhatTheFieldTakesAndNameTheRangeOtherwise) {
  // Each entry is a letter, the kind number stored for it and the highest number allowed.
  constexpr OperandLetter kLetters[] = {{'D', 0, 998}, {'C', 1, 177}, {'@', 2, 999}};
  EXPECT_EQ(RangeText(kLetters), "D0000 - D0998, C0000 - C0177 or @0000 - @0999");
  struct Case {
    std::string_view text;
    std::optional<model::Operand> operand;
  };
  // Lower case and missing leading zeros are accepted, so d7 reads as number 7 of kind 0. D0999
  // and C178 are each one past their range, and K is no letter of this field.
  for (const Case& test :
       {Case{"D0100", model::Operand{0, 100}}, Case{"d7", model::Operand{0, 7}},
        Case{"C0177", model::Operand{1, 177}}, Case{"@999", model::Operand{2, 999}},
        Case{"D0999", {}}, Case{"C178", {}}, Case{"K0005", {}}, Case{"D", {}}, Case{"D12x", {}},
        Case{"D-1", {}}, Case{"", {}}}) {
    const auto read = ReadOperandText(kLetters, test.text, "the total of channel 2");
    // Must end the test on a mismatch, since the branch below dereferences the expected operand
    // whenever the read succeeded.
    ASSERT_EQ(bool(read), test.operand.has_value()) << test.text;
    if (read) {
      EXPECT_EQ(*read, *test.operand) << test.text;
      // Writing the operand out and reading it again must give the same number: d7 becomes D0007,
      // then 7.
      EXPECT_EQ(ReadOperandText(kLetters, OperandText(kLetters, *read), "")->number, read->number);
    } else {
      // The caller's name for the field opens the sentence, with its first letter raised to a
      // capital.
      EXPECT_EQ(test::RefusalText(read),
                "The total of channel 2 must be D0000 - D0998, C0000 - C0177 or @0000 - @0999.");
    }
  }
  EXPECT_EQ(OperandText(kLetters, {1, 4}), "C0004");
  EXPECT_EQ(OperandText(kLetters, {7, 4}), "") << "a kind that the field does not take";
}

TEST(BlockTables, TakeEveryKindOfSettingBackIntoTheRecords) {
  model::PidBlockTable pid;
  BlockTable pidTable = ShowPidBlocks(pid);
  EXPECT_EQ(pidTable.count, 0);
  EXPECT_EQ(pidTable.capacity, 12);
  // Row 8 is the ninth block, so the count must reach 9 for it to be in use.
  pidTable.count = 9;
  // The stored text is the normal form, not what was typed: d100 is kept as D0100.
  Cell(pidTable, 8, "Set point") = "d100";
  Cell(pidTable, 8, "Enable bit") = "B4999";
  Cell(pidTable, 8, "Bumpless factor") = "";
  Cell(pidTable, 8, "Mode") = "3";
  Cell(pidTable, 8, "Direction") = "Reverse";
  ASSERT_OK(TakePidBlocks(pidTable, pid));
  EXPECT_EQ(pid.count, 9);
  EXPECT_STREQ(pid.addresses[1].texts[8].data(), "D0100");
  EXPECT_STREQ(pid.addresses[0].texts[8].data(), "B4999");
  EXPECT_EQ(pid.addresses[9].lengths[8], 0);
  EXPECT_EQ(pid.modes[8], 3);
  EXPECT_EQ(pid.directions[8], 1);
  EXPECT_STREQ(pid.addresses[1].texts[0].data(), "D0000") << "untouched rows keep the defaults";

  model::PulseOutputConfig pulses;
  BlockTable pulseTable = ShowPulseOutputConfig(pulses);
  EXPECT_TRUE(pulseTable.fixedCount);
  EXPECT_EQ(Cell(pulseTable, 0, "Output"), "PWM") << "both selected: the PWM output runs";
  // A selector of 0 means selected. Choosing the train therefore sets this output's PWM selector
  // to 1 and leaves its train selector at 0.
  Cell(pulseTable, 1, "Output") = "Pulse train";
  Cell(pulseTable, 1, "Pulses") = "K4000000000";
  Cell(pulseTable, 1, "Train enable bit") = "X0003";
  ASSERT_OK(TakePulseOutputConfig(pulseTable, pulses));
  EXPECT_EQ(pulses.pwmSelectors, (std::array<std::uint8_t, 2>{0, 1}));
  EXPECT_EQ(pulses.trainSelectors, (std::array<std::uint8_t, 2>{0, 0}))
      << "an untouched choice keeps both selectors";
  // 4000000000 exceeds 2147483647, the top of a signed 32-bit number, so the count is compared as
  // unsigned.
  EXPECT_EQ(static_cast<std::uint32_t>(pulses.pulseCounts[1].number), 4000000000u);
  EXPECT_EQ(pulses.trainEnableBits[1], (model::Operand{1, 3}));

  model::HstConfig timer;
  BlockTable timerTable = ShowHighSpeedTimer(timer);
  EXPECT_EQ(Cell(timerTable, 0, "Block"), "None");
  Cell(timerTable, 0, "Timer") = "On";
  Cell(timerTable, 0, "Bit") = "Y0012";
  Cell(timerTable, 0, "Preset") = "@0020";
  Cell(timerTable, 0, "Block") = "";
  ASSERT_OK(TakeHighSpeedTimer(timerTable, timer));
  EXPECT_EQ(timer.timers[0].enabled, 1);
  EXPECT_EQ(timer.timers[0].bitKind, 1);
  EXPECT_EQ(timer.timers[0].bit, 12);
  // Kind numbers belong to the field, not to the letter: @ is 3 for this preset but 1 for a
  // totalizer's input.
  EXPECT_EQ(timer.timers[0].presetKind, 3);
  EXPECT_EQ(timer.timers[0].preset, 20);
  EXPECT_STREQ(timer.timers[0].block.data(), "None") << "no name is no block";
}

TEST(BlockTables, RefuseWhatTheBlocksCannotRunAndChangeNothingThen) {
  struct Case {
    std::string_view column;
    std::string text;
    std::string refusal;
  };
  for (const Case& test : {
           Case{"Duty cycle", "K4096",
                "The duty cycle of channel 1 must be D0000 - D0999 or K0000 - K4095."},
           Case{"Enable bit", "X0100",
                "The enable bit of channel 1 must be B0000 - B4999, Y0000 - Y0099 or X0000 - "
                "X0099."},
           Case{"Output bit", "X0001",
                "The output bit of channel 1 must be B0000 - B4999 or Y0000 - Y0099."},
       }) {
    model::TimePropPwmTable pwm;
    BlockTable table = ShowTimePropPwmTable(pwm);
    table.count = 1;
    Cell(table, 0, test.column) = test.text;
    EXPECT_EQ(test::RefusalText(TakeTimePropPwmTable(table, pwm)), test.refusal);
    // Even the count of 1 must not have been stored, so a Take has to check the cells before it
    // changes the record.
    EXPECT_EQ(pwm, model::TimePropPwmTable{});
  }

  model::LinearizationTable curve;
  BlockTable table = ShowLinearizationTable(curve);
  table.count = 1;
  Cell(table, 0, "Mode") = "On";
  Cell(table, 0, "Points") = "3";
  Cell(table, 0, "Raw 1") = "K0100";
  Cell(table, 0, "Raw 2") = "K0200";
  // Constant points must rise strictly, so a second 200 is refused just as a lower value would be.
  Cell(table, 0, "Raw 3") = "K0200";
  EXPECT_EQ(test::RefusalText(TakeLinearizationTable(table, curve)),
            "Raw point 3 of channel 1 must lie above raw point 2.");
  // The value of a register is not known until the panel runs, so this point passes and the next
  // refusal is about the number of points.
  Cell(table, 0, "Raw 3") = "D0007";
  Cell(table, 0, "Points") = "17";
  EXPECT_EQ(test::RefusalText(TakeLinearizationTable(table, curve)),
            "The points of channel 1 must be 2 to 16.");
  Cell(table, 0, "Points") = "3";
  ASSERT_OK(TakeLinearizationTable(table, curve));
  // Three points are stored as one extra beyond the two that every curve has.
  EXPECT_EQ(curve.extraPoints[0], 1);
  EXPECT_EQ(curve.inputPoints[0][2].kind, 1) << "a register point is not compared";
  table.count = 33;
  EXPECT_EQ(test::RefusalText(TakeLinearizationTable(table, curve)),
            "The number of channels must be 0 to 32.");

  model::HstConfig timer;
  BlockTable timerTable = ShowHighSpeedTimer(timer);
  // The name has 21 characters, one more than a block name may have.
  Cell(timerTable, 0, "Block") = "ABlockNameOf21Letters";
  EXPECT_EQ(test::RefusalText(TakeHighSpeedTimer(timerTable, timer)),
            "The block of timer 1 must be a name of at most 20 characters.");
}

TEST(BlockTables, KeepWhatTheFormHasNoNameForWhereNothingChanged) {
  model::TotalizerTable totals{.count = 2};
  // The form shows an empty cell for this kind. Reading that cell as an entry would be refused or
  // lose the operand, so Take must see that it did not change.
  totals.outputs[0] = {9, 77};  // a kind that no form writes
  totals.outputs[1] = {1, 4};
  BlockTable table = ShowTotalizerTable(totals);
  EXPECT_EQ(Cell(table, 0, "Total"), "");
  EXPECT_EQ(Cell(table, 1, "Total"), "C0004");
  Cell(table, 1, "Input") = "@0010";
  ASSERT_OK(TakeTotalizerTable(table, totals));
  EXPECT_EQ(totals.outputs[0], (model::Operand{9, 77}));
  EXPECT_EQ(totals.inputs[1], (model::Operand{1, 10}));

  model::LinearizationTable curve{.count = 1};
  // Mode 5 is shown as On, just like mode 1, so writing the shown text back would turn 5 into
  // another number.
  curve.modes[0] = 5;
  // Raw points must rise, so the second one needs a value above the first for the table to be
  // taken.
  curve.inputPoints[0][1].value = 10;
  BlockTable shown = ShowLinearizationTable(curve);
  EXPECT_EQ(Cell(shown, 0, "Mode"), "On");
  ASSERT_OK(TakeLinearizationTable(shown, curve));
  EXPECT_EQ(curve.modes[0], 5);
}

}  // namespace
}  // namespace orvek::fblocks
