// The chooser of stock pictures: the bitmap files of a folder shown as thumbnails, one of which
// the user picks to import into the library.
#pragma once

#include <optional>

#include <QDialog>

#include "platform/os/files.h"

class QLineEdit;
class QListWidget;

namespace orvek::placement {

class PictureChooser final : public QDialog {
 public:
  /// Starts in `folder`.
  PictureChooser(QWidget* parent, const Path& folder);

  /// The file picked, after OK.
  const std::optional<Path>& Chosen() const { return chosen_; }
  /// Lists the pictures of another folder.
  void ShowFolder(const Path& folder);

  void accept() override;

 private:
  QLineEdit* folder_;
  QListWidget* files_;
  std::optional<Path> chosen_;
};

}  // namespace orvek::placement
