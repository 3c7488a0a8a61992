/*
 * Builds the tabbed sheet that edits a bar graph and runs it as a modal dialog. The controls write
 * straight into the caller's working settings and then redraw the preview, so nothing is gathered
 * at OK, and a Cancel is undone only by the caller dropping its copy. Typed values pass through
 * the functions of multibar_rules, and a refused one is reported and its box filled again from the
 * settings. The Build functions create the widgets once, the Show functions refill them from the
 * settings, and a page's onActivated calls the Show function that belongs to it. The keyboard
 * follows the chosen language until the sheet object is destroyed.
 */
#include "plugins/fillgauge/pages/multibar_pages.h"

#include <array>
#include <cmath>
#include <vector>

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
#include "plugins/fillgauge/multibar_drawing.h"
#include "plugins/fillgauge/multibar_rules.h"

namespace orvek::fillgauge {
namespace {

using plugins::ColourButton;
using plugins::PageBox;
using plugins::PageColour;
using plugins::PreviewPage;
using plugins::ShownText;
using plugins::TypedText;
using plugins::ValueOf;
using plugins::ValueText;

// Indexed by bar number in BuildSimulate, so it needs an entry for each of the kMaxBars bars.
constexpr const char* kValueLabels[] = {"Value for bar 1", "Value for bar 2", "Value for bar 3",
                                        "Value for bar 4"};

/// The caption of the font message, the one message of these pages that has one.
constexpr std::string_view kFillgaugeCaption = "Fillgauge";

QLabel* Text(QWidget* parent, const char* text) { return new QLabel(text, parent); }

// The object name is more than a label: ShowStyle finds the UP and DOWN buttons of the gap and the
// width by it.
QPushButton* Button(QWidget* parent, const char* text, const char* name, bool checkable = false) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setCheckable(checkable);
  return button;
}

/// A number box with its UP and DOWN buttons.
QWidget* Spinner(QWidget* parent, QLineEdit* box, QPushButton* up, QPushButton* down) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Adding a widget to the layout makes `row` its parent. The buttons then sit one level deeper
  // than where they were created, which a recursive findChild still reaches.
  layout->addWidget(box);
  layout->addWidget(up);
  layout->addWidget(down);
  return row;
}

}  // namespace

// Holds the widgets and the state behind the sheet. The settings and the tags are references, so
// both must outlive this object. The members are initialised in the order they are declared, and
// some initialisers depend on that: `display` reads `s`.
struct MultibarPages::Pages {
  MultibarSettings& s;
  int width;
  plugins::SheetTags& tags;
  plugins::PreviewSheet sheet;
  plugins::TagChoices tagList;
  // Taken before the constructor's body switches to the text language's keyboard, so this is the
  // layout that the user had before the sheet.
  std::u16string savedLayout = os::ActiveKeyboardLayout();
  // Worked out once. It stays right because no control of these pages changes the model.
  plugins::PluginDisplay display = DisplayOf(s);

  PreviewPage style;
  PreviewPage general;
  PreviewPage axis;
  std::array<PreviewPage, kMaxBars> barPages;
  struct Simulate {
    // One box for each bar, on every page; those of bars past the count are disabled, not removed.
    std::array<QLineEdit*, kMaxBars> value{};
    QComboBox* language = nullptr;
  };
  std::vector<Simulate> simulate;

  // Style page.
  std::array<QPushButton*, 4> styleButtons{};
  // From here on the plain pointers belong to their parent widgets and are never deleted here.
  // Most of them have no value until the Build functions have run, so no Show function may be
  // called before those.
  QLineEdit* count;
  QLineEdit* gap;
  QLineEdit* barWidth;
  ColourButton* backColour;
  // General page.
  QCheckBox* label;
  QLineEdit* labelText;
  QComboBox* labelLanguage;
  ColourButton* labelTextColour;
  ColourButton* labelBackColour;
  QRadioButton* top;
  QRadioButton* bottom;
  QPushButton* font;
  QCheckBox* border;
  QComboBox* dataType;
  // Axis page.
  QCheckBox* axisShown;
  ColourButton* axisColour;
  QCheckBox* axisLabel;
  QLineEdit* axisText;
  QComboBox* axisLanguage;
  ColourButton* axisTextColour;
  ColourButton* axisBackColour;
  QCheckBox* rangeShown;
  QLineEdit* rangeMin;
  QLineEdit* rangeMax;
  QCheckBox* divisions;
  QLineEdit* major;
  QLineEdit* minor;
  // The bars' pages.
  struct BarFields {
    QComboBox* tag;
    // TakeTagRange compares the edited box with this pointer to tell the minimum from the maximum.
    QLineEdit* min;
    QLineEdit* max;
    ColourButton* line;
    ColourButton* fill;
    QCheckBox* label;
    QLineEdit* text;
    QComboBox* language;
    ColourButton* textColour;
    ColourButton* backColour;
  };
  std::array<BarFields, kMaxBars> bar{};

