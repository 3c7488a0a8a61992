// How long the screen editor takes for one frame of a drag over a full screen, and to place an
// object in a large project, memory check included.

#include <cstdio>
#include <map>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include "benchmarks/figure.h"
#include "studio/appfile/panel_object_records.h"
#include "studio/editing/object_kinds.h"
#include "studio/editor/memory_gauge.h"
#include "studio/editor/screen_canvas.h"
#include "studio/editor/screen_editor.h"
#include "studio/model/plc_catalogue.h"
#include "studio/objects/object_factory.h"
#include "tests/studio/appfile/projects.h"

namespace {

using namespace orvek;

/// A 523 project with `screens` screens of `objects` objects each, some with PLC tags.
model::Application Project(int screens, int objects) {
  model::Application app =
      model::NewApplication(523, formats::Orientation::Horizontal, {2026, 12, 28}, "");
  model::NetworkNode& node = appfile::test::AddModbusNode(app, "Line");
  model::PlcBlock& block = appfile::test::AddBlock(node, "400001", 100, "4");
  std::vector<model::TagId> tags;
  for (int i = 0; i < 100; ++i) {
    // The addresses run from 400001 to 400100, and the ids are kept for the register displays
    // below.
    tags.push_back(appfile::test::AddTag(app, node, block, std::to_string(400001 + i),
                                         "Tag" + std::to_string(i))
                       .id);
  }
  for (int number = 1; number <= screens; ++number) {
    model::Screen& screen = appfile::test::AddScreen(app, static_cast<std::uint16_t>(number),
                                                     "Screen" + std::to_string(number));
    for (int i = 0; i < objects; ++i) {
      // Remainder 0 gives a rectangle, 1 a register display and 2 a text, so about a third of the
      // objects carry a tag.
      const auto kind = i % 3 == 0   ? formats::ObjectTypeCode::Rectangle
                        : i % 3 == 1 ? formats::ObjectTypeCode::RegisterDisplay
                                     : formats::ObjectTypeCode::Text;
      std::unique_ptr<objects::PanelObject> object = objects::MakeObject(kind);
      // The steps scatter the objects yet keep them within 800 × 600: x is at most 759 and y at
      // most 559, so the far corner is at most (789, 573). Object 21 lands at x = 777 % 760 = 17,
      // y = 483.
      const int x = (i * 37) % 760;
      const int y = (i * 23) % 560;
      object->rect = {x, y, x + 30, y + 14};
      if (kind == formats::ObjectTypeCode::RegisterDisplay) {
        // The tags are shared out in turn: object 100 takes tag 0 again, and each screen starts
        // over.
        object->valueTag = tags[static_cast<std::size_t>(i) % tags.size()];
      }
      screen.InsertObjectIntoScreen(std::move(object));
    }
  }
  return app;
}

/// The actions that the main window would give the editor.
struct Actions {
  std::map<int, std::unique_ptr<QAction>> byId;
  // An id gets its action on the first request and the same pointer on later ones. The map owns
  // the actions, so the pointers last as long as this object.
  QAction* operator()(int id) {
    auto& action = byId[id];
    if (!action) action = std::make_unique<QAction>(QString::number(id));
    return action.get();
  }
};

double DragFrameMs() {
  model::Application app = Project(1, 1000);
  appfile::test::RefusingPrompts prompts;
  Actions actions;
  // Actions can not be copied, because its map holds unique pointers, so it goes in by reference.
  // It is declared before the window and therefore outlives it.
  editor::ScreenEditor window(app, prompts, std::ref(actions));
  window.resize(1100, 800);
  window.show();
  editor::ScreenCanvas& canvas = window.Canvas();
  // The events of showing and resizing are handled here, and the canvas painted once, so that the
  // first timed frame does not pay for them.
  QApplication::processEvents();
  canvas.repaint();
  const model::ScreenObject& dragged = *app.screens.FindScreenByNumber(1)->objects.front();
  const QPoint start(dragged.rect.left + 5, dragged.rect.top + 5);
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                        Qt::MouseButtons held) {
    QMouseEvent event(type, at, canvas.mapToGlobal(at), button, held, {});
    // The event is delivered before sendEvent returns, so the work of handling a move falls inside
    // the timed call.
    QApplication::sendEvent(&canvas, &event);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  int step = 0;
  const double seconds = bench::MedianSeconds(200, [&] {
    ++step;
    // The position changes with every frame: step 99 is at (99, 198) from the start, step 100 at
    // (100, 0).
    const QPoint at = start + QPoint(step % 300, (step * 2) % 200);
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    // A repaint paints at once, where an update would only ask for a later paint, outside the
    // timing.
    canvas.repaint();
  });
  send(QEvent::MouseButtonRelease, start + QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
  return seconds * 1000;
}

double PlaceMs() {
  orvek::test::TemporaryHome home;
  appfile::test::InstallModbusDriver(home, 523);
  appfile::PanelObjectRecords records;
  appfile::test::RefusingPrompts prompts;
  const appfile::ImageServices services{home, records, prompts};
  model::Application app = Project(200, 100);
  editing::DefaultPlacer placer;
  editing::ScreenEditing editing(app, prompts, placer);
  editing.OpenScreen(app.screens.FindScreenByNumber(1)->id);
  const editor::MemoryGauge gauge(app, services);
  editing.memoryCheck = [&] { return gauge.Check(); };
  int placed = 0;
  const double seconds = bench::MedianSeconds(15, [&] {
    (void)editing.ChooseTool(editing::tool::kRectangle);
    // The product is taken first: after 3 placements x is 20 + 21 = 41. Only a successful
    // placement moves the next one along.
    const int x = 20 + placed * 7 % 700;
    if (editing.PlaceObjectAtClick(
            {.tool = editing::tool::kRectangle, .rect = {x, 500, x + 20, 520}})) {
      ++placed;
    }
  });
  // With nothing placed, the median would be the time of refusals, so no figure is printed.
  if (placed == 0) {
    std::fprintf(stderr, "No object could be placed.\n");
    std::exit(1);
  }
  return seconds * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt chooses its platform when the application object is made, so this has to come first. No
  // display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  bench::PrintFigure("editor.drag_frame_ms", DragFrameMs(), "ms");
  bench::PrintFigure("editor.place_ms", PlaceMs(), "ms");
  return 0;
}
