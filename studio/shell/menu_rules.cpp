#include "studio/shell/menu_rules.h"

namespace orvek::studio {
namespace {

/// The I/O modules without a display, which have little more than their analog channels.
bool IsDisplaylessModule(model::ProductId id) {
  return id == 701 || id == 703 || id == 704 || (id >= 705 && id <= 710);
}

}  // namespace

bool ModelAllowsCommand(const model::Application& app, int id, bool hasAnalogIo) {
  const model::ProductId p = app.productId;
  const bool ev3 = model::IsEV3OrLaterModel(p);
  const bool graphic = model::Number(app.Display()) >= 50;
  if (IsDisplaylessModule(p)) {
    // Such a module keeps the help and its analog channels of the unit's commands.
    if (id == 1018) return hasAnalogIo;
    if ((id >= 455 && id <= 475 && id != 461) || id == 450 || id == 904 || id == 906 || id == 907 ||
        (id >= 1001 && id <= 1029)) {
      return false;
    }
  }
  switch (id) {
    case 1001:  // Font Editor
    case 1005:  // Image Conversion
    case 906:   // Import
    case 907:   // Export
      return ev3 && graphic;
    case 1013:
    case 1014:
    case 1022:
    case 1023:
    case 1024:
      return ev3;
    case 1015:
      return ev3 && p != 932;
    case 1006:
    case 1011:
      return ev3 && p != 909;
    case 1008:
      return ev3 && !model::IsModelWithoutBuiltInIO(p);
    case 1016:
      return ev3 && !model::IsModelWithoutBuiltInIO(p) && !model::IsModel10Family(p);
    case 1021:
      return model::ModelHasEthernetPort(p);
    case 455:
    case 1012:
      return model::IsLargeScreenModel(p);
    case 1018:
      return hasAnalogIo;
    case 458:
      // The models with a keypad, and the touch 720s, which keep keys beside their screen.
      return model::IsModel720Family(p) ||
             (model::ModelHasScreens(p) && !model::IsTouchScreenModel(p));
    case 457:
    case 459:
      return model::ModelHasScreens(p);
    case 1003:
      return ev3 && model::ModelHasScreens(p) && p != 826;
    case 1009:
      // The families offered with I/O of their own leave out the big graphic panels: of those the
      // touch 720s convert in their own group, and the keypad 720 (722) has no model to go to.
      if (model::IsTukFamilyModel(p) || model::IsModel760Family(p) ||
          model::ModelHasEthernetPort(p)) {
        return p != 524 && p != 826 && p != 909;
      }
      return model::IsTouchScreenModelWithKeys(p);
    default:
      return true;
  }
}

}  // namespace orvek::studio