  Pages(MultibarSettings& settings, int objectWidth, plugins::SheetTags& sheetTags,
        os::Prompts& prompts, QWidget* parent)
      : s(settings),
        width(objectWidth),
        tags(sheetTags),
        sheet(" Multiple Fillgauge", prompts, parent) {
    // Sized once, before the first BuildSimulate: the onActivated handlers keep references to the
    // elements, and a later resize could move them and leave those references dangling. Entries 0
    // to 2 serve the style, general and axis pages, entries 3 to 6 the four bars.
    simulate.resize(3 + kMaxBars);
    BuildSimulate(style, 0);
    BuildSimulate(general, 1);
    BuildSimulate(axis, 2);
    for (int b = 0; b < kMaxBars; ++b) BuildSimulate(barPages[Index(b)], 3 + Index(b));
    BuildStyle();
    BuildGeneral();
    BuildAxis();
    // All four bar pages are built whatever the count is, so raising the count later only has to
    // add a finished page to the sheet.
    for (int b = 0; b < kMaxBars; ++b) BuildBar(b);
    // ShowBar fills its list from this copy, so the copy must be there before a bar page is shown.
    // It is read again after the tags are edited.
    tagList = tags.Tags();
    sheet.AddPage(style, "Fillgauge Properties");
    sheet.AddPage(general, "General Attributes");
    sheet.AddPage(axis, "Axis");
    // Comes after the three fixed pages, because bar pages are added behind whatever the sheet
    // already holds.
    ShowBarPages();
    ShowStyle();
    // The first bar's page types its texts with the text language's keyboard from the start.
    s.labelLanguage = s.axisLabelLanguage = s.textLanguage;
    plugins::ActivateLanguageKeyboard(s.languageName[Index(s.textLanguage)],
                                      s.languageLoadsLayout[Index(s.textLanguage)] == 1,
                                      savedLayout);
    style.Redraw();
  }

  // The pages are members of this object, so the sheet has to let go of them before they are
  // destroyed. The body of the destructor runs before any member goes, which gives that order.
  ~Pages() { sheet.RemoveAllPages(); }

  // For array indexes that are known not to be negative; a negative one would turn into a huge
  // number.
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  Bar& BarAt(int b) { return s.bars[Index(b)]; }
  bool TwoColours() const {
    return display == plugins::PluginDisplay::Small || display == plugins::PluginDisplay::Wide;
  }
  void Say(std::string_view text, std::string_view caption = {}) { sheet.Notify(text, caption); }
  void RedrawAll() { sheet.RedrawAll(); }
  void Keep(ColourButton* button, Rgb& field) { sheet.Keep(button, field); }
  void Keep(
      QCheckBox* box, bool& field, std::function<void()> then = [] {}) {
    sheet.Keep(box, field, std::move(then));
  }

  void Paint(const plugins::PluginCanvas& canvas) const {
    // The changes for the preview go into a copy, as does what drawing writes into the settings it
    // is given. `s` is a reference, so the const on this method would not protect it.
    MultibarSettings drawn = s;
    drawn.zoom = 1;
    if (!IsVertical(drawn.style)) {
      // The lying bars are drawn three quarters thick in the preview.
      drawn.gap = static_cast<int>(0.75 * s.gap + 2);
      drawn.barWidth = static_cast<int>(0.75 * s.barWidth);
    }
    // The rectangle comes from `s`, not from `drawn`, because MultibarPreviewRect applies the
    // three quarters itself; given the thinned bars it would apply them twice. With a gap of 18
    // and a width of 15 the bars are drawn with 15 and 11.
    DrawMultibar(&canvas, MultibarPreviewRect(s, width), drawn);
  }

  void SetUpColour(ColourButton* button, Rgb current) {
    plugins::SetUpColourButton(*button, s.model, current,
                               display == plugins::PluginDisplay::Large
                                   ? std::optional<Rgb>(raster::MakeRgb(240, 240, 240))
                                   : std::nullopt);
  }

  // Every page.
  void BuildSimulate(PreviewPage& page, std::size_t index) {
    // The painter reads the settings each time it runs, so a control only has to store its value
    // and ask for a redraw. The colour model is the exception: it is passed once, here.
    page.SetPainter(
        plugins::ColourModelOfModel(s.model), [this] { return s.screenBackColour; },
        [this](const plugins::PluginCanvas& canvas) { Paint(canvas); });
    auto* form = new QFormLayout(&page.Simulate());
    Simulate& sim = simulate[index];
    for (int b = 0; b < kMaxBars; ++b) {
      QLineEdit*& box = sim.value[Index(b)];
      box = PageBox(&page.Simulate(), "value", 10);
      box->setObjectName(QString("value%1").arg(b + 1));
      form->addRow(kValueLabels[Index(b)], box);
      QObject::connect(box, &QLineEdit::editingFinished, &page, [this, box, b] {
        Bar& bar = BarAt(b);
        double value = ValueOf(s.dataType, box->text());
        // Truncated before the range test, so with a maximum of 500 a value of 500.4 becomes 500
        // and is kept. A value still outside the tag range turns into the middle: 600 on a bar of
        // 0 to 500 becomes 250, and the box is rewritten to show it.
        if (s.dataType != ValueType::Float) value = std::trunc(value);
        bar.simulatedValue = SimulatedValueOf(bar, value);
        box->setText(ValueText(s.dataType, bar.simulatedValue));
        RedrawAll();
      });
    }
    sim.language = new QComboBox(&page.Simulate());
    sim.language->setObjectName("language");
    plugins::FillLanguages(*sim.language, s.languageName, s.languageCount);
    form->addRow("Language", sim.language);
    // The signal `activated` comes from the user's choice and not from setCurrentIndex, so
    // refilling the list does not run this. The choice changes what the preview shows, while the
    // language being edited stays the same.
    QObject::connect(sim.language, &QComboBox::activated, &page, [this](int language) {
      s.previewLanguage = language;
      RedrawAll();
    });
    // Refills the page from the settings, since another page may have changed a value, the data
    // type or the bar count in the meantime. The captured references stay valid because `simulate`
    // is not resized again and the pages are members.
    page.onActivated = [this, &sim, &page] {
      sim.language->setCurrentIndex(s.previewLanguage);
      for (int b = 0; b < kMaxBars; ++b) {
        QLineEdit* box = sim.value[Index(b)];
        box->setText(ValueText(s.dataType, BarAt(b).simulatedValue));
        box->setEnabled(b < s.barCount);
      }
      // The handler is the same for all pages, so the page's address decides which body to refill.
      if (&page == &style) ShowStyle();
      if (&page == &general) ShowGeneral();
      if (&page == &axis) ShowAxis();
      for (int b = 0; b < kMaxBars; ++b) {
        if (&page == &barPages[Index(b)]) ShowBar(b);
      }
    };
    QObject::connect(&page.UpdatePreview(), &QPushButton::clicked, &page, [this] { RedrawAll(); });
  }

