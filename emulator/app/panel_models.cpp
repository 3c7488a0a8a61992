/*
 * Joins the 760 and the 285/545 boards into one list, so that a caller finds and builds either
 * kind in the same way. The list is made once, at the first lookup, and FindPanelModel returns
 * pointers into it. MakePanel chooses the board class by which row pointer is set.
 */
#include "emulator/app/panel_models.h"

#include <string>
#include <vector>

namespace orvek::emulator {

namespace {

// The words are views into `text`, whose characters must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    words.push_back(text.substr(0, blank));
    // Without the test, npos + 1 would wrap to 0 and the loop would never end.
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
  }
  return words;
}

const std::vector<PanelModel>& Models() {
  // Not changed once built, so the pointers handed out stay valid.
  static const std::vector<PanelModel> models = [] {
    std::vector<PanelModel> all;
    for (const std::string_view id : Words(BoardModelIds())) {
      const BoardModel& model = *FindBoardModel(id);
      all.push_back(
          {.id = model.id, .touch = model.touch, .flash = model.flash, .board760 = &model});
    }
    for (const std::string_view id : Words(line285::Model285Ids())) {
      const line285::Model285& model = *line285::FindModel285(id);
      all.push_back({.id = model.id,
                     .touch = true,
                     .upright = model.upright,
                     .flash = model.flash,
                     .board285 = &model});
    }
    return all;
  }();
  return models;
}

}  // namespace

const PanelModel* FindPanelModel(std::string_view id) {
  for (const PanelModel& model : Models()) {
    if (model.id == id) return &model;
  }
  return nullptr;
}

std::string_view PanelModelIds() {
  // Static, because the returned view needs the characters to live on.
  static const std::string ids =
      std::string(BoardModelIds()) + " " + std::string(line285::Model285Ids());
  return ids;
}

PanelAndLoader MakePanel(const PanelModel& model, StateFolder state) {
  PanelAndLoader panel;
  if (model.board760) {
    auto board = std::make_unique<Board760>(*model.board760, std::move(state));
    // The loader is built on the board object itself; moving the unique_ptr afterwards does not
    // move that object.
    panel.bootLoader = std::make_unique<BootLoader>(*board);
    panel.board = std::move(board);
  } else {
    auto board = std::make_unique<line285::Board285>(*model.board285, std::move(state));
    panel.bootLoader = std::make_unique<BootLoader>(*board);
    panel.board = std::move(board);
  }
  return panel;
}

}  // namespace orvek::emulator
