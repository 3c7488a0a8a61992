/*
 * Works out a screen's share of the application image by experiment and shows the result in a
 * dialog. The whole image is written once as it stands and once more with each measured part
 * lifted out, and the differences become the figures. The list of blocks the screen reads is
 * computed separately, so its bytes are kept out of the other parts. The measuring changes the
 * screen for a moment and puts it back, while the dialog only receives the finished figures and
 * never touches the application.
 */
#include "studio/editor/screen_memory_dialog.h"

#include <cstdio>
#include <map>

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "formats/older_records.h"
#include "formats/screen_record.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/appfile/image_context.h"
#include "studio/model/used_blocks.h"

namespace orvek::editor {
namespace {

// An image that cannot be written counts as 0 bytes, so the callers get a number in every case and
// no error.
long ImageSize(const model::Application& app, const appfile::ImageServices& services) {
  const Result<Bytes> image =
      appfile::WriteApplicationImage(app, appfile::OutputKind::Project, services);
  return image ? static_cast<long>(image->size()) : 0;
}

/// The bytes of the screen's block list: per node, two a block and a head.
long BlockListBytes(const model::Application& app, const model::Screen& screen) {
  // Blocks are grouped by owner because each node costs one head however many blocks it has.
  // Blocks without an owner share the null key and are counted as one more group.
  std::map<const model::NetworkNode*, int> perNode;
  for (const model::BlockId block : model::ScreenUsedBlocks(app, screen)) {
    ++perNode[app.nodes.OwnerOf(block)];
  }
  long bytes = 0;
  // With five blocks on one node and two on another, a product id above 500 gives 10 + 6 + 4 + 6 =
  // 26 bytes, any other id 10 + 3 + 4 + 3 = 20.
  for (const auto& [node, count] : perNode) bytes += 2 * count + (app.productId > 500 ? 6 : 3);
  return bytes;
}

/// How much the image shrinks while `part` is taken out of the screen, less what the block list
/// loses with it.
template <typename Part>
long BytesOf(model::Application& app, model::Screen& screen, Part& part, long whole,
             long blockBytes, const appfile::ImageServices& services) {
  // The part must belong to this screen, and the screen to this application, or taking it out
  // would not change the image. Assigning a fresh value makes it surely empty, which a move alone
  // does not promise.
  Part taken = std::move(part);
  part = Part();
  const long without = ImageSize(app, services);
  const long blocksWithout = BlockListBytes(app, screen);
  // The part goes back only after both measurements, since each has to see the screen without it.
  part = std::move(taken);
  // If the image shrinks from 5000 to 4700 bytes and the block list from 26 to 16, the part is
  // charged 300 - 10 = 290. A block that another part also uses stays in the list and lowers
  // nothing.
  return whole - without - (blockBytes - blocksWithout);
}

}  // namespace

// The tests run from the newest layout to the oldest and the later one wins, so a generation
// without the newer ids gets the oldest head whatever the test before it chose.
long ScreenHeadLength(model::ProductId id) {
  const auto generation = appfile::Generation::Of(id);
  std::size_t head = sizeof(formats::ScreenRecord);
  if (!generation.ev3) head = formats::kOlderScreenHeadSize;
  if (!generation.newerIds) {
    head = formats::kOldestScreenHeadStart + sizeof(formats::OldestScreenHeadEnd);
  }
  return static_cast<long>(head - sizeof formats::ScreenRecord::length);
}

ScreenMemory MeasureScreenMemory(model::Application& app, model::Screen& screen,
                                 const appfile::ImageServices& services) {
  ScreenMemory memory;
  // Both reference figures are taken while the screen is complete, and every part is compared with
  // the same pair.
  const long whole = ImageSize(app, services);
  const long blockBytes = BlockListBytes(app, screen);
  memory.objects = {static_cast<int>(screen.objects.size()),
                    BytesOf(app, screen, screen.objects, whole, blockBytes, services)};
  memory.dataEntries = screen.CountDataEntries();
  memory.keys = {static_cast<int>(screen.keys.size()),
                 BytesOf(app, screen, screen.keys, whole, blockBytes, services)};
  for (int phase = 0; phase < 3; ++phase) {
    model::TaskList& list = screen.taskLists[static_cast<std::size_t>(phase)];
    memory.tasks[phase] = {static_cast<int>(list.size()),
                           BytesOf(app, screen, list, whole, blockBytes, services)};
  }
  const model::BlockList blocks = model::ScreenUsedBlocks(app, screen);
  memory.blocks = {static_cast<int>(blocks.size()), blockBytes};
  for (const model::BlockId id : blocks) {
    const model::NetworkNode* node = app.nodes.OwnerOf(id);
    const model::PlcBlock* block = app.nodes.FindBlock(id);
    // Such a block gets no line in the list but is still in the count above, so the count can
    // exceed the lines shown.
    if (node == nullptr || block == nullptr) continue;
    char line[160];
    std::snprintf(line, sizeof line, "%03d                               %s", node->address,
                  block->start.c_str());
    memory.blockLines.push_back(line);
  }
  // The head length leaves out the length field, so it is added back here. An associated screen
  // adds 2 bytes.
  memory.other = ScreenHeadLength(app.productId) + 2 * (screen.associatedScreen ? 1 : 0) +
                 static_cast<long>(sizeof formats::ScreenRecord::length);
  // The block list enters once, as its own part, because each other part had its share deducted.
  // Data entries have a count but no bytes and stay out of the sum.
  memory.total = memory.objects.bytes + memory.keys.bytes + memory.blocks.bytes + memory.other;
  for (const ScreenPart& part : memory.tasks) memory.total += part.bytes;
  return memory;
}

ScreenMemoryDialog::ScreenMemoryDialog(QWidget* parent, const ScreenMemory& memory)
    : QDialog(parent) {
  setObjectName("scr_mem");
  setWindowTitle("Memory Status of Screen");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  const auto heading = [](const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet("color: rgb(0, 0, 128)");
    return label;
  };
  // The headings stand over the right-aligned figures.
  grid->addWidget(heading("Count"), 0, 1, Qt::AlignRight);
  grid->addWidget(heading("Bytes"), 0, 2, Qt::AlignRight);
  grid->setColumnMinimumWidth(2, 60);
  int row = 1;
  // A figure that is not given leaves its cell blank, yet the row still advances. The object name
  // is the stem for the value labels, as in "objectsCount" and "objectsBytes".
  const auto add = [&](const QString& name, const QString& object, std::optional<int> count,
                       std::optional<long> bytes) {
    auto* label = new QLabel(name);
    label->setStyleSheet("color: rgb(128, 0, 0)");
    grid->addWidget(label, row, 0);
    if (count) {
      auto* value = new QLabel(QString::number(*count));
      value->setObjectName(object + "Count");
      grid->addWidget(value, row, 1, Qt::AlignRight);
    }
    if (bytes) {
      auto* value = new QLabel(QString::number(*bytes));
      value->setObjectName(object + "Bytes");
      grid->addWidget(value, row, 2, Qt::AlignRight);
    }
    ++row;
  };
  add("Objects", "objects", memory.objects.count, memory.objects.bytes);
  add("Data-entries", "entries", memory.dataEntries, std::nullopt);
  add("Blocks to be read", "blocks", memory.blocks.count, memory.blocks.bytes);
  add("Screen Keys", "keys", memory.keys.count, memory.keys.bytes);
  add("'Before showing' Tasks", "before", memory.tasks[0].count, memory.tasks[0].bytes);
  add("'While showing' Tasks", "while", memory.tasks[1].count, memory.tasks[1].bytes);
  add("'After hiding' Tasks", "after", memory.tasks[2].count, memory.tasks[2].bytes);
  add("Other", "other", std::nullopt, memory.other);
  add("Total", "total", std::nullopt, memory.total);
  layout->addWidget(new QLabel("Screen Blocks"));
  auto* list = new QListWidget(this);
  list->setObjectName("blocks");
  for (const std::string& line : memory.blockLines) list->addItem(ui::ShownText(line));
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void RunScreenMemoryDialog(QWidget* parent, model::Application& app, model::Screen& screen,
                           const appfile::ImageServices& services) {
  // The measuring is finished before the dialog exists, so the figures are a snapshot and the
  // screen is whole again while the dialog is open.
  ScreenMemoryDialog dialog(parent, MeasureScreenMemory(app, screen, services));
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::editor
