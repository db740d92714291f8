// Named parameter values kept by the module, parallel to its parameter properties: item i
// is the value the host reads for parameter i. Values are atomics because a host may read
// them on any thread.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vst {
class Module;
}

class TVSTParameterValues;

class TVSTParameterValue {
 public:
  TVSTParameterValue(TVSTParameterValues& Collection, std::string Name, float DefaultValue);

  std::atomic<float> DefaultValue;
  std::string Name;
  std::atomic<float> Value;

  void Assign(const TVSTParameterValue& Source);
  // Restores the default when it differs (or when forced) and reports the parameter again.
  void ResetToDefault(bool Force);
  int32_t AsInteger() const;
  int Index() const;

 private:
  TVSTParameterValues& collection_;
};

class TVSTParameterValues {
 public:
  explicit TVSTParameterValues(vst::Module* Owner) : Owner(Owner) {}

  vst::Module* const Owner;

  int Count() const { return static_cast<int>(items_.size()); }
  TVSTParameterValue& Add(const std::string& Name, float DefaultValue);
  // By position; a position outside the list throws "List index out of bounds (N)".
  TVSTParameterValue& GetItem(int Index);
  // By name, through FindByName.
  TVSTParameterValue& GetItem(const std::string& Name);
  // First position whose name equals Name exactly; throws when there is none.
  int FindByName(const std::string& Name) const;
  // Like FindByName, for callers that must not throw: -1 when there is none.
  int IndexOfName(const std::string& Name) const;
  int IndexOf(const TVSTParameterValue& Item) const;
  void ResetToDefaults();
  // The value the host reads for parameter Index; 0 outside the list.
  float VSTModuleGetChunkParameter(int Index) const;

 private:
  std::vector<std::unique_ptr<TVSTParameterValue>> items_;
};
