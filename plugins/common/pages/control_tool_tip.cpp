/*
 * Shows a tip below its control and remembers the text, cut to its limit, so that a repeated call
 * does nothing until another text comes or the last is forgotten.
 */
#include "plugins/common/pages/control_tool_tip.h"

#include <QToolTip>
#include <QWidget>

namespace orvek::plugins {

void ControlToolTip::ShowControlToolTip(QWidget& control, std::string_view text) {
  if (text.empty()) {
    last_.clear();
    return;
  }
  const std::string shown(text.substr(0, kLongestText));
  if (shown == last_) return;
  last_ = shown;
  QToolTip::showText(control.mapToGlobal(control.rect().bottomLeft()),
                     QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size())),
                     &control, control.rect(), 0);
}

}  // namespace orvek::plugins
