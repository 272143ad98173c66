#pragma once
// A weighted random table: each entry is drawn with a chance proportional to its weight.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Assert.h"
#include "toolkit/random/FuncMath.h"
#include "toolkit/random/Random.h"

namespace Vel_Package {

template <class T>
class FrequencyArray {
 public:
  struct Element {
    float frequency = 0;  // weight
    T value{};
  };

  FrequencyArray() = default;
  explicit FrequencyArray(std::vector<Element> listValue) { ApplyList(std::move(listValue)); }
  // Entry i gets values[i] with weight frequencies[i].
  FrequencyArray(std::span<const T> values, std::span<const float> frequencies) {
    PH_ASSERT(values.size() == frequencies.size(), "one weight per value");
    std::vector<Element> elements;
    elements.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) elements.push_back({frequencies[i], values[i]});
    ApplyList(std::move(elements));
  }

  void ApplyList(std::vector<Element> listValue) {
    list = std::move(listValue);
    _frequencyPosition.assign(1, 0.0f);
    _frequencyPosition.reserve(list.size() + 1);
    _frequencyLength = 0;
    for (const auto& element : list) {
      _frequencyLength += element.frequency;
      _frequencyPosition.push_back(_frequencyLength);
    }
  }

  // One weighted draw; the empty value of T when the table is empty.
  T GetRandomValue() {
    if (_frequencyPosition.empty()) ApplyList(std::move(list));
    return ValueAt(Random::Range(0.0f, _frequencyLength));
  }

  // The entry a draw of r (0 .. total weight) lands on. Both ends of an entry's span count, so a draw on
  // a boundary goes to the earlier entry.
  T ValueAt(float r) const {
    for (std::size_t i = 0; i + 1 < _frequencyPosition.size(); ++i)
      if (FuncMath::IsBetween(r, _frequencyPosition[i], _frequencyPosition[i + 1])) return list[i].value;
    return T{};
  }

  float Length() const { return _frequencyLength; }

  std::vector<Element> list;

 private:
  std::vector<float> _frequencyPosition;  // running sums of the weights, starting with 0; empty = unset
  float _frequencyLength = 0;
};

}  // namespace Vel_Package
