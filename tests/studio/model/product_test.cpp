/*
 * Pins the product table and the questions asked of it by product id: position and variant,
 * families and their base ids, processor, display class and geometry. Sweeps over id ranges check
 * rules for the whole table, such as that a choice leads back to its position and that rows do not
 * overlap. Single examples then fix the ids that break a pattern, where a change to a range is
 * easiest to get wrong.
 */
#include "studio/model/product.h"

#include <gtest/gtest.h>

#include "formats/panel_builds.h"

namespace orvek::model {
namespace {

using formats::Orientation;

TEST(ProductTable, EveryChoiceLeadsToAModelOfThatPositionAndVariant) {
  for (unsigned index = 0; index < 25; ++index) {
    for (unsigned variant = 0; variant < 10; ++variant) {
      const std::optional<ProductId> id = ProductIdForChoice(index, true, variant);
      // Many pairs of position and variant need not have a model. Those give none and are skipped;
      // the rest must be in the table and map back to the same position.
      if (!id) continue;
      ASSERT_NE(FindProduct(*id), nullptr) << *id;
      EXPECT_EQ(TypeIndexOf(*id), index) << *id;
      // The product list numbers the 760, 290 and 550 models in another order.
      if (index != 14 && index != 20 && index != 21 && index != 24) {
        EXPECT_EQ(VariantOf(*id), variant) << *id;
      }
    }
  }
  // The sweep above passes only true as the second argument, so the other case is covered here. It
  // changes the answer for the same position and variant: 0 and 3 give 10 with false and 823 with
  // true.
  EXPECT_EQ(ProductIdForChoice(0, false, 3), 10u);
  EXPECT_EQ(ProductIdForChoice(0, true, 3), 823u);
  EXPECT_EQ(ProductIdForChoice(14, false, 1), 522u);
  EXPECT_EQ(ProductIdForChoice(22, true, 2), 702u);
  EXPECT_EQ(ProductIdForChoice(1, true, 1), std::nullopt);
}

TEST(ProductTable, NamesEachIdOnce) {
  for (ProductId id = 0; id <= 1000; ++id) {
    int rows = 0;
    // The comparison adds 1 for a row whose range holds the id, both ends included. Two such rows
    // would make the product of that id ambiguous; zero is allowed, since the ids have gaps.
    for (const Product& product : ProductTable()) rows += id >= product.first && id <= product.last;
    EXPECT_LE(rows, 1) << id;
  }
}

// The firmware's build puts each linked build into the folder of its row, and the configuration
// program looks for it in the folder of the product's model code.
TEST(ProductTable, EachLinkedBuildLiesInTheFolderOfItsProductsModelCode) {
  for (const formats::PanelBuild& row : formats::kPanelBuilds) {
    for (ProductId id = row.first; id <= row.last; ++id) {
      EXPECT_EQ(GetModelCodeString(id), row.folder) << id;
    }
  }
}

TEST(ProductTable, TheOddIdsAreWhatTheyAre) {
  // Product 933 counts as a later model yet has no display class and an empty model code. Its
  // position is 0, which it shares with models chosen at that position, such as 823.
  EXPECT_TRUE(IsEV3OrLaterModel(933));
  EXPECT_TRUE(IsZeta0808Model(933));
  EXPECT_EQ(GetDisplayClass(933), DisplayClass::None);
  EXPECT_EQ(GetModelCodeString(933), "");
  EXPECT_EQ(TypeIndexOf(933), 0u);

  EXPECT_FALSE(IsEV3OrLaterModel(702));
  EXPECT_EQ(GetDisplayClass(702), DisplayClass::None);
  EXPECT_EQ(GetModelCodeString(702), "");

  EXPECT_EQ(GetModelCodeString(825), "10");
  // The neighbours 825 and 826 have different model codes, yet 826 still belongs to the model 10
  // family. Code and family must not be derived from each other.
  EXPECT_EQ(GetModelCodeString(826), "KP5");
  EXPECT_TRUE(IsModel10Family(826));
  EXPECT_EQ(GetModelCodeString(909), "140V0");
  EXPECT_EQ(GetModelCodeString(905), "140");
  EXPECT_EQ(GetModelCodeString(646), "290v");
  EXPECT_EQ(GetModelCodeString(722), "720");

  EXPECT_FALSE(IsTouchScreenModel(524));
  EXPECT_FALSE(IsTouchScreenModel(722));
  EXPECT_TRUE(IsTouchScreenModel(523));
  EXPECT_TRUE(IsTouchScreenModel(721));
  EXPECT_FALSE(IsEV3OrLaterModel(530));
  EXPECT_FALSE(IsEV3OrLaterModel(999));
}

TEST(ProductTable, FamiliesAndTheirBases) {
  EXPECT_EQ(GetIOFamilyBaseProductId(803), 508u);
  EXPECT_EQ(GetIOFamilyBaseProductId(826), 501u);
  EXPECT_EQ(GetIOFamilyBaseProductId(845), 503u);
  EXPECT_EQ(GetIOFamilyBaseProductId(909), 509u);
  // A product outside the family has base 0, so callers must not use the result as a product id
  // before testing it.
  EXPECT_EQ(GetIOFamilyBaseProductId(523), 0u);
  EXPECT_EQ(GetGraphicFamilyBaseProductId(603), 512u);
  EXPECT_EQ(GetGraphicFamilyBaseProductId(642), 513u);
  // 646 and 722 are their own bases in the graphic family, unlike 642 and 682, which map to an
  // older id.
  EXPECT_EQ(GetGraphicFamilyBaseProductId(646), 646u);
  EXPECT_EQ(GetGraphicFamilyBaseProductId(682), 521u);
  EXPECT_EQ(GetGraphicFamilyBaseProductId(722), 722u);
  EXPECT_EQ(GetZetaBaseProductId(933), 921u);
  EXPECT_EQ(GetZetaBaseProductId(901), 0u);

  EXPECT_TRUE(IsTukFamilyModel(642));
  EXPECT_FALSE(IsTukFamilyModel(646));
  EXPECT_FALSE(IsTukFamilyModel(721));
  EXPECT_TRUE(IsTukFamilyModel(933));
  EXPECT_TRUE(ModelHasFunctionKeys(722));
  EXPECT_FALSE(ModelHasFunctionKeys(523));
  for (const ProductId id : {688u, 721u, 722u}) EXPECT_TRUE(IsModel720Family(id)) << id;
  EXPECT_FALSE(IsModel720Family(524));
  EXPECT_TRUE(IsTouchScreenModelWithKeys(688));
  EXPECT_TRUE(IsTouchScreenModelWithKeys(721));
  // 722 belongs to the 720 family and has function keys, but it has no touch screen, so it does
  // not count as a touch model with keys.
  EXPECT_FALSE(IsTouchScreenModelWithKeys(722));
  EXPECT_FALSE(IsTouchScreenModelWithKeys(524));
  EXPECT_FALSE(ModelHasScreens(705));
  // 702 has screens although its display class is None. The class therefore cannot stand in for
  // this question.
  EXPECT_TRUE(ModelHasScreens(702));
  EXPECT_TRUE(IsLaterMuraModel(705));
  EXPECT_FALSE(IsLaterMuraModel(704));
}

TEST(ProductTable, ProcessorAndTransferChoices) {
  EXPECT_TRUE(UsesOkiProcessor(509));
  EXPECT_FALSE(UsesOkiProcessor(521));
  EXPECT_FALSE(UsesOkiProcessor(523));
  EXPECT_TRUE(IsColorDisplayModel(521));
  EXPECT_FALSE(IsColorDisplayModel(513));
  EXPECT_TRUE(UsesColorPictureLibrary(520));
  EXPECT_FALSE(UsesColorPictureLibrary(513));
  // The wait depends on the flag as well as on the product: 523 needs 150 or 400 milliseconds.
  EXPECT_EQ(SerialTurnaroundMilliseconds(523, false), 150);
  EXPECT_EQ(SerialTurnaroundMilliseconds(523, true), 400);
  EXPECT_EQ(SerialTurnaroundMilliseconds(509, false), 1200);
}

TEST(DisplayGeometry, FollowsTheClassAndTheOrientation) {
  struct Case {
    ProductId id;
    Orientation orientation;
    int width, height, rows, columns;
  };
  // Rows and columns are whole character cells. For 523 lying flat, 600 / 8 gives 75 rows and 800
  // / 6 gives 133 columns, the remainder being dropped; upright, the sides swap and both counts
  // are 100. 501 fits cells of 12 by 16, giving 16 columns and 2 rows. 505 and 509 keep their wide
  // shape even when Vertical is asked for.
  const Case cases[] = {
      {501, Orientation::Horizontal, 192, 32, 2, 16},
      {504, Orientation::Horizontal, 192, 64, 4, 16},
      {532, Orientation::Horizontal, 240, 32, 2, 20},
      {505, Orientation::Vertical, 240, 64, 4, 20},
      {509, Orientation::Vertical, 128, 64, 8, 21},
      {513, Orientation::Horizontal, 319, 240, 30, 53},
      {641, Orientation::Horizontal, 320, 240, 30, 53},
      {521, Orientation::Vertical, 240, 320, 40, 40},
      {512, Orientation::Vertical, 64, 192, 24, 10},
      {523, Orientation::Horizontal, 800, 600, 75, 133},
      {523, Orientation::Vertical, 600, 800, 100, 100},
  };
  for (const Case& c : cases) {
    const std::optional<DisplayGeometry> geometry = GeometryOf(c.id, c.orientation);
    // The assertion guards the dereference below and names the product whose geometry is absent.
    ASSERT_TRUE(geometry) << c.id;
    EXPECT_EQ(*geometry, (DisplayGeometry{c.width, c.height, c.rows, c.columns})) << c.id;
  }
  // A product whose display class is None has no geometry at all, not one of size zero.
  EXPECT_FALSE(GeometryOf(702, Orientation::Horizontal));
  EXPECT_EQ(ScreenObjectLimitsOf(523).objects, 1024);
  EXPECT_EQ(ScreenObjectLimitsOf(521).objects, 255);
}

}  // namespace
}  // namespace orvek::model
