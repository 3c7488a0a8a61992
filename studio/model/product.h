// The panel models: one table of every product id, and the questions that the rest of the program
// asks about a model. Nothing else decides what differs between models.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "formats/application_header.h"

namespace orvek::model {

/// The model number kept in the project and in the image header.
using ProductId = std::uint32_t;

/// The display kind of a model, which also selects the processor family of its firmware.
enum class DisplayClass : std::uint8_t {
  None = 0,
  Text2x16 = 1,
  Text4x16 = 2,
  Text2x20 = 3,
  Text4x20 = 4,
  Graphic128x64 = 50,
  Graphic240x128 = 51,  ///< Known to the geometry; no model has it.
  Graphic320x240 = 52,
  Graphic192x64 = 53,     ///< Also the I/O units without a display.
  Graphic128x64Alt = 54,  ///< Known to the geometry; no model has it.
  Graphic800x600 = 56,
};

constexpr int Number(DisplayClass displayClass) { return static_cast<int>(displayClass); }

/// The models that share firmware, keys and base ids.
enum class Family : std::uint8_t {
  Standalone,  ///< A model of its own.
  F05,
  F10,
  F12,
  F18,
  F50,
  F140,
  F230,
  F285,
  F545,
  F760,
  Mura,
  Zeta1612,
  Zeta0808,
};

/// What a model has. Each bit answers one capability question.
enum Capability : std::uint32_t {
  kEv3OrLater = 1u << 0,
  kWithoutBuiltInIo = 1u << 1,
  kEthernetPort = 1u << 2,
  kUsbPort = 1u << 3,
  kTouchScreen = 1u << 4,
  kScreens = 1u << 5,
  kFunctionKeys = 1u << 6,
  kTukFamily = 1u << 7,
  kShortSerialTurnaround = 1u << 8,
  kColorPictureLibrary = 1u << 9,
  kLaterMura = 1u << 10,
};

/// One row of the product table: ids from `first` to `last` that differ in nothing asked here.
struct Product {
  ProductId first = 0;
  ProductId last = 0;
  /// Names the folders of the model's firmware, ladder image and driver objects. Empty for none.
  std::string_view modelCode;
  /// The model's position in the new-application list.
  std::uint8_t typeIndex = 0;
  DisplayClass displayClass = DisplayClass::None;
  Family family = Family::Standalone;
  std::uint32_t capabilities = 0;
  /// The section of the product list file that describes the model, and the number of `first`
  /// among that section's models. Empty for none.
  std::string_view productListSection;
  std::uint8_t firstVariant = 0;
  /// The model's name in the node list where the product list does not give it. Empty for none.
  std::string_view panelName;

  constexpr bool Has(std::uint32_t capability) const { return (capabilities & capability) != 0; }
};

/// Every id in use, in the order of the table.
std::span<const Product> ProductTable();

/// The row of an id; none for an id that no model has.
const Product* FindProduct(ProductId id);

/// The id that the new-application choice makes: the model's list position, whether the newer
/// generation was chosen, and the variant. None for a variant that the model does not have.
std::optional<ProductId> ProductIdForChoice(unsigned typeIndex, bool ev3, unsigned variant);

/// The list position of a model; 0 for an unknown id.
unsigned TypeIndexOf(ProductId id);

/// The number of an id among the models of its product list section; 0 for the base and unknown
/// ids.
unsigned VariantOf(ProductId id);

DisplayClass GetDisplayClass(ProductId id);
std::string_view GetModelCodeString(ProductId id);

/// True for an id that a file header may carry.
constexpr bool IsValidFileProductId(unsigned id) { return id >= 10 && id <= 1000; }

/// A file's header that carries 515 means this id.
constexpr ProductId kFileAliasOf515 = 921;

// The capability questions, each on a product id. An unknown id has none of them.
bool IsEV3OrLaterModel(ProductId id);
bool IsModelWithoutBuiltInIO(ProductId id);
bool ModelHasEthernetPort(ProductId id);
bool ModelHasUSBPort(ProductId id);
bool IsTouchScreenModel(ProductId id);
bool ModelHasScreens(ProductId id);
bool ModelHasFunctionKeys(ProductId id);
bool IsTukFamilyModel(ProductId id);
bool IsLaterMuraModel(ProductId id);
/// The I/O units 701, 703, 704 and 705 to 710, whose download parts are fixed: their firmware goes
/// without a ladder, and the download's part choices stay as they are.
bool HasFixedDownloadParts(ProductId id);
bool UsesShortSerialTurnaround(ProductId id);
bool UsesColorPictureLibrary(ProductId id);
bool IsModel05Family(ProductId id);
bool IsModel10Family(ProductId id);
bool IsModel12Family(ProductId id);
bool IsModel18Family(ProductId id);
bool IsModel50Family(ProductId id);
bool IsModel140Family(ProductId id);
bool IsModel230Family(ProductId id);
bool IsModel285Family(ProductId id);
bool IsModel545Family(ProductId id);
bool IsModel760Family(ProductId id);
/// The 720 models 688, 721 and 722, whose screens keep their keypad keys apart from their touch
/// keys.
bool IsModel720Family(ProductId id);
/// The touch models that have a keypad as well: the 720 models but the keypad-only 722.
bool IsTouchScreenModelWithKeys(ProductId id);
bool IsZetaModel(ProductId id);
bool IsZeta0808Model(ProductId id);
bool IsZeta1612Model(ProductId id);
/// Display class 52 or 56.
bool IsLargeScreenModel(ProductId id);
bool IsLargeScreenClass(DisplayClass displayClass);
/// The large graphic models that are their own family base: 646, 647, 686, 687, 688, 721 and
/// 722. They have the larger firmware and ladder areas.
bool IsBigGraphicBase(ProductId id);
/// A large screen outside the 285 family.
bool IsColorDisplayModel(ProductId id);
/// Neither display class 52 nor 56, and no Ethernet port.
bool UsesOkiProcessor(ProductId id);
/// Display class below 50.
bool IsTextModel(ProductId id);
bool IsVertical230LineDisplay(ProductId id, formats::Orientation orientation);

/// The base id of the families with I/O variants: 508, 501, 502, 503, 505 or 509; 0 otherwise.
ProductId GetIOFamilyBaseProductId(ProductId id);
/// 512, 513 or 521 for the 230, 285 and 545 families; 646, 647, 686, 687, 688, 721 and 722 as
/// they are; 0 otherwise.
ProductId GetGraphicFamilyBaseProductId(ProductId id);
/// 921 for any ZETA module, 0 otherwise.
ProductId GetZetaBaseProductId(ProductId id);

/// The pause before a transfer reads from the serial port.
int SerialTurnaroundMilliseconds(ProductId id, bool windows9x);

/// The display in panel pixels, turned by a vertical orientation where the model can be turned.
struct DisplayGeometry {
  int width = 0;
  int height = 0;
  /// Character positions: rows and columns of 8 x 6 cells on graphic models, 16 x 12 on text.
  int rows = 0;
  int columns = 0;

  constexpr int CharacterCells() const { return rows * columns; }
  bool operator==(const DisplayGeometry&) const = default;
};

/// None for a class that has no display; the caller then keeps what it had.
std::optional<DisplayGeometry> GeometryOf(ProductId id, formats::Orientation orientation);

/// The limits of objects on one screen.
struct ScreenObjectLimits {
  int objects = 255;
  int specialWizardObjects = 128;
};
ScreenObjectLimits ScreenObjectLimitsOf(ProductId id);

}  // namespace orvek::model
