#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace orvek::plugins {

/// The tool tip that a page or the colour popup shows over one of its controls. Showing the text
/// that it shows already does nothing, so that a tip follows the cursor from control to control
/// without flickering.
class ControlToolTip {
 public:
  /// Shows `text` over `control`; an empty text only forgets the last one.
  void ShowControlToolTip(QWidget& control, std::string_view text);
  void Forget() { last_.clear(); }

 private:
  static constexpr std::size_t kLongestText = 50;
  std::string last_;
};

}  // namespace orvek::plugins
