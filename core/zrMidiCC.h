// Controller assignments: a controller number bound to a named parameter of the module.
// The list itself belongs to the user-interface thread; the processing thread reads a
// resolved copy (see TVSTPluginBase).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TMidiCCItem {
  int32_t CCNumber = 0;
  std::string Name;

  void Assign(const TMidiCCItem& Source) { *this = Source; }
};

class TMidiCCList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TMidiCCItem& GetItem(int Index) { return items_.at(static_cast<size_t>(Index)); }
  const TMidiCCItem& GetItem(int Index) const { return items_.at(static_cast<size_t>(Index)); }

  // First index whose name equals Name exactly; -1 when none.
  int IndexOfName(const std::string& Name) const;
  // Adds the name when new, then sets its controller number.
  TMidiCCItem& SetAssignment(const std::string& Name, int32_t Number);
  void Delete(int Index);
  void Clear() { items_.clear(); }

 private:
  std::vector<TMidiCCItem> items_;
};
