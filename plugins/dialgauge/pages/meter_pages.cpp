/*
 * Builds the meter's four-page property sheet and edits the working record through it. The Build
 * methods create the widgets once, the Show methods copy the record into them when a page is
 * activated, and the Take methods read a box, check it, and store the value or put the old one
 * back. Typed range boundaries are the exception: they wait in typedBoundary until the Background
 * page is left or its preview updated. All pages share one record, so a change made on one page
 * appears in the previews of the others.
 */
#include "plugins/dialgauge/pages/meter_pages.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/os/keyboard.h"
#include "plugins/common/colour_palette.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/edit_box.h"
#include "plugins/common/pages/page_fields.h"
#include "plugins/dialgauge/meter_drawing.h"
#include "plugins/dialgauge/meter_geometry.h"
#include "plugins/dialgauge/meter_sheet.h"

namespace orvek::dialgauge {
namespace {

using plugins::ColourButton;
using plugins::PreviewPage;
using plugins::ValueOf;
using plugins::ValueText;
QString Shown(const auto& text) { return plugins::ShownText(text); }
QLineEdit* Box(QWidget* parent, const char* name, int length) {
  return plugins::PageBox(parent, name, length);
}
ColourButton* Colour(QWidget* parent, const char* name) {
  return plugins::PageColour(parent, name);
}

// A lone minus sign passes this test, so the caller has to look at the converted number as well.
bool IsIntegerText(const QString& text) {
  if (text.isEmpty()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!text[i].isDigit() && !(i == 0 && text[i] == '-')) return false;
  }
  return true;
}

}  // namespace

// Holds references to the caller's record and tags, and the widgets' handlers capture this object,
// so both must outlive it. Member order matters: r comes before display, which is computed from
// it, and sheet comes before the pages that are added to it.
struct MeterPages::Pages {
  MeterAttributeRecord& r;
  plugins::SheetTags& tags;
  plugins::PreviewSheet sheet;
  plugins::TagChoices tagList;
  // Read while the members are initialised, before the constructor body calls ChooseLabelLanguage
  // and possibly switches the keyboard. Read any later, it could hold the label language's layout
  // instead of the user's own.
  std::u16string savedLayout = os::ActiveKeyboardLayout();
  bool rangeCountChanged = false;
  bool displayRangeChanged = false;
  // Fixed when the sheet opens. Box lengths, the angle rules and the colour buttons depend on it,
  // and nothing on these pages changes the model it comes from.
  plugins::PluginDisplay display = DisplayOf(r);

  PreviewPage foreground;
  PreviewPage background;
  PreviewPage general;
  PreviewPage operation;
  struct Simulate {
    QLineEdit* value;
    QComboBox* language;
  };
  // One slot for each page, in the order of the array in the constructor, so slot 3 belongs to the
  // Operation page. The handlers keep references to these slots, which stay valid because the
  // array never moves or grows.
  std::array<Simulate, 4> simulate{};

  // Foreground.
  QCheckBox* displayRange;
  QLineEdit* min;
  QLineEdit* max;
  QLineEdit* major;
  QLineEdit* minor;
  // Background.
  QPushButton* style1;
  QPushButton* style2;
  QCheckBox* meterBackground;
  ColourButton* needleColour;
  ColourButton* backColour;
  ColourButton* meterColour;
  QCheckBox* colourRange;
  QLineEdit* patches;
  std::array<QLineEdit*, kColourRanges + 1> boundary{};
  std::array<ColourButton*, kColourRanges> rangeColour{};
  // Boundaries as typed but not yet accepted. ShowBoundaries refills them from the record,
  // TakeBoundary changes one, and CheckBoundaries copies the inner ones into the record when they
  // pass together.
  std::array<double, kColourRanges + 1> typedBoundary{};
  // General.
  QCheckBox* label;
  QComboBox* labelLanguage;
  QLineEdit* labelText;
  QPushButton* font;
  ColourButton* labelTextColour;
  ColourButton* labelBackColour;
  QRadioButton* top;
  QRadioButton* bottom;
  QCheckBox* border;
  // Operation.
  QComboBox* tagBox;
  QPushButton* tagButton;
  QComboBox* dataType;
  QLineEdit* startAngle;
  QLineEdit* endAngle;
  QLineEdit* startValue;
  QLineEdit* endValue;

