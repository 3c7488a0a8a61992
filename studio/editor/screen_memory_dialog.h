// "Memory Status of Screen": what a screen takes of the application image, part by part.
#pragma once

#include <QDialog>

#include "studio/appfile/application_image.h"

namespace orvek::editor {

/// The bytes of one part of a screen's record and how many entries it holds.
struct ScreenPart {
  int count = 0;
  long bytes = 0;
};

struct ScreenMemory {
  ScreenPart objects;
  int dataEntries = 0;
  ScreenPart blocks;
  ScreenPart keys;
  ScreenPart tasks[3];  ///< Before showing, while showing, after hiding.
  long other = 0;
  long total = 0;
  /// "%03d" of the node address, 31 spaces and the block's address text.
  std::vector<std::string> blockLines;
};

/// The bytes of a screen's record head after its 4-byte length, which the record size starts
/// from.
long ScreenHeadLength(model::ProductId id);

/// Measures the screen: each part by how much the written image shrinks without it; the total is
/// the record size and its length.
ScreenMemory MeasureScreenMemory(model::Application& app, model::Screen& screen,
                                 const appfile::ImageServices& services);

/// "scr_mem": the figures of a screen measured before, as a table, and the blocks it reads.
class ScreenMemoryDialog final : public QDialog {
 public:
  ScreenMemoryDialog(QWidget* parent, const ScreenMemory& memory);
};

void RunScreenMemoryDialog(QWidget* parent, model::Application& app, model::Screen& screen,
                           const appfile::ImageServices& services);

}  // namespace orvek::editor