  /// The sheet shows the pages of bars 1 to the count, in order after the others.
  void ShowBarPages() {
    // Can be called at any time, as it changes only what differs from the count. Bars are shown
    // from the first on and added in rising order, so an added page always belongs at the end.
    // Going from 4 bars to 2 removes pages 3 and 4; going on to 3 puts page 3 back behind page 2.
    for (int b = 0; b < kMaxBars; ++b) {
      PreviewPage& page = barPages[Index(b)];
      const bool shown = sheet.IndexOf(page) >= 0;
      if (b < s.barCount && !shown) {
        sheet.AddPage(page, "Bar " + std::to_string(b + 1));
      } else if (b >= s.barCount && shown) {
        // Leaves the sheet but stays a member with its widgets, and the bar's settings are
        // untouched, so a bar that comes back has its old texts and colours.
        sheet.RemovePage(page);
      }
    }
  }

  // Style page.
  static constexpr raster::Size kStyleIcon = {60, 72};
  /// The button's picture: three bars of the style without texts.
  QIcon StyleIcon(BarStyle shown) const {
    // Starts from default settings and takes over the model and the fill colours. With a pitch of
    // 10 three bars reach 35 pixels upright and 40 lying, which fits the 60 by 72 icon.
    MultibarSettings sample;
    sample.model = s.model;
    sample.style = shown;
    sample.barCount = 3;
    sample.gap = 4;
    sample.barWidth = 6;
    sample.labelShown = sample.axisLabelShown = sample.rangeValuesShown = false;
    sample.divisionsShown = false;
    for (std::size_t b = 0; b < sample.bars.size(); ++b) {
      sample.bars[b].labelShown = false;
      sample.bars[b].fillColour = s.bars[b].fillColour;
    }
    return plugins::StyleIcon(
        kStyleIcon, plugins::ColourModelOfModel(s.model), s.screenBackColour,
        [&](const plugins::PluginCanvas& canvas) {
          DrawMultibar(&canvas, {0, 0, kStyleIcon.width, kStyleIcon.height}, sample);
        });
  }

