/*
 * Looks up, adds, re-binds and removes controller assignments kept in insertion order, matching
 * names by exact equality.
 */
#include "core/zrMidiCC.h"

int TMidiCCList::IndexOfName(const std::string& Name) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].Name == Name) return static_cast<int>(i);
  }
  return -1;
}

TMidiCCItem& TMidiCCList::SetAssignment(const std::string& Name, int32_t Number) {
  int index = IndexOfName(Name);
  if (index < 0) {
    // A new name is appended with number 0, so its index is the last one.
    items_.push_back(TMidiCCItem{0, Name});
    index = Count() - 1;
  }
  TMidiCCItem& item = GetItem(index);
  item.CCNumber = Number;
  return item;
}

void TMidiCCList::Delete(int Index) {
  // An index outside 0..Count()-1 is ignored.
  if (Index >= 0 && Index < Count()) items_.erase(items_.begin() + Index);
}