  Pages(MeterAttributeRecord& record, plugins::SheetTags& sheetTags, os::Prompts& prompts,
        QWidget* parent)
      : r(record), tags(sheetTags), sheet("Analog Meter", prompts, parent) {
    std::array<PreviewPage*, 4> all = {&foreground, &background, &general, &operation};
    // Must follow the order that simulate is indexed by, as TakeSimulation picks its slot by
    // number.
    for (std::size_t i = 0; i < all.size(); ++i) BuildSimulate(*all[i], i);
    BuildForeground();
    BuildBackground();
    BuildGeneral();
    BuildOperation();
    // The tag list has to be fetched before FillTags, and the Operation page built before that,
    // since FillTags writes into its combo box.
    tagList = tags.Tags();
    FillTags();
    sheet.AddPage(foreground, "Meter Foreground Properties");
    sheet.AddPage(background, "Meter Background Properties");
    sheet.AddPage(general, "General Attributes");
    sheet.AddPage(operation, "Operation");
    // Needs the General page's text box to exist. It also sets the preview language to the label
    // language and switches the keyboard if that language asks for it.
    ChooseLabelLanguage(r.labelLanguage);
    ShowForeground();
    foreground.Redraw();
  }

  // Takes the pages out of the sheet while both still exist. The pages are declared after the
  // sheet and so are destroyed before it.
  ~Pages() { sheet.RemoveAllPages(); }

  bool LargeDisplay() const { return display == plugins::PluginDisplay::Large; }
  bool TwoColours() const {
    return display == plugins::PluginDisplay::Small || display == plugins::PluginDisplay::Wide;
  }
  void Say(std::string_view text, std::string_view caption = {}) { sheet.Notify(text, caption); }

  // Draws from a copy because drawing writes geometry fields. The const on this method would not
  // protect the record, since r is a reference.
  void Paint(const plugins::PluginCanvas& canvas) const {
    MeterAttributeRecord drawn = r;
    DrawMeter(canvas, LayoutMeterPreview(drawn), drawn);
  }

  void RedrawAll() { sheet.RedrawAll(); }
  void Keep(ColourButton* button, Rgb& field) { sheet.Keep(button, field); }
  void Keep(
      QCheckBox* box, bool& field, std::function<void()> then = [] {}) {
    sheet.Keep(box, field, std::move(then));
  }

  // Every page: the preview and the Simulate group.
  void BuildSimulate(PreviewPage& page, std::size_t index) {
    // The colour model is settled here once, while the screen colour is read through a function
    // and so follows the record.
    page.SetPainter(
        plugins::ColourModelOfModel(r.model), [this] { return r.screenBackColour; },
        [this](const plugins::PluginCanvas& canvas) { Paint(canvas); });
    auto* form = new QFormLayout(&page.Simulate());
    Simulate& s = simulate[index];
    // The box takes 10 characters on the first two pages and 8 on General and Operation.
    s.value = Box(&page.Simulate(), "value", index < 2 ? 10 : 8);
    s.language = new QComboBox(&page.Simulate());
    s.language->setObjectName("language");
    plugins::FillLanguages(*s.language, r.languageName, r.languageCount);
    form->addRow("Value", s.value);
    form->addRow("Language", s.language);
    QObject::connect(s.value, &QLineEdit::editingFinished, &page, [this, &s] { TakeValue(s); });
    // Changes only the language of the preview. The language whose label is being edited stays as
    // it is, unlike in ChooseLabelLanguage, which sets both.
    QObject::connect(s.language, &QComboBox::activated, &page, [this](int language) {
      r.previewLanguage = language;
      RedrawAll();
    });
    // Another page may have changed the record since this one was last shown, so the shared
    // Simulate boxes and the page's own widgets are filled again on each activation.
    page.onActivated = [this, &s, &page] {
      s.value->setText(ValueText(r.dataType, r.simulationValue));
      s.language->setCurrentIndex(r.previewLanguage);
      if (&page == &background) ShowBackground();
      if (&page == &general) ShowGeneral();
      if (&page == &operation) ShowOperation();
      if (&page == &foreground) ShowForeground();
    };
  }

  // The value is first brought between the tag values and then truncated, because the middle of
  // the range can be fractional: with tag values 0 and 5, a typed 9 becomes 2.5 and then 2 for an
  // integer type. The box is rewritten so that it shows what was stored.
  void TakeValue(Simulate& s) {
    double value = SimulationValueOf(r, ValueOf(r.dataType, s.value->text()));
    if (r.dataType != ValueType::Float) value = std::trunc(value);
    r.simulationValue = value;
    s.value->setText(ValueText(r.dataType, value));
    RedrawAll();
  }

