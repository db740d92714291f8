/*
 * Keeps a list of named float parameters, each held by the collection through a unique pointer, so
 * the references that Add and GetItem return stay valid as the list grows. An item finds its own
 * position by searching the collection for its own address, and that position is the parameter
 * index it reports to the owning module. Name lookups go through IndexOfName, which returns -1
 * when nothing matches, or FindByName, which throws instead.
 */
#include "core/zrVSTParameterValues.h"

#include <cmath>

#include "common/zrCommon.h"
#include "platform/vst/Module.h"

TVSTParameterValue::TVSTParameterValue(TVSTParameterValues& Collection, std::string Name,
                                       float DefaultValue)
    : DefaultValue(DefaultValue), Name(std::move(Name)), Value(DefaultValue), collection_(Collection) {}

// Copies the default, the name and the value, but not the collection link, so the item stays in
// its own list.
void TVSTParameterValue::Assign(const TVSTParameterValue& Source) {
  DefaultValue.store(Source.DefaultValue.load());
  Name = Source.Name;
  Value.store(Source.Value.load());
}

void TVSTParameterValue::ResetToDefault(bool Force) {
  const float value = Value.load();
  const float defaultValue = DefaultValue.load();
  // NaN never equals anything, so it always counts as changed.
  if (!Force && value == defaultValue) return;
  Value.store(defaultValue);
  // With an owner, the value sent to SetParameterAutomated is whatever the module's GetParameter
  // reports for this index after the store, not the stored default itself.
  if (vst::Module* owner = collection_.Owner) {
    const int index = Index();
    owner->SetParameterAutomated(index, owner->GetParameter(index));
  }
}

int32_t TVSTParameterValue::AsInteger() const { return RoundToInt(Value.load()); }

int TVSTParameterValue::Index() const { return collection_.IndexOf(*this); }

TVSTParameterValue& TVSTParameterValues::Add(const std::string& Name, float DefaultValue) {
  items_.push_back(std::make_unique<TVSTParameterValue>(*this, Name, DefaultValue));
  return *items_.back();
}

TVSTParameterValue& TVSTParameterValues::GetItem(int Index) {
  if (Index < 0 || Index >= Count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  }
  return *items_[static_cast<size_t>(Index)];
}

TVSTParameterValue& TVSTParameterValues::GetItem(const std::string& Name) {
  return GetItem(FindByName(Name));
}

int TVSTParameterValues::IndexOfName(const std::string& Name) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->Name == Name) return static_cast<int>(i);
  }
  return -1;
}

int TVSTParameterValues::FindByName(const std::string& Name) const {
  const int index = IndexOfName(Name);
  if (index < 0) throw std::runtime_error("TVSTParameterValues.FindByName - No match: " + Name);
  return index;
}

int TVSTParameterValues::IndexOf(const TVSTParameterValue& Item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == &Item) return static_cast<int>(i);
  }
  return -1;
}

void TVSTParameterValues::ResetToDefaults() {
  // Force is true, so every item is reported to the host again, even one already at its default.
  for (auto& item : items_) item->ResetToDefault(true);
}

float TVSTParameterValues::VSTModuleGetChunkParameter(int Index) const {
  if (Index < 0 || Index >= Count()) return 0.0f;
  return items_[static_cast<size_t>(Index)]->Value.load();
}
