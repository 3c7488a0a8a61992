// The bar graph's property sheet: the style, general and axis pages and one page per bar, over a
// working copy of the bar graph's settings, each with the object's preview and the Simulate
// group.
#pragma once

#include <memory>

#include "platform/os/prompts.h"
#include "plugins/common/pages/preview_sheet.h"
#include "plugins/common/tag_choices.h"
#include "plugins/fillgauge/multibar_settings.h"

namespace orvek::fillgauge {

class MultibarPages {
 public:
  /// `width` is the object's, whose preview the pages draw at the middle of their preview area.
  MultibarPages(MultibarSettings& working, int width, plugins::SheetTags& tags,
                os::Prompts& prompts, QWidget* parent);
  ~MultibarPages();

  plugins::PreviewSheet& Sheet();
  /// Takes the tag list that the program hands over, and shows it in the bars' pages.
  const plugins::TagChoices& ListOfTagsBar(plugins::TagChoices list);
  /// Runs the sheet modally; true on OK. The keyboard layout that was active before is active
  /// again afterwards.
  bool Run();

 private:
  struct Pages;
  std::unique_ptr<Pages> pages_;
};

bool RunMultibarPages(MultibarSettings& working, int width, plugins::SheetTags& tags,
                      os::Prompts& prompts, QWidget* parent);

}  // namespace orvek::fillgauge
