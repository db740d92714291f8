// A module of the same base with one parameter value, so controller assignments have
// something to move.
#pragma once

#include "core/zrPlugin.h"

namespace testing_support {

class ParameterModule : public TVSTPlugin {
 public:
  void AfterCreate() override { ParameterValues->Add("Volume", 0.5f); }
};

}  // namespace testing_support
