// The property dialog of the bit button and the bit lamp: the tag whose state it shows, its style
// or its two pictures, the label and state captions in each display language, their colours,
// and for the button its press, pressed and release task lists; with a preview of both states.
#pragma once

#include <QDialog>

#include "plugins/common/pages/colour_button.h"
#include "studio/objects/button_object.h"
#include "studio/placement/picture_exports.h"
#include "studio/placement/property_dialogs.h"
#include "studio/placement/tag_pick_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;

namespace orvek::placement {

/// What the dialog edits; OK leaves the edited values here.
struct BitObjectFields {
  objects::ButtonSettings settings;
  bool tagFlag = false;  ///< The object shows the state of its tag.
  model::TagId tag;
  model::KeyTaskListSet lists;  ///< The button's.
  raster::Size size;            ///< Of the body, in panel pixels, for the preview.
};

class BitObjectDialog final : public QDialog {
 public:
  /// Opens over the context's parent; `exports` reach the picture library for the pictures.
  BitObjectDialog(DialogContext& context, PictureExports& exports, model::ObjectTypeCode kind,
                  BitObjectFields fields, raster::Rgb screenColour);
  ~BitObjectDialog() override;

  const BitObjectFields& Fields() const { return fields_; }
  void accept() override;

 private:
  bool IsButton() const { return kind_ == model::ObjectTypeCode::BitButton; }
  QWidget* BuildTagGroup();
  QWidget* BuildStyleGroup();
  QWidget* BuildPictureGroup();
  QWidget* BuildCaptionGroup();
  QLayout* BuildPreviewColumn();
  void ShowFields();
  bool UsesPictures() const;
  void FillTags();
  void ShowLanguage(int language);
  void StoreCaptions();
  void ChooseStyle(int style);
  void ChoosePicture(plugins::PictureSlot slot, bool fromStock);
  void EditTasks();
  void NewTag();
  void UpdatePreview();
  objects::ButtonObject PreviewObject() const;

  DialogContext& context_;
  model::Application& app_;
  os::Prompts& prompts_;
  PictureExports& exports_;
  model::ObjectTypeCode kind_;
  BitObjectFields fields_;
  raster::Rgb screenColour_;
  TagPickList pickList_;
  int language_ = 0;

  QCheckBox* tagFlag_;
  QComboBox* tags_;
  QComboBox* style_;
  QCheckBox* captionOutside_;
  QComboBox* captionSize_;
  QCheckBox* captionBelow_;
  QComboBox* languages_;
  QLineEdit* labelText_;
  QLineEdit* onText_;
  QLineEdit* offText_;
  plugins::ColourButton* labelColour_;
  plugins::ColourButton* onTextColour_;
  plugins::ColourButton* onColour_;
  plugins::ColourButton* offTextColour_;
  plugins::ColourButton* offColour_;
  QWidget* pictures_;
  QLabel* offPicture_;
  QLabel* onPicture_;
  QLabel* preview_;
};

/// The picture style's size: both states' pictures when the object shows two states, else the
/// off picture's. None while a picture is missing.
std::optional<raster::Size> PictureSize(pictures::PictureLibrary& library,
                                        const objects::ButtonSettings& settings, bool twoStates);

}  // namespace orvek::placement
