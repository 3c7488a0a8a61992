// Which firmware build runs each product whose firmware the configuration program links: the
// model folder that holds the build's objects, the stem of their names there, and the builds for
// horizontal and vertical applications. The firmware's own build makes the folders from these
// rows, and the configuration program links and simulates by them.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvek::formats {

struct PanelBuild {
  std::uint16_t first = 0;  ///< The products, `first` to `last`.
  std::uint16_t last = 0;
  std::string_view folder;  ///< The model folder, named by the products' model code.
  /// The stem of the build's three objects in the folder ("760one.o"); a vertical build's take
  /// "V" after it.
  std::string_view stem;
  std::string_view horizontal;  ///< Such as "fw760tx".
  std::string_view vertical;    ///< Empty where the model takes no vertical application.

  /// The emulated board that runs a build: its name without "fw".
  static constexpr std::string_view Board(std::string_view build) { return build.substr(2); }
};

// The firmware's CMake reads this table by its rows: keep each row on one line, in this form.
inline constexpr PanelBuild kPanelBuilds[] = {
    // clang-format off
    {522, 522, "760z", "760z", "fw760tn", "fw760tnp"},
    {523, 523, "760", "760", "fw760tx", "fw760txp"},
    {524, 524, "760ro", "760ro", "fw760", "fw760p"},
    {525, 525, "760V", "760V", "fw760t", "fw760tp"},
    {646, 646, "290v", "290v", "fw760g2", "fw760g"},
    {647, 647, "290D", "290D", "fw760g2", "fw760g"},
    {686, 686, "550d", "550d", "fw760c2", "fw760c"},
    {687, 687, "550E", "550E", "fw760c2", "fw760c"},
    {688, 688, "720Z", "720Z", "fw760q", ""},
    {721, 721, "720", "720", "fw760q", ""},
    // The keypad panel shares the model code of the touch one, with objects of its own.
    {722, 722, "720", "720K", "fw760k", ""},
    {641, 644, "285", "285", "fw285mf", "fw285f"},
    {681, 684, "545", "545", "fw545mf", "fw545f"},
    // clang-format on
};

/// The row of a product, or null for a product whose firmware is not linked.
constexpr const PanelBuild* FindPanelBuild(int product) {
  for (const PanelBuild& row : kPanelBuilds) {
    if (product >= row.first && product <= row.last) return &row;
  }
  return nullptr;
}

}  // namespace orvek::formats
