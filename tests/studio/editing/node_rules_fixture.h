// A new 760 project in an installation whose drivers serve every port of the 760's processor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "studio/editing/node_rules.h"
#include "studio/model/application.h"
#include "studio/model/plc_catalogue.h"
#include "tests/support/folders.h"
#include "tests/support/outcomes.h"

namespace orvek::editing {

class NodeRulesTest : public testing::Test {
 protected:
  static constexpr model::ProductId k760 = 523;

  NodeRulesTest() {
    // The Modbus driver's object for every port of the 760's processor family.
    for (const char* file : {"00901a.o", "00902a.o", "00903a.o", "03901a.o", "03902a.o"}) {
      home.Write(
          "..\\Tuk\\Object\\Drivers\\" + std::string(model::DriverObjectFolder(k760)) + "\\" + file,
          "");
    }
    test::Must(model::BuildAvailablePLCDriverFile(home, k760));
  }

  model::CatalogueEntry Driver(int number) {
    const auto all = test::Must(model::ReadCatalogue(home, model::kAllDriversFile));
    return test::Must(model::FindDriver(all, number));
  }
  NodeFields Fields(model::Port port, std::string address, std::string name, int model = 1) {
    NodeFields fields;
    fields.port = port;
    fields.address = std::move(address);
    fields.name = std::move(name);
    fields.modelIndex = model;
    return fields;
  }

  test::TemporaryHome home;
  model::Application app = model::NewApplication(k760, formats::Orientation::Horizontal, {}, "");
};

}  // namespace orvek::editing
