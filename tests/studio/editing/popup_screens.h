// The popup screens that the editing and placement tests put into their projects.
#pragma once

#include <cstdint>

#include "studio/model/screen.h"

namespace orvek::test {

/// A popup screen "Ask" of the number, over the area of the panel.
inline model::Screen PopupScreen(std::uint16_t number, raster::Rect area) {
  model::Screen popup;
  popup.number = number;
  popup.name = "Ask";
  popup.type = model::ScreenType::Popup;
  popup.popupArea = area;
  return popup;
}

}  // namespace orvek::test