  void BuildStyle() {
    QWidget* body = &style.Body();
    auto* grid = new QGridLayout(body);
    auto* styles = new QGroupBox("Style", body);
    auto* row = new QHBoxLayout(styles);
    const char* names[] = {"style1", "style2", "style3", "style4"};
    for (int i = 0; i < 4; ++i) {
      styleButtons[Index(i)] =
          Button(styles, ("Style " + std::to_string(i + 1)).c_str(), names[i], true);
      // The index plus one is the BarStyle value, 1 to 4, here and in the handler below. The icon
      // is drawn only at this point, so a fill colour changed later does not show in it.
      styleButtons[Index(i)]->setIcon(StyleIcon(static_cast<BarStyle>(i + 1)));
      styleButtons[Index(i)]->setIconSize({kStyleIcon.width, kStyleIcon.height});
      row->addWidget(styleButtons[Index(i)]);
      QObject::connect(styleButtons[Index(i)], &QPushButton::clicked, body, [this, i] {
        ChooseBarStyle(s, static_cast<BarStyle>(i + 1));
        // Clicking a checkable button toggles it by itself. ShowStyle sets the four buttons from
        // the stored style, which also checks the current style's button again when it is pressed
        // a second time.
        ShowStyle();
        RedrawAll();
      });
    }
    count = PageBox(body, "barCount", 1);
    gap = PageBox(body, "gap", 3);
    barWidth = PageBox(body, "barWidth", 3);
    auto* countUp = Button(body, "UP", "countUp");
    auto* countDown = Button(body, "DOWN", "countDown");
    auto* gapUp = Button(body, "UP", "gapUp");
    auto* gapDown = Button(body, "DOWN", "gapDown");
    auto* widthUp = Button(body, "UP", "widthUp");
    auto* widthDown = Button(body, "DOWN", "widthDown");
    backColour = PageColour(body, "backColour");
    grid->addWidget(styles, 0, 0, 1, 4);
    grid->addWidget(Text(body, " No. of bars "), 1, 0);
    grid->addWidget(Spinner(body, count, countUp, countDown), 1, 1);
    grid->addWidget(Text(body, "Background color "), 1, 2);
    grid->addWidget(backColour, 1, 3);
    grid->addWidget(Text(body, "Gap width"), 2, 0);
    grid->addWidget(Spinner(body, gap, gapUp, gapDown), 2, 1);
    grid->addWidget(Text(body, "Bar width"), 2, 2);
    grid->addWidget(Spinner(body, barWidth, widthUp, widthDown), 2, 3);
    // The signal `textEdited` comes with each keystroke but not with setText. The count is
    // therefore taken while typing, and the two buttons below have to call TakeCount themselves
    // after they fill the box.
    QObject::connect(count, &QLineEdit::textEdited, body, [this] { TakeCount(); });
    QObject::connect(countUp, &QPushButton::clicked, body, [this] {
      // Wraps from 4 to 1, as DOWN wraps from 1 to 4. The display's own maximum is left to
      // SetBarCount: on a small display UP from 3 asks for 4, which is refused, and TakeCount
      // shows 3 again.
      count->setText(QString::number(s.barCount >= 4 ? 1 : s.barCount + 1));
      TakeCount();
    });
    QObject::connect(countDown, &QPushButton::clicked, body, [this] {
      count->setText(QString::number(s.barCount <= 1 ? 4 : s.barCount - 1));
      TakeCount();
    });
    // Makes the handler for one button. The inner function captures the step and the direction by
    // value, because `stepped` and its arguments are gone by the time a button is clicked.
    const auto stepped = [this](auto step, Step direction) {
      return [this, step, direction] {
        step(s, direction);
        ShowStyle();
        RedrawAll();
      };
    };
    QObject::connect(gapUp, &QPushButton::clicked, body, stepped(StepGap, Step::Up));
    QObject::connect(gapDown, &QPushButton::clicked, body, stepped(StepGap, Step::Down));
    QObject::connect(widthUp, &QPushButton::clicked, body, stepped(StepBarWidth, Step::Up));
    QObject::connect(widthDown, &QPushButton::clicked, body, stepped(StepBarWidth, Step::Down));
    QObject::connect(gap, &QLineEdit::editingFinished, body, [this] {
      // Text that is not a number reads as 0. That is a valid gap, but the width box refuses it.
      // After a refusal ShowStyle writes the stored value back over the typed one.
      if (auto refused = SetGap(s, gap->text().toInt())) Say(*refused);
      ShowStyle();
      RedrawAll();
    });
    QObject::connect(barWidth, &QLineEdit::editingFinished, body, [this] {
      if (auto refused = SetBarWidth(s, barWidth->text().toInt())) Say(*refused);
      ShowStyle();
      RedrawAll();
    });
    Keep(backColour, s.backColour);
  }

  void ShowStyle() {
    for (int i = 0; i < 4; ++i) {
      styleButtons[Index(i)]->setChecked(static_cast<int>(s.style) == i + 1);
    }
    count->setText(QString::number(s.barCount));
    gap->setText(QString::number(s.gap));
    barWidth->setText(QString::number(s.barWidth));
    SetUpColour(backColour, s.backColour);
    const bool twoColours = TwoColours();
    const bool upright = display == plugins::PluginDisplay::Wide && s.vertical;
    // The gap and the width can be edited unless ChooseBarStyle fixes them for the display. They
    // are locked for lying bars on the two-colour displays and for any style on an upright wide
    // one; a small display with rising bars leaves them open.
    const bool widths = !(twoColours && !IsVertical(s.style)) && !upright;
    for (QWidget* w : std::initializer_list<QWidget*>{gap, barWidth}) w->setEnabled(widths);
    // These buttons are not kept as members, so they are looked up by the names that BuildStyle
    // gave them. Renaming one there would leave it out of this loop without an error.
    for (const char* name : {"gapUp", "gapDown", "widthUp", "widthDown"}) {
      if (auto* button = style.Body().findChild<QPushButton*>(name)) button->setEnabled(widths);
    }
    // Entries 2 and 3 are the lying styles, GrowRight and GrowLeft, which an upright wide display
    // does not offer.
    styleButtons[2]->setEnabled(!upright);
    styleButtons[3]->setEnabled(!upright);
  }

  void TakeCount() {
    if (auto refused = SetBarCount(s, count->text().toInt())) Say(*refused);
    // Runs after a refusal too: the stored count is unchanged then, so the pages stay and
    // ShowStyle puts the old number back in the box.
    ShowBarPages();
    ShowStyle();
    // Refreshes the Simulate boxes, so that the box of a bar just added is enabled and that of a
    // bar just removed is not.
    style.onActivated();
    RedrawAll();
  }

