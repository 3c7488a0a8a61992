// The picture library dialog: one library picture at a time, to import pictures into the library,
// delete those that no object shows, and take one for a bitmap object.
#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "studio/placement/picture_exports.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace orvek::placement {

class PictureView;

/// Gives the path of a stock picture that the user chose, or none.
using StockPictureChooser = std::function<std::optional<Path>(QWidget* parent)>;

class PictureLibraryDialog final : public QDialog {
 public:
  /// `change` is set when the picture of a placed bitmap is to be changed, whose index is the
  /// exports' current one. The bitmap starts at `start` (panel pixels) on a display of `display`;
  /// where it would pass an edge, the user is asked whether to move it inside.
  PictureLibraryDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                       PictureExports& exports, bool change, raster::Point start,
                       raster::Size display, StockPictureChooser stock = {});
  ~PictureLibraryDialog() override;

  /// After Add or Change: the picture's library index and the object's rectangle.
  std::int32_t ChosenIndex() const { return chosen_; }
  const raster::Rect& ChosenRect() const { return rect_; }
  /// Whether a picture was imported or deleted, whichever way the dialog ended: the library is
  /// part of the project.
  bool LibraryChanged() const { return changed_; }

  /// The list positions: of the selectable pictures on the large-screen models, else of the
  /// library's entries.
  int Count() const { return count_; }
  int Selection() const { return selection_; }
  int LibraryIndexAt(int position) const;

 private:
  friend class PictureView;
  bool LargeScreen() const;
  void Recount();
  void ShowCount();
  void Browse();
  void ChooseStockPicture();
  /// Takes the new picture into the library unless it is there already.
  void TakeNewPicture(std::string_view cannotOpen);
  void Delete();
  void Add();
  void Select(int position);
  void Show(int position);

  model::Application& app_;
  os::Prompts& prompts_;
  PictureExports& exports_;
  bool change_;
  raster::Point start_;
  raster::Size display_;
  StockPictureChooser stock_;
  std::vector<int> selectable_;
  int count_ = 0;
  int selection_ = 0;
  std::int32_t chosen_ = -1;
  raster::Rect rect_;
  bool changed_ = false;

  PictureView* view_;
  QLabel* size_;
  QLabel* dimension_;
};

inline constexpr const char* kNoPictureInLibrary = "No picture in picture library.";

}  // namespace orvek::placement