  // Foreground.
  void BuildForeground() {
    auto* grid = new QGridLayout(&foreground.Body());
    QWidget* body = &foreground.Body();
    displayRange = new QCheckBox("Display Range", body);
    displayRange->setObjectName("displayRange");
    // The limits get 5 characters instead of 9 on the wide display when the model option is 1, the
    // setting that narrows the range boxes.
    const int digits = display == plugins::PluginDisplay::Wide && r.modelOption == 1 ? 5 : 9;
    min = Box(body, "min", digits);
    max = Box(body, "max", digits);
    major = Box(body, "major", 2);
    minor = Box(body, "minor", 2);
    grid->addWidget(displayRange, 0, 0);
    grid->addWidget(new QLabel("Min", body), 0, 1);
    grid->addWidget(min, 0, 2);
    grid->addWidget(new QLabel("Max", body), 0, 3);
    grid->addWidget(max, 0, 4);
    grid->addWidget(new QLabel("Major", body), 1, 1);
    grid->addWidget(major, 1, 2);
    grid->addWidget(new QLabel("Minor", body), 1, 3);
    grid->addWidget(minor, 1, 4);
    grid->addWidget(new QLabel("( 1 to 10 )   ( 1 to 5 )", body), 1, 5);
    // This signal also fires when ShowForeground changes the check mark, and then it stores the
    // value that the record already has.
    QObject::connect(displayRange, &QCheckBox::toggled, body, [this](bool on) {
      r.scaleValuesShown = on;
      min->setEnabled(on);
      max->setEnabled(on);
      RedrawAll();
    });
    for (QLineEdit* box : {min, max}) {
      // Signalled for the user's typing only, not for setText, so the Show methods can fill the
      // boxes without starting the validation. The value itself is stored when editing finishes.
      QObject::connect(box, &QLineEdit::textEdited, box, [this, box] {
        plugins::ValidateEditByDataType(*box, static_cast<int>(r.dataType),
                                        plugins::GetPickListTagSize(tagList, r.tagIndex));
      });
      QObject::connect(box, &QLineEdit::editingFinished, box, [this, box] { TakeRange(box); });
    }
    for (QLineEdit* box : {major, minor}) {
      QObject::connect(box, &QLineEdit::editingFinished, box, [this, box] { TakeDivisions(box); });
    }
  }

  void ShowForeground() {
    displayRange->setChecked(r.scaleValuesShown);
    // Set here as well as in the toggled handler, which does not run when the check mark already
    // has the right state.
    min->setEnabled(r.scaleValuesShown);
    max->setEnabled(r.scaleValuesShown);
    min->setText(ValueText(r.dataType, r.displayMin));
    max->setText(ValueText(r.dataType, r.displayMax));
    major->setText(QString::number(r.majorDivisions));
    minor->setText(QString::number(r.minorDivisions));
  }

  // Serves both limit boxes: the typed value is paired with the other limit from the record, and
  // the pair is checked as a whole. With 0 to 500 stored for an integer type, 600 typed as the
  // minimum is refused and the box shows 0 again.
  void TakeRange(QLineEdit* box) {
    double value = ValueOf(r.dataType, box->text());
    if (r.dataType != ValueType::Float) value = std::trunc(value);
    const bool isMin = box == min;
    const double newMin = isMin ? value : r.displayMin;
    const double newMax = isMin ? r.displayMax : value;
    const bool real = r.dataType == ValueType::Float;
    const bool unchanged = newMin == r.displayMin && newMax == r.displayMax;
    // Leaving a box untouched must not reach SpreadColourRanges, which would replace boundaries
    // the user had set by hand. A Float range with equal limits goes on, so that it is refused and
    // replaced below.
    if (unchanged && !(real && newMin == newMax)) return;
    if (auto refused = CheckDisplayRange(r.dataType, newMin, newMax)) {
      Say(*refused, real ? kMeterCaption : std::string_view{});
      if (real && r.displayMin == r.displayMax) {
        // The range that was there is no range either: the tool's own takes its place.
        r.displayMin = 0;
        r.displayMax = 500;
        displayRangeChanged = true;
        // Called after both limits are set, as it computes the boundaries from them.
        SpreadColourRanges(r);
        min->setText(ValueText(r.dataType, r.displayMin));
        max->setText(ValueText(r.dataType, r.displayMax));
        RedrawAll();
        return;
      }
      box->setText(ValueText(r.dataType, isMin ? r.displayMin : r.displayMax));
      return;
    }
    r.displayMin = newMin;
    r.displayMax = newMax;
    displayRangeChanged = true;
    // The inner boundaries are spread evenly again, so those set by hand for the old limits are
    // lost.
    SpreadColourRanges(r);
    RedrawAll();
  }

  // Text that is no number, or an empty box, converts to 0 and is refused by the lower limit of 1.
  // The other count comes from the record, so one check covers both.
  void TakeDivisions(QLineEdit* box) {
    const bool isMajor = box == major;
    const int value = box->text().toInt();
    const int newMajor = isMajor ? value : r.majorDivisions;
    const int newMinor = isMajor ? r.minorDivisions : value;
    if (auto refused = CheckMeterDivisions(newMajor, newMinor)) {
      Say(*refused, kMeterCaption);
      box->setText(QString::number(isMajor ? r.majorDivisions : r.minorDivisions));
      // Puts the cursor back in the refused box so that the user can type again at once.
      box->setFocus();
      return;
    }
    r.majorDivisions = newMajor;
    r.minorDivisions = newMinor;
    RedrawAll();
  }