  // General page.
  void BuildGeneral() {
    QWidget* body = &general.Body();
    auto* grid = new QGridLayout(body);
    label = new QCheckBox("Label", body);
    label->setObjectName("label");
    auto* selection = new QGroupBox("Label selection", body);
    auto* selectionGrid = new QGridLayout(selection);
    labelText = PageBox(selection, "labelText", display == plugins::PluginDisplay::Small ? 10 : 14);
    labelLanguage = new QComboBox(selection);
    labelLanguage->setObjectName("labelLanguage");
    plugins::FillLanguages(*labelLanguage, s.languageName, s.languageCount);
    labelTextColour = PageColour(selection, "labelTextColour");
    labelBackColour = PageColour(selection, "labelBackColour");
    font = Button(selection, "Font", "font");
    selectionGrid->addWidget(Text(selection, "Text"), 0, 0);
    selectionGrid->addWidget(labelText, 0, 1);
    selectionGrid->addWidget(Text(selection, "Language"), 0, 2);
    selectionGrid->addWidget(labelLanguage, 0, 3);
    selectionGrid->addWidget(Text(selection, "Text Color"), 1, 0);
    selectionGrid->addWidget(labelTextColour, 1, 1);
    selectionGrid->addWidget(Text(selection, "Background"), 1, 2);
    selectionGrid->addWidget(labelBackColour, 1, 3);
    selectionGrid->addWidget(font, 1, 4);
    auto* position = new QGroupBox("Label Position", selection);
    auto* row = new QHBoxLayout(position);
    top = new QRadioButton("Top", position);
    top->setObjectName("top");
    bottom = new QRadioButton("Bottom", position);
    bottom->setObjectName("bottom");
    row->addWidget(top);
    row->addWidget(bottom);
    selectionGrid->addWidget(position, 2, 0, 1, 3);
    border = new QCheckBox("Border", body);
    border->setObjectName("border");
    dataType = new QComboBox(body);
    dataType->setObjectName("dataType");
    for (const char* type : plugins::kValueTypeNames) dataType->addItem(type);
    grid->addWidget(label, 0, 0);
    grid->addWidget(selection, 1, 0, 1, 3);
    grid->addWidget(border, 2, 0);
    grid->addWidget(Text(body, "Data Type"), 2, 1);
    grid->addWidget(dataType, 2, 2);
    // The follow-up only sets which fields are enabled, so toggling the check box does not rewrite
    // their contents.
    Keep(label, s.labelShown, [this] { ShowGeneralEnabling(); });
    QObject::connect(labelText, &QLineEdit::editingFinished, body, [this] {
      // When the focus moves from the box to the language list, editingFinished comes first, so
      // the text is stored under the old language before ChooseLanguage changes it.
      s.objectLabel[Index(s.labelLanguage)] = TypedText(labelText->text());
      RedrawAll();
    });
    QObject::connect(labelLanguage, &QComboBox::activated, body,
                     [this](int language) { ChooseLanguage(language); });
    Keep(labelTextColour, s.labelTextColour);
    Keep(labelBackColour, s.labelBackColour);
    QObject::connect(top, &QRadioButton::clicked, body, [this] {
      s.labelPosition = 0;
      RedrawAll();
    });
    QObject::connect(bottom, &QRadioButton::clicked, body, [this] {
      s.labelPosition = 1;
      RedrawAll();
    });
    QObject::connect(font, &QPushButton::clicked, body, [this] { ChooseFont(); });
    Keep(border, s.border);
    QObject::connect(dataType, &QComboBox::activated, body, [this](int type) {
      // The list's index is used as the enumerator, so kValueTypeNames must keep the order of
      // ValueType.
      ChangeBarDataType(s, static_cast<ValueType>(type));
      // The change converts the simulated values as well, so the whole page is read again and not
      // just its body.
      general.onActivated();
      RedrawAll();
    });
  }

  void ShowGeneral() {
    label->setChecked(s.labelShown);
    labelText->setText(ShownText(s.objectLabel[Index(s.labelLanguage)]));
    labelLanguage->setCurrentIndex(s.labelLanguage);
    SetUpColour(labelTextColour, s.labelTextColour);
    SetUpColour(labelBackColour, s.labelBackColour);
    top->setChecked(s.labelPosition == 0);
    bottom->setChecked(s.labelPosition == 1);
    border->setChecked(s.border);
    dataType->setCurrentIndex(static_cast<int>(s.dataType));
    ShowGeneralEnabling();
  }

  void ShowGeneralEnabling() {
    for (QWidget* w : std::initializer_list<QWidget*>{labelText, labelLanguage, labelTextColour,
                                                      labelBackColour, top, bottom, font}) {
      w->setEnabled(s.labelShown);
    }
  }

  /// Every text of the sheet is edited in one language, which the preview shows, typed with its
  /// keyboard.
  void ChooseLanguage(int language) {
    // The language indexes arrays of kLanguages entries, so it is brought into range first. With 3
    // languages an index of 5 becomes 2; a count of 0 is taken as 1 and gives index 0.
    language = std::clamp(language, 0, std::clamp(s.languageCount, 1, kLanguages) - 1);
    s.labelLanguage = s.axisLabelLanguage = s.textLanguage = s.previewLanguage = language;
    plugins::ActivateLanguageKeyboard(s.languageName[Index(language)],
                                      s.languageLoadsLayout[Index(language)] == 1, savedLayout);
    // Only the page in front is read again here; another page gets the new language's texts when
    // its own onActivated runs. The sheet may have no current page, hence the test.
    if (PreviewPage* page = sheet.CurrentPage()) page->onActivated();
    RedrawAll();
  }

  void ChooseFont() {
    // The preview is redrawn only when the call reports true. A refused font reaches the user
    // through the callback.
    if (plugins::ChooseLabelFont(
            sheet, s.labelFont, s.labelPointSize, TwoColours(),
            [this](std::string_view refused) { Say(refused, kFillgaugeCaption); })) {
      RedrawAll();
    }
  }

