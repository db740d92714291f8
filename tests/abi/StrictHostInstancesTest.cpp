// Many instances of the built plug-in at once, closed in orders a host may choose, with the
// mains switched around everything, and an instance closed while its editor is still open.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tests/abi/StrictHost.h"
#include "tools/host/EditorWindow.h"

namespace {

using host::Plugin;
using strict_host::LoadOpened;
using strict_host::StillMapsNotes;

constexpr int kInstances = 100;

enum class CloseOrder { Created, Reversed, OddsThenEvens, Shuffled };

struct InstancesCase {
  const char* name;
  CloseOrder order;
  bool mainsOn;  // switched on after opening, off again before closing
};

void PrintTo(const InstancesCase& c, std::ostream* out) { *out << c.name; }

std::vector<int> Order(CloseOrder order) {
  std::vector<int> indices(kInstances);
  std::iota(indices.begin(), indices.end(), 0);
  switch (order) {
    case CloseOrder::Created:
      break;
    case CloseOrder::Reversed:
      std::reverse(indices.begin(), indices.end());
      break;
    case CloseOrder::OddsThenEvens:
      std::stable_partition(indices.begin(), indices.end(), [](int i) { return i % 2 == 1; });
      break;
    case CloseOrder::Shuffled:
      std::shuffle(indices.begin(), indices.end(), std::mt19937(20261213));
      break;
  }
  return indices;
}

class StrictHostInstances : public ::testing::TestWithParam<InstancesCase> {
 protected:
  testing_support::TempDataDir dataDir;
};

TEST_P(StrictHostInstances, OpenEachThenCloseItBeforeTheNext) {
  for (int i = 0; i < kInstances; ++i) {
    std::unique_ptr<Plugin> plugin = LoadOpened();
    ASSERT_TRUE(plugin);
    if (GetParam().mainsOn) plugin->SetMains(true);
    ASSERT_TRUE(StillMapsNotes(*plugin)) << "instance " << i;
    if (GetParam().mainsOn) plugin->SetMains(false);
  }
}

TEST_P(StrictHostInstances, OpenAllThenCloseInAnotherOrder) {
  std::vector<std::unique_ptr<Plugin>> plugins;
  for (int i = 0; i < kInstances; ++i) {
    plugins.push_back(LoadOpened());
    ASSERT_TRUE(plugins.back());
    if (GetParam().mainsOn) plugins.back()->SetMains(true);
  }
  for (int i : Order(GetParam().order)) {
    // Whatever was closed before, the ones still open keep working.
    ASSERT_TRUE(StillMapsNotes(*plugins[i])) << "instance " << i;
    if (GetParam().mainsOn) plugins[i]->SetMains(false);
    plugins[i].reset();
  }
}

const InstancesCase kInstancesCases[] = {
    {"created_order", CloseOrder::Created, false},
    {"created_order_mains_on", CloseOrder::Created, true},
    {"reversed", CloseOrder::Reversed, false},
    {"reversed_mains_on", CloseOrder::Reversed, true},
    {"odds_then_evens_mains_on", CloseOrder::OddsThenEvens, true},
    {"shuffled", CloseOrder::Shuffled, false},
    {"shuffled_mains_on", CloseOrder::Shuffled, true},
};
INSTANTIATE_TEST_SUITE_P(Orders, StrictHostInstances, ::testing::ValuesIn(kInstancesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Some hosts close an instance without closing its editor first: effClose alone must take
// the editor down and leave the host's window, and the other instances, alone.
TEST(StrictHostEditor, ClosesWithItsEditorStillOpen) {
  testing_support::TempDataDir dataDir;
  std::string error;
  std::unique_ptr<host::EditorWindow> window =
      host::EditorWindow::Create("strict host", {662, 256}, &error);
  if (!window) GTEST_SKIP() << error;
  std::unique_ptr<Plugin> neighbour = LoadOpened();
  ASSERT_TRUE(neighbour);
  for (bool mainsOn : {false, true}) {
    std::unique_ptr<Plugin> plugin = LoadOpened();
    ASSERT_TRUE(plugin);
    if (mainsOn) plugin->SetMains(true);
    // Opened behind the host library's back, so that it sends no effEditClose at the end.
    ASSERT_EQ(plugin->Dispatch(vst::effEditOpen, 0, 0, window->Handle()), 1);
    for (int turn = 0; turn < 5; ++turn) {
      window->ProcessEvents();
      plugin->Dispatch(vst::effEditIdle);
    }
    if (mainsOn) plugin->SetMains(false);
    plugin.reset();  // effClose, with the editor open
    window->ProcessEvents();
    EXPECT_TRUE(StillMapsNotes(*neighbour)) << (mainsOn ? "mains on" : "mains off");
  }
}

}  // namespace