  // Background.
  static constexpr raster::Size kStyleIcon = {64, 40};
  /// The button's picture: a meter of the style over a third of a turn past the half.
  QIcon StyleIcon(DialStyle style) const {
    MeterAttributeRecord sample;
    sample.model = r.model;
    sample.dialType = style;
    sample.labelOn = sample.meterTextOn = sample.scaleValuesShown = false;
    sample.rangeColour = r.rangeColour;
    return plugins::StyleIcon(
        kStyleIcon, plugins::ColourModelOfModel(r.model), r.screenBackColour,
        [&](const plugins::PluginCanvas& canvas) {
          DrawMeter(canvas, {0, 0, kStyleIcon.width, kStyleIcon.height}, sample);
        });
  }

  // Only large displays are given a transparent colour; for the others the optional is empty.
  void SetUpColour(ColourButton* button, Rgb current, Rgb transparent) {
    plugins::SetUpColourButton(*button, r.model, current,
                               LargeDisplay() ? std::optional<Rgb>(transparent) : std::nullopt);
  }

  void BuildBackground() {
    QWidget* body = &background.Body();
    auto* grid = new QGridLayout(body);
    style1 = new QPushButton("Style 1", body);
    style1->setObjectName("style1");
    style2 = new QPushButton("Style 2", body);
    style2->setObjectName("style2");
    for (auto [button, style] :
         {std::pair{style1, DialStyle::Arc}, std::pair{style2, DialStyle::HalfDial}}) {
      button->setCheckable(true);
      button->setIcon(StyleIcon(style));
      button->setIconSize({kStyleIcon.width, kStyleIcon.height});
    }
    meterBackground = new QCheckBox("Meter Background", body);
    meterBackground->setObjectName("meterBackground");
    needleColour = Colour(body, "needleColour");
    backColour = Colour(body, "backColour");
    meterColour = Colour(body, "meterColour");
    colourRange = new QCheckBox("Color Range", body);
    colourRange->setObjectName("colourRange");
    patches = Box(body, "colourPatches", 2);
    grid->addWidget(new QLabel("Style", body), 0, 0);
    grid->addWidget(style1, 0, 1);
    grid->addWidget(style2, 0, 2);
    grid->addWidget(meterBackground, 0, 3, 1, 2);
    grid->addWidget(new QLabel("Needle Color", body), 1, 0);
    grid->addWidget(needleColour, 1, 1);
    grid->addWidget(new QLabel("Background", body), 1, 2);
    grid->addWidget(backColour, 1, 3);
    grid->addWidget(new QLabel("Meter Color", body), 1, 4);
    grid->addWidget(meterColour, 1, 5);
    grid->addWidget(colourRange, 2, 0);
    grid->addWidget(new QLabel("Color Patches", body), 2, 1);
    grid->addWidget(patches, 2, 2);
    grid->addWidget(new QLabel("( Max. 5 )", body), 2, 3);
    // Five ranges have six boundaries, hence the inclusive limit. The reference to the array slot
    // stores the new box directly, and the numbered object name replaces the shared one given to
    // Box.
    for (int i = 0; i <= kColourRanges; ++i) {
      QLineEdit*& box = boundary[static_cast<std::size_t>(i)];
      box = Box(body, "boundary", 8);
      box->setObjectName(QString("boundary%1").arg(i));
      grid->addWidget(box, 3, i);
      QObject::connect(box, &QLineEdit::editingFinished, box, [this, i] { TakeBoundary(i); });
    }
    for (int i = 0; i < kColourRanges; ++i) {
      ColourButton*& button = rangeColour[static_cast<std::size_t>(i)];
      button = Colour(body, "rangeColour");
      button->setObjectName(QString("rangeColour%1").arg(i));
      grid->addWidget(button, 4, i);
      // Binds the button to one element of the record's colour array, so the record must stay
      // where it is for as long as the sheet lives.
      Keep(button, r.rangeColour[static_cast<std::size_t>(i)]);
    }
    QObject::connect(style1, &QPushButton::clicked, body, [this] { ChooseStyle(DialStyle::Arc); });
    QObject::connect(style2, &QPushButton::clicked, body,
                     [this] { ChooseStyle(DialStyle::HalfDial); });
    Keep(meterBackground, r.dialDrawn, [this] { ShowBackgroundEnabling(); });
    Keep(colourRange, r.colourRangesOn, [this] { ShowBackgroundEnabling(); });
    // Runs at each keystroke. The handler may correct the text with setText, which does not emit
    // textEdited, so it does not call itself again.
    QObject::connect(patches, &QLineEdit::textEdited, body, [this] { TakeRangeCount(); });
    Keep(needleColour, r.needleColour);
    Keep(backColour, r.backColour);
    Keep(meterColour, r.meterColour);
    // A false result reports that the boundaries were refused. The preview button below runs the
    // same check and ignores the result.
    background.onLeaving = [this] { return CheckBoundaries(); };
    QObject::connect(&background.UpdatePreview(), &QPushButton::clicked, body,
                     [this] { CheckBoundaries(); });
  }