  // Axis page.
  void BuildAxis() {
    QWidget* body = &axis.Body();
    auto* grid = new QGridLayout(body);
    axisShown = new QCheckBox("Axis", body);
    axisShown->setObjectName("axis");
    axisColour = PageColour(body, "axisColour");
    axisLabel = new QCheckBox("Axis label", body);
    axisLabel->setObjectName("axisLabel");
    axisText = PageBox(body, "axisText", 12);
    axisLanguage = new QComboBox(body);
    axisLanguage->setObjectName("axisLanguage");
    plugins::FillLanguages(*axisLanguage, s.languageName, s.languageCount);
    axisTextColour = PageColour(body, "axisTextColour");
    axisBackColour = PageColour(body, "axisBackColour");
    rangeShown = new QCheckBox("Display Range", body);
    rangeShown->setObjectName("displayRange");
    rangeMin = PageBox(body, "min", 9);
    rangeMax = PageBox(body, "max", 9);
    divisions = new QCheckBox("Divisions", body);
    divisions->setObjectName("divisions");
    major = PageBox(body, "major", 2);
    minor = PageBox(body, "minor", 2);
    grid->addWidget(axisShown, 0, 0);
    grid->addWidget(Text(body, "Axis color"), 0, 1);
    grid->addWidget(axisColour, 0, 2);
    grid->addWidget(axisLabel, 1, 0);
    grid->addWidget(Text(body, "Text"), 1, 1);
    grid->addWidget(axisText, 1, 2);
    grid->addWidget(Text(body, "Language"), 1, 3);
    grid->addWidget(axisLanguage, 1, 4);
    grid->addWidget(Text(body, "Text Color"), 2, 1);
    grid->addWidget(axisTextColour, 2, 2);
    grid->addWidget(Text(body, "Background"), 2, 3);
    grid->addWidget(axisBackColour, 2, 4);
    grid->addWidget(rangeShown, 3, 0);
    grid->addWidget(Text(body, "Min "), 3, 1);
    grid->addWidget(rangeMin, 3, 2);
    grid->addWidget(Text(body, "Max "), 3, 3);
    grid->addWidget(rangeMax, 3, 4);
    grid->addWidget(divisions, 4, 0);
    grid->addWidget(Text(body, "Major"), 4, 1);
    grid->addWidget(major, 4, 2);
    grid->addWidget(Text(body, "Minor"), 4, 3);
    grid->addWidget(minor, 4, 4);
    grid->addWidget(Text(body, "(1-10)"), 4, 5);
    // The four check boxes share one follow-up, because the axis switch also decides whether the
    // other three and their fields can be used.
    Keep(axisShown, s.axisShown, [this] { ShowAxisEnabling(); });
    Keep(axisLabel, s.axisLabelShown, [this] { ShowAxisEnabling(); });
    Keep(rangeShown, s.rangeValuesShown, [this] { ShowAxisEnabling(); });
    Keep(divisions, s.divisionsShown, [this] { ShowAxisEnabling(); });
    QObject::connect(axisText, &QLineEdit::editingFinished, body, [this] {
      s.axisLabel[Index(s.axisLabelLanguage)] = TypedText(axisText->text());
      RedrawAll();
    });
    QObject::connect(axisLanguage, &QComboBox::activated, body,
                     [this](int language) { ChooseLanguage(language); });
    Keep(axisColour, s.axisColour);
    Keep(axisTextColour, s.axisLabelColour);
    Keep(axisBackColour, s.axisLabelBackColour);
    for (QLineEdit* box : {rangeMin, rangeMax}) {
      // The data type is read at each keystroke, so the check follows a type that was changed
      // after the page was built. The bars' boxes pass the size of their tag where this call
      // passes a fixed one.
      QObject::connect(box, &QLineEdit::textEdited, box, [this, box] {
        plugins::ValidateEditByDataType(*box, static_cast<int>(s.dataType), 4);
      });
      // Both boxes use one handler, and the pointer tells it which limit was edited.
      QObject::connect(box, &QLineEdit::editingFinished, box, [this, box] { TakeRange(box); });
    }
    for (QLineEdit* box : {major, minor}) {
      QObject::connect(box, &QLineEdit::editingFinished, box, [this, box] { TakeDivisions(box); });
    }
  }

  void ShowAxis() {
    axisShown->setChecked(s.axisShown);
    SetUpColour(axisColour, s.axisColour);
    axisLabel->setChecked(s.axisLabelShown);
    axisText->setText(ShownText(s.axisLabel[Index(s.axisLabelLanguage)]));
    axisLanguage->setCurrentIndex(s.axisLabelLanguage);
    SetUpColour(axisTextColour, s.axisLabelColour);
    SetUpColour(axisBackColour, s.axisLabelBackColour);
    rangeShown->setChecked(s.rangeValuesShown);
    // Filling a box with setText does not raise textEdited, so the check of typed characters does
    // not run on values written from here.
    rangeMin->setText(ValueText(s.dataType, s.rangeMin));
    rangeMax->setText(ValueText(s.dataType, s.rangeMax));
    divisions->setChecked(s.divisionsShown);
    major->setText(QString::number(s.majorDivisions));
    minor->setText(QString::number(s.minorDivisions));
    ShowAxisEnabling();
  }

  void ShowAxisEnabling() {
    const bool on = s.axisShown;
    for (QWidget* w :
         std::initializer_list<QWidget*>{axisColour, axisLabel, rangeShown, divisions}) {
      w->setEnabled(on);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{axisText, axisLanguage, axisTextColour, axisBackColour}) {
      // A field needs both its own switch and the axis. With the axis shown and its label off, the
      // text and its colours are disabled while the label's check box stays usable.
      w->setEnabled(on && s.axisLabelShown);
    }
    rangeMin->setEnabled(on && s.rangeValuesShown);
    rangeMax->setEnabled(on && s.rangeValuesShown);
    major->setEnabled(on && s.divisionsShown);
    minor->setEnabled(on && s.divisionsShown);
  }

