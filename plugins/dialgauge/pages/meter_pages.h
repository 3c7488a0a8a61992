// The meter's property sheet "Analog Meter": the foreground, background, general and operation
// pages over a working copy of the meter's settings, each with the meter's preview and the
// Simulate group.
#pragma once

#include <memory>

#include "platform/os/prompts.h"
#include "plugins/common/pages/preview_sheet.h"
#include "plugins/common/tag_choices.h"
#include "plugins/dialgauge/meter_settings.h"

namespace orvek::dialgauge {

class MeterPages {
 public:
  MeterPages(MeterAttributeRecord& working, plugins::SheetTags& tags, os::Prompts& prompts,
             QWidget* parent);
  ~MeterPages();

  plugins::PreviewSheet& Sheet();
  /// Takes the tag list that the program hands over, and shows it in the Operation page.
  const plugins::TagChoices& ListOfTagsmeter(plugins::TagChoices list);
  /// Runs the sheet modally; true on OK. The keyboard layout that was active before is active
  /// again afterwards.
  bool Run();

 private:
  struct Pages;
  std::unique_ptr<Pages> pages_;
};

/// The sheet as the placement runs it.
bool RunMeterPages(MeterAttributeRecord& working, plugins::SheetTags& tags, os::Prompts& prompts,
                   QWidget* parent);

}  // namespace orvek::dialgauge
