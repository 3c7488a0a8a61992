#include "studio/shell/menu_rules.h"

#include <gtest/gtest.h>

namespace orvek::studio {
namespace {

TEST(MenuRules, TheModelGreysWhatItLacks) {
  struct Case {
    model::ProductId id;
    int command;
    bool allowed;
  };
  for (const Case test : {
           Case{909, 1006, false},
           Case{909, 1011, false},
           Case{523, 1006, true},
           Case{10, 1006, false},  // ladder only on the EV3 panels
           Case{932, 1015, false},
           Case{523, 1015, true},
           Case{881, 1016, true},
           Case{821, 1016, false},  // not on the 10 family
           Case{881, 1008, true},
           Case{701, 457, false},
           Case{701, 459, false},
           Case{523, 457, true},
           Case{701, 475, false},
           Case{701, 450, false},
           Case{701, 461, true},
           Case{701, 1018, true},  // the module keeps its analog channels
           Case{826, 1003, false},
           Case{523, 1003, true},
           Case{10, 1003, false},
           Case{524, 1009, false},
           Case{523, 1009, true},
           Case{721, 1009, true},
           Case{688, 1009, true},
           Case{722, 1009, false},  // a keypad 720 has no model of its own family to go to
           Case{686, 1009, true},
           Case{641, 1009, true},
           Case{921, 1009, true},
           Case{909, 1009, false},
           Case{10, 1009, false},
           Case{10, 1021, false},
           // The data logger and its logged data: the large-screen panels only.
           Case{523, 455, true},
           Case{721, 1012, true},
           Case{909, 455, false},
           Case{509, 1012, false},
       }) {
    const model::Application app =
        model::NewApplication(test.id, formats::Orientation::Horizontal, {}, "");
    EXPECT_EQ(ModelAllowsCommand(app, test.command, true), test.allowed)
        << test.id << " " << test.command;
  }
}

}  // namespace
}  // namespace orvek::studio