  void TakeRange(QLineEdit* box) {
    const bool isMin = box == rangeMin;
    const double value = ValueOf(s.dataType, box->text());
    // The typed limit is tested together with the stored other one, so the order of edits matters.
    // To move a range of 0 to 500 up to 600 to 900 the maximum must go first, because a minimum of
    // 600 is refused while the maximum is still 500.
    const double newMin = isMin ? value : s.rangeMin;
    const double newMax = isMin ? s.rangeMax : value;
    if (auto refused = CheckRange(newMin, newMax)) {
      Say(*refused);
      // Nothing has been stored yet, so the box gets back the limit that still applies.
      box->setText(ValueText(s.dataType, isMin ? s.rangeMin : s.rangeMax));
      return;
    }
    s.rangeMin = newMin;
    s.rangeMax = newMax;
    RedrawAll();
  }

  void TakeDivisions(QLineEdit* box) {
    const bool isMajor = box == major;
    const int value = box->text().toInt();
    const int newMajor = isMajor ? value : s.majorDivisions;
    const int newMinor = isMajor ? s.minorDivisions : value;
    // Both numbers are checked, though only one was typed. Text that is not a number reads as 0
    // and is refused, as 0 is below the least division of 1.
    if (auto refused = CheckBarDivisions(newMajor, newMinor)) {
      Say(*refused);
      box->setText(QString::number(isMajor ? s.majorDivisions : s.minorDivisions));
      // Puts the user back in the refused box; TakeRange leaves the focus where it went.
      box->setFocus();
      return;
    }
    s.majorDivisions = newMajor;
    s.minorDivisions = newMinor;
    RedrawAll();
  }

  // The bars' pages.
  void BuildBar(int b) {
    PreviewPage& page = barPages[Index(b)];
    BarFields& f = bar[Index(b)];
    QWidget* body = &page.Body();
    auto* grid = new QGridLayout(body);
    f.tag = new QComboBox(body);
    // The names in this function repeat on each bar's page, so a search by name has to start from
    // the page and not from the sheet.
    f.tag->setObjectName("tags");
    f.tag->setMinimumWidth(220);
    auto* tagButton = Button(body, "Tag", "tagButton");
    tagButton->setToolTip("Define tags");
    f.min = PageBox(body, "min", 10);
    f.max = PageBox(body, "max", 10);
    auto* colours = new QGroupBox("Bar Color", body);
    auto* colourRow = new QHBoxLayout(colours);
    f.line = PageColour(colours, "lineColour");
    f.fill = PageColour(colours, "fillColour");
    colourRow->addWidget(Text(colours, "Line Color"));
    colourRow->addWidget(f.line);
    colourRow->addWidget(Text(colours, "Fill Color"));
    colourRow->addWidget(f.fill);
    f.label = new QCheckBox("Bar label", body);
    f.label->setObjectName("barLabel");
    f.text = PageBox(body, "barText", 12);
    f.language = new QComboBox(body);
    f.language->setObjectName("barLanguage");
    plugins::FillLanguages(*f.language, s.languageName, s.languageCount);
    f.textColour = PageColour(body, "barTextColour");
    f.backColour = PageColour(body, "barBackColour");
    grid->addWidget(Text(body, "Tag"), 0, 0);
    grid->addWidget(f.tag, 0, 1, 1, 3);
    grid->addWidget(tagButton, 0, 4);
    grid->addWidget(Text(body, "Min Tag Value"), 1, 0);
    grid->addWidget(f.min, 1, 1);
    grid->addWidget(Text(body, "Max Tag Value"), 1, 2);
    grid->addWidget(f.max, 1, 3);
    grid->addWidget(colours, 2, 0, 1, 4);
    grid->addWidget(f.label, 3, 0);
    grid->addWidget(Text(body, "Text"), 3, 1);
    grid->addWidget(f.text, 3, 2);
    grid->addWidget(Text(body, "Language"), 3, 3);
    grid->addWidget(f.language, 3, 4);
    grid->addWidget(Text(body, "Text Color"), 4, 1);
    grid->addWidget(f.textColour, 4, 2);
    grid->addWidget(Text(body, "Background"), 4, 3);
    grid->addWidget(f.backColour, 4, 4);
    QObject::connect(f.tag, &QComboBox::activated, body, [this, b](int position) {
      BarAt(b).tagPosition = position;
      // The graph has one data type for all its bars, so choosing a tag for one bar also converts
      // the axis range and the limits and simulated values of the others.
      if (position >= 0) ChangeBarDataType(s, tags.DataTypeForTag(position));
      ShowBar(b);
    });
    QObject::connect(tagButton, &QPushButton::clicked, body, [this, b] {
      BarAt(b).tagPosition = tags.DefineTags(BarAt(b).tagPosition);
      // The list has to be read again before ShowBar, which fills the tag box from it and selects
      // the position that DefineTags returned.
      tagList = tags.Tags();
      ShowBar(b);
    });
    for (QLineEdit* box : {f.min, f.max}) {
      QObject::connect(box, &QLineEdit::textEdited, box, [this, box, b] {
        // The bar's tag position is looked up at each keystroke, so the size is that of the tag
        // chosen now, not of the one chosen when the page was built.
        plugins::ValidateEditByDataType(*box, static_cast<int>(s.dataType),
                                        plugins::GetPickListTagSize(tagList, BarAt(b).tagPosition));
      });
      QObject::connect(box, &QLineEdit::editingFinished, box,
                       [this, box, b] { TakeTagRange(b, box); });
    }
    // The fields are passed by reference. They lie in a fixed array inside the settings, so they
    // do not move while the sheet is open.
    Keep(f.line, BarAt(b).lineColour);
    Keep(f.fill, BarAt(b).fillColour);
    Keep(f.textColour, BarAt(b).labelColour);
    Keep(f.backColour, BarAt(b).labelBackColour);
    QObject::connect(f.label, &QCheckBox::clicked, body, [this, b](bool on) {
      BarAt(b).labelShown = on;
      ShowBar(b);
      RedrawAll();
    });
    QObject::connect(f.text, &QLineEdit::editingFinished, body, [this, b] {
      // A bar has no label language of its own and uses the text language. ChooseLanguage keeps
      // that equal to the languages of the object and axis labels.
      BarAt(b).label[Index(s.textLanguage)] = TypedText(bar[Index(b)].text->text());
      RedrawAll();
    });
    QObject::connect(f.language, &QComboBox::activated, body,
                     [this](int language) { ChooseLanguage(language); });
  }

