/*
 * Tests tag-based checking and unchecking on a popup menu tree. The fixture's tree repeats tags on
 * purpose: 5 sits in Sub and in Inner, and -1 marks both submenus, so a tag can match several
 * items at different depths. Each test first checks every item with CheckAll, then compares the
 * captions still checked, so a result shows exactly what a call cleared or kept.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/zrPopupMenu.h"

namespace {

// A(1) B(2) Sub(-1){ C(5) D(6) Inner(-1){ E(5) F(7) } } separator(-99) G(8)
class PopupMenuTest : public ::testing::Test {
 protected:
  PopupMenuTest() {
    gui::MenuItem& root = pop.Items();
    root.Add("A", 1);
    root.Add("B", 2);
    sub = root.AddSubmenu("Sub", -1);
    sub->Add("C", 5);
    sub->Add("D", 6);
    inner = sub->AddSubmenu("Inner", -1);
    inner->Add("E", 5);
    inner->Add("F", 7);
    root.AddSeparator(-99)->caption = "sep";
    root.Add("G", 8);
  }

  // Recurses into every child, so separators and submenus are checked too.
  void CheckAll(gui::MenuItem& item) {
    for (const auto& child : item.Items()) {
      child->checked = true;
      CheckAll(*child);
    }
  }

  // Captions of the checked items, in tree order.
  std::set<std::string> Checked() {
    // Walks the whole tree with an explicit stack; the result is a set, so comparisons ignore
    // visiting order.
    std::set<std::string> out;
    std::vector<gui::MenuItem*> stack{&pop.Items()};
    while (!stack.empty()) {
      gui::MenuItem* item = stack.back();
      stack.pop_back();
      for (const auto& child : item->Items()) {
        if (child->checked) out.insert(child->caption);
        stack.push_back(child.get());
      }
    }
    return out;
  }

  TzrPopupMenu pop;
  gui::MenuItem* sub;
  gui::MenuItem* inner;
};

TEST_F(PopupMenuTest, CheckItemByTagOverTheWholeMenu) {
  struct Case { int tag; bool parents; std::set<std::string> checked; };
  // With parents true a match also checks its ancestor submenus: tag 7 hits F, giving F, Inner and
  // Sub; everything else is unchecked. Tag 42 matches nothing, so all end unchecked.
  const Case cases[] = {
      {5, true, {"C", "E", "Sub", "Inner"}},
      {5, false, {"C", "E"}},
      {7, true, {"F", "Inner", "Sub"}},
      {2, true, {"B"}},
      {-99, true, {"sep"}},
      {-1, false, {"Sub", "Inner"}},
      {42, true, {}},
  };
  for (const Case& c : cases) {
    CheckAll(pop.Items());
    pop.CheckItemByTag(c.tag, nullptr, c.parents);
    EXPECT_EQ(Checked(), c.checked) << c.tag;
  }
}

TEST_F(PopupMenuTest, CheckItemByTagUnderARootLeavesTheRestAlone) {
  CheckAll(pop.Items());
  // Only Inner's subtree is touched: E is cleared, F keeps its check, and items outside Inner stay
  // checked.
  pop.CheckItemByTag(7, inner, false);
  EXPECT_EQ(Checked(), (std::set<std::string>{"A", "B", "Sub", "C", "D", "Inner", "F", "sep", "G"}));
  // Under Sub the search reaches into Inner as well, clearing E and F; Sub itself, the root, keeps
  // its check.
  pop.CheckItemByTag(6, sub, false);
  EXPECT_EQ(Checked(), (std::set<std::string>{"A", "B", "Sub", "D", "sep", "G"}));
}

TEST_F(PopupMenuTest, UncheckItemsDoesNotDescend) {
  CheckAll(pop.Items());
  // Without a root only the top-level items A, B, Sub, sep and G are cleared; with sub only its
  // direct children C, D and Inner, leaving E and F.
  pop.UncheckItems();
  EXPECT_EQ(Checked(), (std::set<std::string>{"C", "D", "Inner", "E", "F"}));
  pop.UncheckItems(sub);
  EXPECT_EQ(Checked(), (std::set<std::string>{"E", "F"}));
}

}  // namespace
