// Whatever the forms let a user set, the generated sources compile for the panels.
#include <gtest/gtest.h>

#include "platform/os/text.h"
#include "studio/fblocks/block_sources.h"
#include "studio/fblocks/block_tables.h"
#include "studio/fblocks/pulse_output_source.h"
#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::fblocks {
namespace {

using build::test::CompileSource;

/// Every row in use, each operand field with a letter that its neighbours do not have and the
/// highest number of that letter; rising raw points where a curve has them.
void FillEveryRow(BlockTable& table) {
  table.count = table.capacity;
  for (int row = 0; row < table.capacity; ++row) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const BlockColumn& column = table.columns[c];
      if (column.letters.empty()) continue;
      const OperandLetter& letter = column.letters[(row + c) % column.letters.size()];
      table.cells[row][c] = os::Format("%c%u", letter.letter, letter.highest);
      if (column.title.starts_with("Raw ")) {
        table.cells[row][c] = os::Format("K%zu", 100 * c + static_cast<std::size_t>(row));
      }
    }
  }
}

TEST(EverySetting, TheFormsAllowCompilesForTheFirmware) {
  const test::TemporaryFolder folder;
  model::FunctionBlocks blocks;
  const auto fill = [](auto show, auto take, auto& record) {
    BlockTable table = show(record);
    FillEveryRow(table);
    ASSERT_OK(take(table, record)) << table.title;
  };
  fill(ShowLinearizationTable, TakeLinearizationTable, blocks.linearization);
  fill(ShowPidBlocks, TakePidBlocks, blocks.pid);
  fill(ShowTimePropPwmTable, TakeTimePropPwmTable, blocks.timeProportionalPwm);
  fill(ShowTotalizerTable, TakeTotalizerTable, blocks.totalizers);
  fill(ShowPulseOutputConfig, TakePulseOutputConfig, blocks.pulseOutputs);
  for (int c = 0; c < 2; ++c) blocks.pulseOutputs.pwmSelectors[c] = 0;
  for (int c = 0; c < 2; ++c) blocks.pulseOutputs.trainSelectors[c] = 0;
  blocks.linearization.modes.fill(1);
  ASSERT_EQ(blocks.pid.count, 12);
  ASSERT_EQ(blocks.totalizers.outputs[2].kind, 1) << "a counter total on one of the rows";

  const std::pair<std::string, std::string> sources[] = {
      {"Channel16.c", GenerateLinearizationSource(blocks.linearization)},
      {"PID.c", GeneratePidSource(blocks.pid)},
      {"TimePropPWM.c", GenerateTimePropPwmSource(blocks.timeProportionalPwm)},
      {"HSFreqPulseOut.c", GeneratePulseOutputSource(blocks.pulseOutputs)},
      // The bytes of the counters, their words on the 760 line, and the timer-sampled form.
      {"TotalizerInfo.c", GenerateTotalizerSource(blocks.totalizers, false, false)},
      {"TotalizerWords.c", GenerateTotalizerSource(blocks.totalizers, false, true)},
      {"TotalizerTimer.c", GenerateTotalizerSource(blocks.totalizers, true, false)},
  };
  for (const auto& [name, text] : sources) {
    EXPECT_EQ(CompileSource(folder.Get(), name, text), "") << name;
  }
}

}  // namespace
}  // namespace orvek::fblocks