  void FillTags(QComboBox& box, int position) {
    // ShowBar calls this each time a bar is shown, so the old entries have to go first or the list
    // would grow.
    box.clear();
    for (const plugins::TagChoice& tag : tagList) box.addItem(ShownText(tag.text));
    // A position past the list selects nothing: with 3 tags and a position of 5 the box is blank,
    // while the bar keeps its 5. Selecting from code does not raise `activated`, so filling the
    // box does not convert any values.
    box.setCurrentIndex(position < box.count() ? position : -1);
  }

  void ShowBar(int b) {
    BarFields& f = bar[Index(b)];
    const Bar& shown = BarAt(b);
    FillTags(*f.tag, shown.tagPosition);
    f.min->setText(ValueText(s.dataType, shown.minimum));
    f.max->setText(ValueText(s.dataType, shown.maximum));
    SetUpColour(f.line, shown.lineColour);
    SetUpColour(f.fill, shown.fillColour);
    f.label->setChecked(shown.labelShown);
    f.text->setText(ShownText(shown.label[Index(s.textLanguage)]));
    f.language->setCurrentIndex(s.textLanguage);
    SetUpColour(f.textColour, shown.labelColour);
    SetUpColour(f.backColour, shown.labelBackColour);
    // With the label hidden its fields are disabled, but they are still filled, so the kept text
    // is visible.
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.text, f.language, f.textColour, f.backColour}) {
      w->setEnabled(shown.labelShown);
    }
  }

  void TakeTagRange(int b, QLineEdit* box) {
    Bar& edited = BarAt(b);
    const bool isMin = box == bar[Index(b)].min;
    double value = ValueOf(s.dataType, box->text());
    // Truncated before the comparison, so limits are compared as they will be stored. With an
    // integer type and a minimum of 10, a maximum of 10.9 becomes 10 and is refused as not
    // greater.
    if (s.dataType != ValueType::Float) value = std::trunc(value);
    const double newMin = isMin ? value : edited.minimum;
    const double newMax = isMin ? edited.maximum : value;
    if (auto refused = CheckTagRange(newMin, newMax)) {
      Say(*refused);
      // The bar is still unchanged, so this shows the limit in force, in the notation of the data
      // type.
      box->setText(ValueText(s.dataType, isMin ? edited.minimum : edited.maximum));
      return;
    }
    edited.minimum = newMin;
    edited.maximum = newMax;
    RedrawAll();
  }
};

// Keeps references to the settings and the tags, so both must live longer than this object.
MultibarPages::MultibarPages(MultibarSettings& working, int width, plugins::SheetTags& tags,
                             os::Prompts& prompts, QWidget* parent)
    : pages_(std::make_unique<Pages>(working, width, tags, prompts, parent)) {}

// The body runs while pages_ still exists, so the saved layout can be read from it. This gives the
// user's keyboard back after OK and Cancel alike.
MultibarPages::~MultibarPages() { os::ActivateKeyboardLayout(pages_->savedLayout); }

plugins::PreviewSheet& MultibarPages::Sheet() { return pages_->sheet; }

const plugins::TagChoices& MultibarPages::ListOfTagsBar(plugins::TagChoices list) {
  pages_->tagList = std::move(list);
  // Refills the pages of all four bars, including those not in the sheet, so that each list
  // matches the new tags. The returned reference is to the list kept here, whose content changes
  // with the next replacement.
  for (int b = 0; b < kMaxBars; ++b) pages_->ShowBar(b);
  return pages_->tagList;
}

// Blocks until the dialog closes. By then the edits are already in the working settings, so after
// false the caller has to discard them, as DisplayFillgauge does with its copy.
bool MultibarPages::Run() { return pages_->sheet.exec() == QDialog::Accepted; }

bool RunMultibarPages(MultibarSettings& working, int width, plugins::SheetTags& tags,
                      os::Prompts& prompts, QWidget* parent) {
  // The local object limits the sheet's life to this call: the result is taken first, then the
  // destructor restores the keyboard and removes the pages.
  MultibarPages pages(working, width, tags, prompts, parent);
  return pages.Run();
}

}  // namespace orvek::fillgauge