  void ShowBackground() {
    style1->setChecked(r.dialType == DialStyle::Arc);
    style2->setChecked(r.dialType == DialStyle::HalfDial);
    meterBackground->setChecked(r.dialDrawn);
    // The last argument is the colour offered as transparent on large displays: the meter colour
    // for the needle, the screen colour for the background, and the background colour for the
    // meter and its ranges.
    SetUpColour(needleColour, r.needleColour, r.meterColour);
    SetUpColour(backColour, r.backColour, r.screenBackColour);
    SetUpColour(meterColour, r.meterColour, r.backColour);
    for (std::size_t i = 0; i < rangeColour.size(); ++i) {
      SetUpColour(rangeColour[i], r.rangeColour[i], r.backColour);
    }
    patches->setText(QString::number(r.rangeCount));
    rangeCountChanged = displayRangeChanged = false;
    ShowBoundaries();
  }

  // The boxes show whole numbers while typedBoundary keeps the full value: a boundary of 33.3
  // appears as 33 but stays 33.3 until TakeBoundary stores a typed number over it.
  void ShowBoundaries() {
    for (std::size_t i = 0; i < boundary.size(); ++i) {
      typedBoundary[i] = r.rangeBoundary[i];
      boundary[i]->setText(QString::number(static_cast<long long>(std::trunc(r.rangeBoundary[i]))));
    }
    ShowBackgroundEnabling();
  }

  void ShowBackgroundEnabling() {
    const int n = std::clamp(r.rangeCount, 1, kColourRanges);
    colourRange->setChecked(r.dialDrawn && r.colourRangesOn);
    for (QWidget* w : std::initializer_list<QWidget*>{backColour, meterColour, colourRange}) {
      w->setEnabled(r.dialDrawn);
    }
    const bool ranges = r.dialDrawn && r.colourRangesOn;
    patches->setEnabled(ranges);
    for (int i = 0; i <= kColourRanges; ++i) {
      QLineEdit* box = boundary[static_cast<std::size_t>(i)];
      // With n ranges, boxes 0 to n are shown. The first and the last stand for the display limits
      // and cannot be edited here, so three ranges leave boxes 1 and 2 open.
      box->setVisible(i <= n);
      box->setEnabled(ranges && i != 0 && i != n);
    }
    for (int i = 0; i < kColourRanges; ++i) {
      ColourButton* button = rangeColour[static_cast<std::size_t>(i)];
      button->setVisible(i < n);
      button->setEnabled(ranges);
    }
  }

  void ChooseStyle(DialStyle style) {
    r.dialType = style;
    style1->setChecked(style == DialStyle::Arc);
    style2->setChecked(style == DialStyle::HalfDial);
    RedrawAll();
  }

  // Any entry outside 1 to 5, an empty box included, counts as 5, and the result is then cut to
  // the whole units of the display range. Typing 7 gives 5, or 3 when the display runs from 0 to
  // 3.
  void TakeRangeCount() {
    const int typed = patches->text().toInt();
    const double span = std::abs(std::trunc(r.displayMax) - std::trunc(r.displayMin));
    int count = typed < 1 || typed > kColourRanges ? kColourRanges : typed;
    if (count > span) count = std::max(1, static_cast<int>(span));
    // Rewrites the box only when the number was corrected, because setText would move the cursor.
    if (count != typed) patches->setText(QString::number(count));
    r.rangeCount = count;
    rangeCountChanged = true;
    // Reads the count stored just above and fills the record's boundaries, which ShowBoundaries
    // then copies into the boxes.
    SpreadColourRanges(r);
    ShowBoundaries();
    RedrawAll();
  }

  // Checks only that the text is a whole number. Its order against the neighbouring boundaries is
  // left to CheckBoundaries, so that several boxes can be changed one after the other.
  void TakeBoundary(int i) {
    QLineEdit* box = boundary[static_cast<std::size_t>(i)];
    const QString text = box->text().trimmed();
    // The conversion gives 0 for a lone minus sign and for a number too large for 64 bits, so a 0
    // is accepted only when the text is exactly "0".
    if (!IsIntegerText(text) || (text.toLongLong() == 0 && text != "0")) {
      Say("Invalid color range", kMeterCaption);
      box->setText(QString::number(
          static_cast<long long>(std::trunc(r.rangeBoundary[static_cast<std::size_t>(i)]))));
      return;
    }
    typedBoundary[static_cast<std::size_t>(i)] = text.toDouble();
  }

