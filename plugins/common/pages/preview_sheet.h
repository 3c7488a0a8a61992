// The property sheet of a meter or a bar graph: tabbed pages, each with the object's preview at
// its top left, the Simulate group beside it and its own controls below, over a working copy of
// the object's settings that only OK keeps.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QDialog>
#include <QWidget>

#include "platform/os/prompts.h"
#include "plugins/common/plugin_canvas.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace orvek::plugins {

class ColourButton;

/// What the previews draw on: the page's pixels from its top left, so that a preview at the
/// page's coordinates lands where the page's templates put it.
inline constexpr raster::Rect kPreviewArea = {34, 33, 355, 263};

class PreviewPage : public QWidget {
 public:
  explicit PreviewPage(QWidget* parent = nullptr);

  /// Draws the preview in page coordinates, over the area filled with `background`.
  void SetPainter(raster::ColourModel colours, std::function<raster::Rgb()> background,
                  std::function<void(const PluginCanvas&)> paint);
  /// Draws the preview again.
  void Redraw();

  QGroupBox& Simulate() { return *simulate_; }
  QWidget& Body() { return *body_; }
  QPushButton& UpdatePreview() { return *update_; }

  /// Called when the page becomes the current one.
  std::function<void()> onActivated = [] {};
  /// Called before another page or OK takes over; false keeps this page.
  std::function<bool()> onLeaving = [] { return true; };

 private:
  class Area;
  Area* area_;
  QGroupBox* simulate_;
  QWidget* body_;
  QPushButton* update_;
};

class PreviewSheet final : public QDialog {
 public:
  PreviewSheet(std::string_view caption, os::Prompts& prompts, QWidget* parent);

  /// A page's message, under `caption` or none.
  void Notify(std::string_view text, std::string_view caption = {});

  void AddPage(PreviewPage& page, std::string_view title);
  void RemovePage(PreviewPage& page);
  /// Takes every page off, as their owner goes before the sheet.
  void RemoveAllPages();
  int PageCount() const;
  /// The page's place among the tabs; -1 when it is not shown.
  int IndexOf(const PreviewPage& page) const;
  PreviewPage* Page(int index) const;
  PreviewPage* CurrentPage() const;
  /// Makes the page current, as a click on its tab would.
  void ShowPage(int index);
  /// Draws the current page's preview again.
  void RedrawAll();
  /// A colour button or a check box that stores into its field and redraws the preview; the box
  /// runs `then` between the two.
  void Keep(ColourButton* button, raster::Rgb& field);
  void Keep(
      QCheckBox* box, bool& field, std::function<void()> then = [] {});

  void accept() override;

 private:
  void TabChanged(int index);

  os::Prompts& prompts_;
  QTabWidget* tabs_;
  int current_ = -1;
  bool switching_ = false;
};

}  // namespace orvek::plugins
