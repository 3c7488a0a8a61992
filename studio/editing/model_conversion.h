// Moving an open project to another model of its own family: another I/O variant of the same
// unit, or another member of the 760, 290, 550 and 720 groups. Only the product id changes, with
// the few things that depend on it; a project never leaves its family.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/model/product_list.h"

namespace orvek::editing {

/// The two forms of the command's dialog: "CONVERT_760" for the 760 family and the big graphic
/// panels 646, 647, 686, 687, 688 and 721, "CONVERT_TUK" for every other model.
enum class ConversionForm { Panel760, Tuk };
ConversionForm ConversionFormOf(model::ProductId id);

/// The models that the dialog lists, and the one chosen at first; -1 where the list is empty.
struct ConversionChoices {
  std::vector<std::string> names;
  int selected = -1;
};
ConversionChoices FillConversionModelList(const model::Application& app,
                                          const model::ProductList& list);

/// What OK did: whether the dialog closes, the model changed, the project counts as changed (the
/// panel groups' dialog marks it so whenever it closes), and the transfers go back to the serial
/// line (the chosen model has no other).
struct ConversionResult {
  bool closeDialog = false;
  bool converted = false;
  bool markChanged = false;
  bool serialModeOnly = false;
};

/// OK in "CONVERT_TUK" with the chosen name, none when nothing is chosen. Asks first; a name that
/// the product list gives no variant number, or a variant the family lacks, changes nothing.
ConversionResult ConvertToTukVariant(model::Application& app, const model::ProductList& list,
                                     const std::optional<std::string>& chosen,
                                     os::Prompts& prompts);

/// OK in "CONVERT_760" with the chosen line of its list. Refusals, and a No in the 760 family,
/// keep the dialog open; the 290, 550 and 720 groups close it on a No as well.
ConversionResult ConvertWithinPanelGroup(model::Application& app, int chosen, os::Prompts& prompts);

/// The target of "CONVERT_760"'s line: 523, 522, 525 or 524 in the 760 family; 646 or 647,
/// 686 or 687, 721 or 688 in the groups. None for a line that the form does not have.
std::optional<model::ProductId> PanelGroupTarget(model::ProductId current, int chosen);

/// Refuses a project with global keys or screens with local keys: a touch model has no keys.
Status CheckNoKeysForConversion(const model::Application& app);

/// Makes the project the target model's: the touch objects and the built-in popups go for the
/// keypad 760 (524), and the port-3 system tags come with an Ethernet port. Nothing is asked or
/// checked here.
void ChangeProductId(model::Application& app, model::ProductId target);

}  // namespace orvek::editing
