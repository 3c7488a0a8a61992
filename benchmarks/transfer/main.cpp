// How close a download comes to the least time that the line and the protocol's own waits allow:
// a blank emulated board takes application, firmware, ladder and fonts in one download.

#include <cstdio>

#include "benchmarks/figure.h"
#include "tests/studio/transfer/support/blank_board.h"

int main() {
  orvek::transfer::test::BlankBoard blank;
  const orvek::Status done = blank.DownloadEverything();
  if (!done) {
    std::fprintf(stderr, "The download failed: %s\n", done.Why().text.c_str());
    return 1;
  }
  const auto& figures = blank.figures;
  std::fprintf(stderr, "line %.2f s, waits %.2f s, panel %.2f s, taken %.2f s\n",
               figures.lineSeconds, figures.waitSeconds, figures.panelSeconds,
               figures.takenSeconds);
  orvek::bench::PrintFigure("transfer.efficiency", figures.Efficiency(), "ratio");

  // For comparison: the same download again, to the running firmware, over areas that hold data.
  blank.link.Run(std::chrono::milliseconds(3000));
  if (blank.DownloadEverything()) {
    std::fprintf(stderr,
                 "again over written flash: line %.2f s, waits %.2f s, panel %.2f s, "
                 "taken %.2f s, efficiency %.3f\n",
                 figures.lineSeconds, figures.waitSeconds, figures.panelSeconds,
                 figures.takenSeconds, figures.Efficiency());
  }
  return 0;
}
