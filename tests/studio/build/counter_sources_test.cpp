#include "studio/build/counter_sources.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/studio/build/support/panel_tools.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::build {
namespace {

bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

TEST(GenerateCounterSources, RunTheInterruptBlocksAndMeasureRatesOverTheSharedTimer) {
  model::HscChannelTable table;
  model::HscChannel& interrupt = table.channels[1];
  interrupt.interruptEnabled = 1;
  interrupt.interruptEdge = 1;
  std::strcpy(interrupt.interruptBlock.data(), "On \"X1\"");
  for (const int b : {2, 3}) {
    table.channels[b].function = model::HscChannel::CountedByInterrupt;
    table.channels[b].rateEnabled = 1;
    table.channels[b].timeSpan = b == 2 ? 1 : 2;
  }
  const orvek::test::TemporaryFolder folder;
  for (const model::ProductId product : {881U, 641U, 523U}) {
    const auto sources = GenerateCounterSources(table, product);
    ASSERT_TRUE(sources);
    for (const GeneratedFile& file : *sources) {
      if (product == 641) continue;  // Its interrupt code takes the installation's long calls.
      EXPECT_EQ(test::CompileSource(folder.Get(), file.name, file.text), "") << file.text;
    }
  }
  const auto sources = *GenerateCounterSources(table, 881);
  const std::string& interrupts = sources[0].text;
  const std::string& counters = sources[1].text;
  EXPECT_TRUE(Has(interrupts,
                  "\t\tDisExInt(1);\n\t\tExecuteLogic(1,(unsigned char *)"
                  "\"On \\\"X1\\\"\");\n\t\tEnExInt(1,1);\n"));
  EXPECT_TRUE(Has(counters,
                  "InitExInt(1,1,1);\nInitExInt(2,1,1);\nInitExInt(3,1,1);\n"
                  "InitExInt(4,0,0);\n"));
  // Both inputs divide by the 100 ms over which the one timer, set by input 3, counts.
  EXPECT_TRUE(Has(counters, "\t\t\tRateVal[2]=RateVal[2]/(float)(100);\n"));
  EXPECT_TRUE(Has(counters, "\t\tif(Rate_Timer_Count>=(101))\n"));

  table.channels[4].function = model::HscChannel::HardwareCounter;
  table.channels[4].counterEnabled = 1;
  EXPECT_FALSE(GenerateCounterSources(table, 881));
  EXPECT_TRUE(HasCounterSources(523));
  EXPECT_FALSE(HasCounterSources(701));
}

}  // namespace
}  // namespace orvek::build