  // Works on a copy in which only the inner boundaries are replaced, so the ends stay at the
  // display limits and a refusal leaves the record unchanged. With three ranges over 0 to 500, a
  // typed 300 and 200 are refused because the second does not rise above the first.
  bool CheckBoundaries() {
    std::array<double, kColourRanges + 1> checked = r.rangeBoundary;
    for (int i = 1; i < r.rangeCount; ++i) {
      checked[static_cast<std::size_t>(i)] = typedBoundary[static_cast<std::size_t>(i)];
    }
    if (auto refused = CheckColourRanges(r, checked)) {
      Say(*refused, kMeterCaption);
      // Drops all the typed boundaries, not just the offending one, and shows those of the record
      // again.
      ShowBoundaries();
      return false;
    }
    r.rangeBoundary = checked;
    RedrawAll();
    return true;
  }

  // General.
  void BuildGeneral() {
    QWidget* body = &general.Body();
    auto* grid = new QGridLayout(body);
    label = new QCheckBox("Label", body);
    label->setObjectName("label");
    labelLanguage = new QComboBox(body);
    labelLanguage->setObjectName("labelLanguage");
    plugins::FillLanguages(*labelLanguage, r.languageName, r.languageCount);
    // The label may have 10 characters on the small display and 14 on the others.
    labelText = Box(body, "labelText", display == plugins::PluginDisplay::Small ? 10 : 14);
    labelText->setMaximumWidth(180);
    font = new QPushButton("Font", body);
    font->setObjectName("font");
    labelTextColour = Colour(body, "labelTextColour");
    labelBackColour = Colour(body, "labelBackColour");
    top = new QRadioButton("Top", body);
    top->setObjectName("top");
    bottom = new QRadioButton("Bottom", body);
    bottom->setObjectName("bottom");
    border = new QCheckBox("Meter Border", body);
    border->setObjectName("border");
    // The border cannot be changed on the wide display with model option 1. The box still shows
    // the stored setting.
    border->setEnabled(!(display == plugins::PluginDisplay::Wide && r.modelOption == 1));
    grid->addWidget(label, 0, 0);
    grid->addWidget(new QLabel("Language", body), 0, 1);
    grid->addWidget(labelLanguage, 0, 2);
    grid->addWidget(new QLabel("Text", body), 1, 1);
    grid->addWidget(labelText, 1, 2, 1, 2);
    grid->addWidget(font, 1, 4);
    grid->addWidget(new QLabel("Text Color", body), 2, 1);
    grid->addWidget(labelTextColour, 2, 2);
    grid->addWidget(new QLabel("Background", body), 2, 3);
    grid->addWidget(labelBackColour, 2, 4);
    auto* position = new QGroupBox("Label Position", body);
    auto* row = new QHBoxLayout(position);
    row->addWidget(top);
    row->addWidget(bottom);
    grid->addWidget(position, 3, 1, 1, 2);
    grid->addWidget(border, 3, 3, 1, 2);
    Keep(label, r.labelOn, [this] { ShowGeneralEnabling(); });
    // Emitted only when the user picks an entry, so setting the index in ShowGeneral does not
    // switch the keyboard or the preview language.
    QObject::connect(labelLanguage, &QComboBox::activated, body,
                     [this](int language) { ChooseLabelLanguage(language); });
    // The text goes to the language that the record names at this moment, so it has to be stored
    // before ChooseLabelLanguage moves on to another.
    QObject::connect(labelText, &QLineEdit::editingFinished, body, [this] {
      r.labelText[static_cast<std::size_t>(r.labelLanguage)] =
          plugins::TypedText(labelText->text());
      RedrawAll();
    });
    QObject::connect(font, &QPushButton::clicked, body, [this] { ChooseFont(); });
    Keep(labelTextColour, r.labelTextColour);
    Keep(labelBackColour, r.labelBackColour);
    QObject::connect(top, &QRadioButton::clicked, body, [this] { TakeSide(TextSide::Above); });
    QObject::connect(bottom, &QRadioButton::clicked, body, [this] { TakeSide(TextSide::Below); });
    Keep(border, r.border);
  }

  void ShowGeneral() {
    label->setChecked(r.labelOn);
    labelLanguage->setCurrentIndex(r.labelLanguage);
    labelText->setText(Shown(r.labelText[static_cast<std::size_t>(r.labelLanguage)]));
    SetUpColour(labelTextColour, r.labelTextColour, r.labelBackColour);
    SetUpColour(labelBackColour, r.labelBackColour, r.screenBackColour);
    top->setChecked(r.labelSide == TextSide::Above);
    bottom->setChecked(r.labelSide == TextSide::Below);
    border->setChecked(r.border);
    ShowGeneralEnabling();
  }

