/*
 * Answers questions about a product id, such as its display, family, ports and serial timing, from
 * a constant table. Most queries go through FindProduct, which maps the id to the row whose range
 * holds it, and then test a field or capability bit of that row; a few name ids directly.
 * ProductIdForChoice goes the other way, from a list position, generation and variant to an id. An
 * id without a row gives a fallback value and no error, and the fallbacks differ between queries,
 * so code that must know whether an id exists has to ask FindProduct.
 */
#include "studio/model/product.h"

#include <algorithm>
#include <array>

namespace orvek::model {

namespace {

using enum DisplayClass;
using enum Family;
using DisplayClass::None;

// Short names for the capability bits, which a row combines with | and the queries below test one
// at a time.
constexpr std::uint32_t kEv3 = kEv3OrLater;
constexpr std::uint32_t kNoIo = kWithoutBuiltInIo;
constexpr std::uint32_t kEth = kEthernetPort;
constexpr std::uint32_t kUsb = kUsbPort;
constexpr std::uint32_t kTouch = kTouchScreen;
constexpr std::uint32_t kKeys = kFunctionKeys;
constexpr std::uint32_t kTuk = kTukFamily;
constexpr std::uint32_t kShort = kShortSerialTurnaround;
constexpr std::uint32_t kColour = kColorPictureLibrary;
constexpr std::uint32_t kPanel = kScreens;
/// An EV3 panel of one of the keypad families with ladder logic.
constexpr std::uint32_t kKeypadTuk = kEv3 | kPanel | kKeys | kTuk;

// A row starts with the first and last id it covers, equal for a single product. The ranges must
// not overlap, because FindProduct stops at the first row that fits. The fourth value is the
// position in kChoices, and the number before the name is the variant of the row's first id: the
// row 821 to 825 has position 0 and first variant 1, and kChoices[0] holds 821 at variants[1].
constexpr Product kProducts[] = {
    // The older generation.
    {10, 10, "", 0, Text2x16, Standalone, kPanel, "", 0, "Orvek 10 ( EV1 )"},
    {15, 15, "", 9, Text2x16, Standalone, kPanel, "", 0, "Orvek 15"},
    {20, 20, "", 1, Text4x16, Standalone, kPanel, "", 0, "Orvek 20"},
    {30, 30, "", 2, Text2x20, Standalone, kPanel, "", 0, "Orvek 40"},
    {40, 40, "", 3, Text4x20, Standalone, kPanel, "", 0, "Orvek 50 ( EV1 )"},
    {41, 41, "", 4, Text4x20, Standalone, kPanel, "", 0, "Orvek 80"},
    {480, 480, "", 5, Graphic128x64, Standalone, kPanel, "", 0, "Orvek 120"},
    {500, 500, "", 6, Graphic128x64, Standalone, kPanel, "", 0, "Orvek 140 ( EV1 )"},
    {501, 501, "10", 0, Text2x16, F10, kKeypadTuk | kNoIo, "10", 0, "Orvek 10 ( EV3 )"},
    {502, 502, "12", 15, Text2x16, F12, kKeypadTuk | kNoIo, "12", 0, "Orvek 12"},
    {503, 503, "18", 16, Text2x16, F18, kKeypadTuk | kNoIo, "18", 0, "Orvek 18"},
    {504, 504, "22", 17, Text4x16, Standalone, kEv3 | kPanel | kNoIo, "22", 0, "Orvek 22"},
    {505, 505, "50", 3, Text4x20, F50, kKeypadTuk | kNoIo, "50", 0, "Orvek 50 ( EV3 )"},
    {506, 506, "80", 4, Text4x20, Standalone, kEv3 | kPanel | kNoIo, "", 0, "Orvek 80 (EV3)"},
    {507, 507, "120", 5, Graphic128x64, Standalone, kEv3 | kPanel | kNoIo | kUsb, "120", 0,
     "Orvek 120 (EV3)"},
    {508, 508, "05", 12, Graphic128x64, F05, kKeypadTuk, "5", 0, ""},
    {509, 509, "140", 6, Graphic128x64, F140, kKeypadTuk | kNoIo, "140", 0, "Orvek 140 (EV3)"},
    {510, 510, "", 7, Graphic320x240, Standalone, kPanel, "", 0, "Orvek 280"},
    {511, 511, "210", 10, Graphic128x64, Standalone, kEv3 | kPanel | kNoIo | kTouch | kShort, "", 0,
     "Orvek 210"},
    {512, 512, "230", 11, Graphic192x64, F230, kEv3 | kPanel | kNoIo | kTouch | kTuk | kShort,
     "230", 0, ""},
    {513, 513, "285", 7, Graphic320x240, F285, kEv3 | kPanel | kNoIo | kTouch | kTuk | kShort,
     "285", 0, "Orvek 285"},
    {514, 514, "232", 13, Graphic192x64, Standalone, kEv3 | kPanel | kShort, "", 0, "PLC Card"},
    {520, 520, "", 8, Graphic320x240, Standalone, kPanel | kColour, "", 0, "Orvek 540"},
    {521, 521, "545", 8, Graphic320x240, F545,
     kEv3 | kPanel | kNoIo | kTouch | kTuk | kShort | kColour, "545", 0, "Orvek 545"},
    {522, 522, "760z", 14, Graphic800x600, F760,
     kEv3 | kPanel | kNoIo | kEth | kTouch | kShort | kColour, "760", 1, "Orvek760N"},
    {523, 523, "760", 14, Graphic800x600, F760, kEv3 | kPanel | kNoIo | kTouch | kShort | kColour,
     "760", 0, "Orvek760"},
    {524, 524, "760ro", 14, Graphic800x600, F760,
     kEv3 | kPanel | kNoIo | kEth | kUsb | kKeys | kShort | kColour, "760", 2, "Orvek760N-S0"},
    {525, 525, "760V", 14, Graphic800x600, F760,
     kEv3 | kPanel | kNoIo | kEth | kUsb | kTouch | kShort | kColour, "760", 3, "Orvek760E"},
    {530, 530, "15", 9, Text2x16, Standalone, kPanel, "", 0, "Orvek 15 (Ev3)"},
    {531, 531, "20", 1, Text4x16, Standalone, kPanel, "", 0, "Orvek 20 (EV3)"},
    {532, 532, "40", 2, Text2x20, Standalone, kPanel, "", 0, "Orvek 40 (EV3)"},
    // The variants of the families.
    {601, 605, "230", 11, Graphic192x64, F230, kEv3 | kPanel | kTouch | kTuk | kShort, "230", 1,
     ""},
    {641, 644, "285", 7, Graphic320x240, F285, kEv3 | kPanel | kTouch | kTuk | kShort, "285", 1,
     ""},
    {646, 646, "290v", 20, Graphic320x240, F285,
     kEv3 | kPanel | kNoIo | kEth | kUsb | kTouch | kShort, "290v", 0, "Orvek290N"},
    {647, 647, "290D", 20, Graphic320x240, F285,
     kEv3 | kPanel | kNoIo | kEth | kUsb | kTouch | kShort, "290D", 0, "Orvek290E"},
    {681, 684, "545", 8, Graphic320x240, F545, kEv3 | kPanel | kTouch | kTuk | kShort | kColour,
     "545", 1, ""},
    {686, 686, "550d", 21, Graphic320x240, F545,
     kEv3 | kPanel | kNoIo | kEth | kUsb | kTouch | kShort | kColour, "550d", 0, "Orvek550N"},
    {687, 687, "550E", 21, Graphic320x240, F545,
     kEv3 | kPanel | kNoIo | kEth | kUsb | kTouch | kShort | kColour, "550E", 0, "Orvek550E"},
    {688, 688, "720Z", 23, Graphic320x240, F545,
     kEv3 | kPanel | kNoIo | kEth | kUsb | kTouch | kKeys | kShort | kColour, "720", 1,
     "Orvek720N"},
    {701, 701, "MURA", 22, Graphic192x64, Mura, kEv3 | kShort, "402", 0, ""},
    {702, 702, "", 22, None, Mura, kPanel, "402", 2, ""},
    {703, 703, "MURA", 22, Graphic192x64, Mura, kEv3 | kShort, "402", 1, ""},
    {704, 704, "MURA", 22, Graphic192x64, Mura, kEv3 | kShort, "402", 3, ""},
    {705, 710, "MURA", 22, Graphic192x64, Mura, kEv3 | kShort | kLaterMura, "402", 4, ""},
    {721, 721, "720", 23, Graphic320x240, F545,
     kEv3 | kPanel | kNoIo | kUsb | kTouch | kKeys | kShort | kColour, "720", 0, "Orvek720"},
    {722, 722, "720", 23, Graphic320x240, F545,
     kEv3 | kPanel | kNoIo | kUsb | kKeys | kShort | kColour, "720", 2, "Orvek710-S0"},
    {801, 804, "05", 12, Graphic128x64, F05, kKeypadTuk, "5", 1, ""},
    {821, 825, "10", 0, Text2x16, F10, kKeypadTuk, "10", 1, ""},
    {826, 826, "KP5", 24, Text2x16, F10, kKeypadTuk, "10", 5, "KP5"},
    {841, 844, "12", 15, Text2x16, F12, kKeypadTuk, "12", 1, ""},
    {845, 845, "18", 16, Text2x16, F18, kKeypadTuk, "18", 5, ""},
    {861, 864, "18", 16, Text2x16, F18, kKeypadTuk, "18", 1, ""},
    {881, 888, "50", 3, Text4x20, F50, kKeypadTuk, "50", 1, ""},
    {901, 908, "140", 6, Graphic128x64, F140, kKeypadTuk, "140", 1, ""},
    {909, 909, "140V0", 6, Graphic128x64, F140, kKeypadTuk | kNoIo, "140", 9, ""},
    {921, 924, "1612", 18, Graphic192x64, Zeta1612, kEv3 | kTuk | kShort, "1612", 0, ""},
    {931, 932, "808", 19, Graphic192x64, Zeta0808, kEv3 | kTuk | kShort, "808", 0, ""},
    {933, 933, "", 0, None, Zeta0808, kEv3 | kPanel | kTuk, "808", 2, ""},
};

/// The ids of each list position: first the older generation's, then the variants of the newer.
struct Choice {
  ProductId older = 0;  ///< 0 where the position's id goes by variant in both generations.
  // Entries not listed are 0, which ProductIdForChoice takes as no such variant.
  std::array<ProductId, 10> variants = {};
};

// The order matters, as an entry's position is the type index that the product rows carry: the row
// of id 502 has 15, and kChoices[15] starts its variants with 502. An entry inserted in the middle
// would shift those behind it away from their rows.
constexpr Choice kChoices[] = {
    {10, {501, 821, 822, 823, 824}},
    {20, {531}},
    {30, {532}},
    {40, {505, 881, 882, 883, 884, 885, 886, 887, 888}},
    {41, {506}},
    {480, {507}},
    {500, {509, 901, 902, 903, 904, 905, 906, 907, 908, 909}},
    {510, {513, 641, 642, 643, 644}},
    {520, {521, 681, 682, 683, 684}},
    {15, {530}},
    {511, {511}},
    {0, {512, 601, 602, 603, 604, 605}},
    {0, {508, 801, 802, 803, 804}},
    {514, {514}},
    {0, {523, 522, 525, 524}},
    {0, {502, 841, 842, 843, 844}},
    {0, {503, 861, 862, 863, 864, 845}},
    {504, {504}},
    {0, {921, 922, 923, 924}},
    {0, {931, 932}},
    {0, {646, 647}},
    {0, {686, 687}},
    {0, {701, 703, 702, 704, 705, 706, 707, 708, 709, 710}},
    {0, {721, 688, 722}},
    {826, {826}},
};

// An id without a row has no capability, so the queries built on this give false for it.
bool Has(ProductId id, std::uint32_t capability) {
  const Product* product = FindProduct(id);
  return product != nullptr && product->Has(capability);
}

bool InFamily(ProductId id, Family family) {
  const Product* product = FindProduct(id);
  return product != nullptr && product->family == family;
}

}  // namespace

std::span<const Product> ProductTable() { return kProducts; }

const Product* FindProduct(ProductId id) {
  // Both ends of a range count. An id in a gap, such as 645, gives null.
  for (const Product& product : kProducts) {
    if (id >= product.first && id <= product.last) return &product;
  }
  return nullptr;
}

std::optional<ProductId> ProductIdForChoice(unsigned typeIndex, bool ev3, unsigned variant) {
  if (typeIndex >= std::size(kChoices)) return std::nullopt;
  const Choice& choice = kChoices[typeIndex];
  // The variant is ignored when an older id exists: position 0 without `ev3` gives 10 for any
  // variant. Where `older` is 0 both generations share the variants, so position 11 with variant 1
  // gives 601 either way.
  if (!ev3 && choice.older != 0) return choice.older;
  // The bounds test must come before the lookup. Position 1 with variant 1 is within bounds but
  // holds 0, so it gives no id.
  if (variant >= choice.variants.size() || choice.variants[variant] == 0) return std::nullopt;
  return choice.variants[variant];
}

unsigned TypeIndexOf(ProductId id) {
  const Product* product = FindProduct(id);
  // Position 0 is also a real type, that of id 10, so a 0 does not tell whether the id is known.
  return product == nullptr ? 0 : product->typeIndex;
}

unsigned VariantOf(ProductId id) {
  const Product* product = FindProduct(id);
  if (product == nullptr) return 0;
  // Id 823 lies in the row 821 to 825 with first variant 1, so it gives 1 + (823 - 821) = 3.
  return product->firstVariant + (id - product->first);
}

DisplayClass GetDisplayClass(ProductId id) {
  const Product* product = FindProduct(id);
  // None does not prove that an id is unknown, as the rows of 702 and 933 have it too.
  return product == nullptr ? DisplayClass::None : product->displayClass;
}

std::string_view GetModelCodeString(ProductId id) {
  const Product* product = FindProduct(id);
  return product == nullptr ? std::string_view() : product->modelCode;
}

bool IsEV3OrLaterModel(ProductId id) { return Has(id, kEv3OrLater); }
bool IsModelWithoutBuiltInIO(ProductId id) { return Has(id, kWithoutBuiltInIo); }
bool ModelHasEthernetPort(ProductId id) { return Has(id, kEthernetPort); }
bool ModelHasUSBPort(ProductId id) { return Has(id, kUsbPort); }
bool IsTouchScreenModel(ProductId id) { return Has(id, kTouchScreen); }
bool ModelHasFunctionKeys(ProductId id) { return Has(id, kFunctionKeys); }
bool IsTukFamilyModel(ProductId id) { return Has(id, kTukFamily); }
bool IsLaterMuraModel(ProductId id) { return Has(id, kLaterMura); }
bool HasFixedDownloadParts(ProductId id) {
  // The Mura family except 702. The ids are listed here and not in the table, so a new Mura row
  // does not join them by itself.
  return id == 701 || id == 703 || (id >= 704 && id <= 710);
}
bool UsesShortSerialTurnaround(ProductId id) { return Has(id, kShortSerialTurnaround); }
bool UsesColorPictureLibrary(ProductId id) { return Has(id, kColorPictureLibrary); }

// Every id without a row has screens, as the ids that lack them are the ones named.
bool ModelHasScreens(ProductId id) { return FindProduct(id) == nullptr || Has(id, kScreens); }

// The table puts these three ids in family F545, so IsModel545Family is true for them as well.
// Code that treats the two groups differently must ask for this one first.
bool IsModel720Family(ProductId id) { return id == 688 || id == 721 || id == 722; }
bool IsTouchScreenModelWithKeys(ProductId id) {
  // True for 688 and 721. Id 722 has function keys, but its row lacks the touch screen bit.
  return IsModel720Family(id) && IsTouchScreenModel(id);
}
bool IsModel05Family(ProductId id) { return InFamily(id, F05); }
bool IsModel10Family(ProductId id) { return InFamily(id, F10); }
bool IsModel12Family(ProductId id) { return InFamily(id, F12); }
bool IsModel18Family(ProductId id) { return InFamily(id, F18); }
bool IsModel50Family(ProductId id) { return InFamily(id, F50); }
bool IsModel140Family(ProductId id) { return InFamily(id, F140); }
bool IsModel230Family(ProductId id) { return InFamily(id, F230); }
// Also true for 646 and 647, whose rows carry F285 although GetGraphicFamilyBaseProductId treats
// them as their own base.
bool IsModel285Family(ProductId id) { return InFamily(id, F285); }
bool IsModel545Family(ProductId id) { return InFamily(id, F545); }
bool IsModel760Family(ProductId id) { return InFamily(id, F760); }
bool IsZeta0808Model(ProductId id) { return InFamily(id, Zeta0808); }
bool IsZeta1612Model(ProductId id) { return InFamily(id, Zeta1612); }
bool IsZetaModel(ProductId id) { return IsZeta0808Model(id) || IsZeta1612Model(id); }

bool IsLargeScreenClass(DisplayClass displayClass) {
  return displayClass == Graphic320x240 || displayClass == Graphic800x600;
}
bool IsLargeScreenModel(ProductId id) { return IsLargeScreenClass(GetDisplayClass(id)); }
// The ids that GetGraphicFamilyBaseProductId returns unchanged.
bool IsBigGraphicBase(ProductId id) {
  switch (id) {
    case 646:
    case 647:
    case 686:
    case 687:
    case 688:
    case 721:
    case 722:
      return true;
    default:
      return false;
  }
}

// The whole 285 family is taken out, so 513 and 646 give false, while 521 and 523 give true.
bool IsColorDisplayModel(ProductId id) { return IsLargeScreenModel(id) && !IsModel285Family(id); }

bool UsesOkiProcessor(ProductId id) {
  // Decided by exclusion, so an id without a row gives true: its class is None and it has no
  // Ethernet port.
  const DisplayClass displayClass = GetDisplayClass(id);
  return displayClass != Graphic800x600 && displayClass != Graphic320x240 &&
         !ModelHasEthernetPort(id);
}

// Goes by the number of the class, so the values in DisplayClass matter: a new class counts as
// text or graphic by the side of 50 it falls on. GeometryOf chooses its character cell by this
// answer.
bool IsTextModel(ProductId id) { return Number(GetDisplayClass(id)) < 50; }

bool IsVertical230LineDisplay(ProductId id, formats::Orientation orientation) {
  // The display class decides, not the family: 701 and 921 are 192x64 too and give true when
  // vertical.
  return GetDisplayClass(id) == Graphic192x64 && orientation == formats::Orientation::Vertical;
}

ProductId GetIOFamilyBaseProductId(ProductId id) {
  // Leads a variant back to one id for its family, so 823 gives 501. A result of 0 means that the
  // id is in none of these six families.
  if (IsModel05Family(id)) return 508;
  if (IsModel10Family(id)) return 501;
  if (IsModel12Family(id)) return 502;
  if (IsModel18Family(id)) return 503;
  if (IsModel50Family(id)) return 505;
  if (IsModel140Family(id)) return 509;
  return 0;
}

ProductId GetGraphicFamilyBaseProductId(ProductId id) {
  // This test must come first. The rows of 646 and 647 are in F285 and those of 686 to 688, 721
  // and 722 in F545, so the family tests below would turn 646 into 513 and 721 into 521.
  if (IsBigGraphicBase(id)) return id;
  if (IsModel230Family(id)) return 512;
  if (IsModel285Family(id)) return 513;
  if (IsModel545Family(id)) return 521;
  return 0;
}

// Both Zeta families share one base, so 931 gives 921 just as 922 does.
ProductId GetZetaBaseProductId(ProductId id) { return IsZetaModel(id) ? 921 : 0; }

int SerialTurnaroundMilliseconds(ProductId id, bool windows9x) {
  // Without the short turnaround, as for an unknown id, the Windows version makes no difference.
  if (!UsesShortSerialTurnaround(id)) return 1200;
  return windows9x ? 400 : 150;
}

// Gives the size in pixels and in character cells. Orientation matters for the 320x240, 192x64 and
// 800x600 classes; the other sizes stay the same when vertical. A class without a case, such as
// the None of an unknown id, has no geometry.
std::optional<DisplayGeometry> GeometryOf(ProductId id, formats::Orientation orientation) {
  const bool vertical = orientation == formats::Orientation::Vertical;
  int width = 0;
  int height = 0;
  switch (GetDisplayClass(id)) {
    case Text2x16:
      width = 192, height = 32;
      break;
    case Text4x16:
      width = 192, height = 64;
      break;
    case Text2x20:
      width = 240, height = 32;
      break;
    case Text4x20:
      width = 240, height = 64;
      break;
    case Graphic128x64:
    case Graphic128x64Alt:
      width = 128, height = 64;
      break;
    case Graphic240x128:
      width = 240, height = 128;
      break;
    case Graphic320x240:
      // Three ids are one pixel narrower when horizontal. The vertical size is set outright and
      // not swapped, so 319 never becomes a height.
      width = id == 513 || id == 646 || id == 647 ? 319 : 320, height = 240;
      if (vertical) width = 240, height = 320;
      break;
    case Graphic192x64:
      width = 192, height = 64;
      if (vertical) std::swap(width, height);
      break;
    case Graphic800x600:
      width = 800, height = 600;
      if (vertical) std::swap(width, height);
      break;
    default:
      return std::nullopt;
  }
  DisplayGeometry geometry{.width = width, .height = height};
  // A text cell is 12 by 16 pixels and a graphic cell 6 by 8. A text display of 192x32 gives 2
  // rows of 16 columns. A graphic one of 128x64 gives 8 rows of 21 columns, as the division drops
  // the 2 pixels left over; a vertical 192x64 gives 24 rows of 10.
  if (IsTextModel(id)) {
    geometry.rows = height / 16;
    geometry.columns = width / 12;
  } else {
    geometry.rows = height / 8;
    geometry.columns = width / 6;
  }
  return geometry;
}

ScreenObjectLimits ScreenObjectLimitsOf(ProductId id) {
  // These are ids 522 to 525. Other ids, unknown ones included, get a default ScreenObjectLimits.
  if (GetDisplayClass(id) == Graphic800x600) return {1024, 1024};
  return {};
}

}  // namespace orvek::model
