// Choosing the model of a new application.
#pragma once

#include <optional>

#include <QDialog>

#include "formats/application_header.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/model/function_blocks.h"
#include "studio/model/product.h"
#include "studio/model/product_list.h"

class QLabel;
class QListWidget;

namespace orvek::setup {

/// What the engineer chose: the exact model, its orientation and, for the models that have analog
/// channels set up as they are chosen, their configuration.
struct ProductChoice {
  model::ProductId productId = 0;
  formats::Orientation orientation = formats::Orientation::Horizontal;
  std::optional<model::AnalogModuleConfig> analog;
};

/// The models of the picker, in the order in which they stand and the arrow keys step.
inline constexpr unsigned kPickerOrder[] = {0,  15, 9,  16, 1,  17, 2,  3,  4,  5,  6,  12, 10,
                                            11, 7,  20, 8,  21, 23, 14, 13, 18, 19, 22, 24};

/// The four lines that describe a model under its picture.
struct ModelDescription {
  std::string_view lines[3];
  int functionKeys = -1;  ///< Shown as the third line, where the model has them.
  std::string_view fourth;
};
const ModelDescription& DescriptionOf(unsigned typeIndex);
/// The name under the picture, such as "Orvek760".
std::string ModelName(unsigned typeIndex);

/// "new_application": the model pictures, a large picture and the description of the chosen one,
/// and on OK the questions that settle the exact model.
class NewApplicationDialog : public QDialog {
 public:
  NewApplicationDialog(QWidget* parent, os::Prompts& prompts, const os::Installation& installation);

  void Select(unsigned typeIndex);
  unsigned Selected() const { return selected_; }
  const std::optional<ProductChoice>& Choice() const { return choice_; }

  void accept() override;

 protected:
  /// Right and Left step through the models in the order of the strip.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowSelected();
  /// Brings the strip to rest where it shows whole pictures only.
  void SnapStrip(int value);

  os::Prompts& prompts_;
  model::ProductList products_;
  QListWidget* picker_;
  QLabel* picture_;
  QLabel* lines_[4];
  unsigned selected_ = 3;
  std::optional<ProductChoice> choice_;
};

/// Runs the dialog; none when the user closed it.
std::optional<ProductChoice> RunNewApplicationDialog(QWidget* parent, os::Prompts& prompts,
                                                     const os::Installation& installation);

/// The family number of a model with configurable analog channels, and its variant in it.
std::optional<std::pair<int, int>> AnalogFamilyAndVariant(model::ProductId id);

/// Asks which variant of its family a project made for the family's base model is, as older
/// files keep them: the variant and its analog channels, or none when the user cancelled.
std::optional<model::AnalogModuleConfig> AskBaseModelVariant(QWidget* parent, os::Prompts& prompts,
                                                             const os::Installation& installation,
                                                             int family);

/// The analog channels of the open application's model; true when the user took them.
bool RunAnalogConfigurationDialog(QWidget* parent, os::Prompts& prompts,
                                  const os::Installation& installation, model::Application& app);

/// "PLCs_selection": the drivers that new nodes offer, chosen from those the installation knows.
void RunPlcSelectionDialog(QWidget* parent, os::Prompts& prompts,
                           const os::Installation& installation, model::ProductId lastModel);

}  // namespace orvek::setup