  // Switching the label off only disables its widgets; its texts, font and colours stay in the
  // record for when it is switched on again.
  void ShowGeneralEnabling() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             labelLanguage, labelText, font, labelTextColour, labelBackColour, top, bottom}) {
      w->setEnabled(r.labelOn);
    }
  }

  void TakeSide(TextSide side) {
    r.labelSide = side;
    RedrawAll();
  }

  /// The label language's texts are typed with its keyboard when its flag asks for it, else
  /// with the keyboard that the sheet opened with.
  void ChooseLabelLanguage(int language) {
    // The language indexes the fixed-size arrays below, so it is clamped to their bounds first.
    language = std::clamp(language, 0, kLanguages - 1);
    // The preview follows the label language so that it shows the text being edited.
    r.labelLanguage = r.previewLanguage = language;
    const auto at = static_cast<std::size_t>(language);
    labelText->setText(Shown(r.labelText[at]));
    plugins::ActivateLanguageKeyboard(r.languageName[at], r.languageLoadsLayout[at] == 1,
                                      savedLayout);
    RedrawAll();
  }

  // Whether the display has two colours is passed to the chooser, a refusal is shown through Say,
  // and the previews are redrawn only when the call returns true.
  void ChooseFont() {
    if (plugins::ChooseLabelFont(
            sheet, r.labelFont, r.labelPointSize, TwoColours(),
            [this](std::string_view refused) { Say(refused, kMeterCaption); })) {
      RedrawAll();
    }
  }

  // Operation.
  void BuildOperation() {
    QWidget* body = &operation.Body();
    auto* grid = new QGridLayout(body);
    tagBox = new QComboBox(body);
    tagBox->setObjectName("tags");
    tagBox->setMinimumWidth(220);
    tagButton = new QPushButton("Tag", body);
    tagButton->setObjectName("tagButton");
    tagButton->setToolTip("Define tags");
    dataType = new QComboBox(body);
    dataType->setObjectName("dataType");
    // The handler below casts the chosen index straight to ValueType, so the names must stand in
    // the order of its numeric values.
    for (const char* type : plugins::kValueTypeNames) dataType->addItem(type);
    startAngle = Box(body, "startAngle", 3);
    endAngle = Box(body, "endAngle", 3);
    startValue = Box(body, "startValue", 9);
    endValue = Box(body, "endValue", 9);
    grid->addWidget(new QLabel("Tag", body), 0, 0);
    grid->addWidget(tagBox, 0, 1, 1, 2);
    grid->addWidget(tagButton, 0, 3);
    grid->addWidget(new QLabel("Data Type", body), 1, 0);
    grid->addWidget(dataType, 1, 1);
    grid->addWidget(new QLabel("Meter Start Angle", body), 2, 0);
    grid->addWidget(startAngle, 2, 1);
    grid->addWidget(new QLabel("( 0 to 360 )", body), 2, 2);
    grid->addWidget(new QLabel("Meter End Angle", body), 3, 0);
    grid->addWidget(endAngle, 3, 1);
    grid->addWidget(new QLabel("( Max : Start Angle + 360 )", body), 3, 2);
    grid->addWidget(new QLabel("Start Tag Value", body), 4, 0);
    grid->addWidget(startValue, 4, 1);
    grid->addWidget(new QLabel("End Tag Value", body), 5, 0);
    grid->addWidget(endValue, 5, 1);
    QObject::connect(tagBox, &QComboBox::activated, body, [this](int index) { ChooseTag(index); });
    QObject::connect(tagButton, &QPushButton::clicked, body, [this] { DefineTags(); });
    QObject::connect(dataType, &QComboBox::activated, body, [this](int type) {
      ChangeMeterDataType(r, static_cast<ValueType>(type));
      displayRangeChanged = true;
      // The change of type can alter the tag values, so the boxes are filled again from the
      // record.
      ShowOperation();
      RedrawAll();
    });
    QObject::connect(startValue, &QLineEdit::editingFinished, body, [this] { TakeStartValue(); });
    QObject::connect(endValue, &QLineEdit::editingFinished, body, [this] { TakeEndValue(); });
    // Stops at the first refusal. The end value is taken before the start value, so the start is
    // compared with the new end, and the simulation value comes last because it is fitted to the
    // tag values just stored.
    operation.onLeaving = [this] {
      return TakeEndValue() && TakeStartValue() && TakeAngles() && TakeSimulation();
    };
    QObject::connect(&operation.UpdatePreview(), &QPushButton::clicked, body, [this] {
      if (TakeEndValue() && TakeStartValue()) TakeAngles();
    });
  }

  void FillTags() {
    tagBox->clear();
    for (const plugins::TagChoice& tag : tagList) tagBox->addItem(Shown(tag.text));
    // An index past the end of the list leaves the box without a selection and the record
    // unchanged: with three tags, index 5 shows nothing. Setting the index here does not emit
    // activated, so refilling the list does not change the data type.
    tagBox->setCurrentIndex(r.tagIndex < tagBox->count() ? r.tagIndex : -1);
  }

  void ShowOperation() {
    FillTags();
    dataType->setCurrentIndex(static_cast<int>(r.dataType));
    startAngle->setText(QString::number(r.startAngle));
    endAngle->setText(QString::number(r.endAngle));
    // A half dial runs from 0 to 180 degrees whatever the angles say, so they can be edited only
    // for the arc style.
    startAngle->setEnabled(r.dialType == DialStyle::Arc);
    endAngle->setEnabled(r.dialType == DialStyle::Arc);
    startValue->setText(ValueText(r.dataType, r.startTagValue));
    endValue->setText(ValueText(r.dataType, r.endTagValue));
  }

  // The meter takes over the data type of the chosen tag, which converts its limits and tag values
  // and spreads the colour ranges again when the type differs.
  void ChooseTag(int index) {
    r.tagIndex = index;
    ChangeMeterDataType(r, tags.DataTypeForTag(index));
    dataType->setCurrentIndex(static_cast<int>(r.dataType));
    ShowOperation();
    RedrawAll();
  }

  // The call returns the index to go on with, and the list is fetched afresh before the box is
  // filled, as the tags may have changed in the meantime. The meter's data type is left as it was.
  void DefineTags() {
    r.tagIndex = tags.DefineTags(r.tagIndex);
    tagList = tags.Tags();
    FillTags();
  }

  // Integer types are truncated before the comparison, so 99.9 against an end of 99 is refused as
  // equal. A Float value is stored without comparison. The false result on a refusal ends the
  // chain in onLeaving and keeps the later checks from running.
  bool TakeStartValue() {
    double value = ValueOf(r.dataType, startValue->text());
    if (r.dataType != ValueType::Float) {
      value = std::trunc(value);
      if (!(value < std::trunc(r.endTagValue))) {
        Say("Start value must be less than end tag value.");
        startValue->setText(ValueText(r.dataType, r.startTagValue));
        return false;
      }
    }
    r.startTagValue = value;
    return true;
  }

  // The counterpart of TakeStartValue, compared with the start value in the record rather than
  // with the text still in the start box.
  bool TakeEndValue() {
    double value = ValueOf(r.dataType, endValue->text());
    if (r.dataType != ValueType::Float) {
      value = std::trunc(value);
      if (!(value > std::trunc(r.startTagValue))) {
        Say("Maximum display range must be geatar than mimimum display range.");
        endValue->setText(ValueText(r.dataType, r.endTagValue));
        return false;
      }
    }
    r.endTagValue = value;
    return true;
  }

  bool TakeAngles() {
    // The angle boxes are disabled for this style, so their text is neither checked nor stored.
    if (r.dialType == DialStyle::HalfDial) return true;
    const int start = startAngle->text().toInt();
    const int end = endAngle->text().toInt();
    // The two angles are judged and stored as a pair, and a refusal restores both boxes. On a
    // large display, start 270 with end 450 passes, while end 270 does not, because the sweep
    // would be empty.
    if (auto refused = CheckMeterAngles(display, start, end)) {
      Say(*refused, kMeterCaption);
      startAngle->setText(QString::number(r.startAngle));
      endAngle->setText(QString::number(r.endAngle));
      return false;
    }
    r.startAngle = start;
    r.endAngle = end;
    RedrawAll();
    return true;
  }

  // An unsuitable simulation value is replaced rather than refused, so this step never stops the
  // user from leaving the page.
  bool TakeSimulation() {
    TakeValue(simulate[3]);
    return true;
  }
};

MeterPages::MeterPages(MeterAttributeRecord& working, plugins::SheetTags& tags,
                       os::Prompts& prompts, QWidget* parent)
    : pages_(std::make_unique<Pages>(working, tags, prompts, parent)) {}

// Runs while pages_ still exists and gives the user back the keyboard that was active when the
// sheet was built, whichever label language was chosen last.
MeterPages::~MeterPages() { os::ActivateKeyboardLayout(pages_->savedLayout); }

plugins::PreviewSheet& MeterPages::Sheet() { return pages_->sheet; }

// Returns a reference to the list kept inside the sheet. It lasts no longer than the sheet, and
// its content is replaced when DefineTags fetches the tags again.
const plugins::TagChoices& MeterPages::ListOfTagsmeter(plugins::TagChoices list) {
  pages_->tagList = std::move(list);
  pages_->FillTags();
  return pages_->tagList;
}

// The working record is edited in place while the sheet is open, so Cancel does not undo the
// changes. The caller must throw its copy away on false, as DisplayDialgauge does.
bool MeterPages::Run() { return pages_->sheet.exec() == QDialog::Accepted; }

bool RunMeterPages(MeterAttributeRecord& working, plugins::SheetTags& tags, os::Prompts& prompts,
                   QWidget* parent) {
  // A local object, so the widgets are gone and the keyboard is restored by the time the result
  // reaches the caller.
  MeterPages pages(working, tags, prompts, parent);
  return pages.Run();
}

}  // namespace orvek::dialgauge
