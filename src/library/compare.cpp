#include "library/compare.h"

#include "bank/field_conversion.h"
#include "library/likeness.h"

namespace library {

double ComparisonDistance(Library&, const SoundRow& a, const SoundRow& b, std::string& basis) {
  basis = "parameters";
  return Distance(UnpackRecord(a.record), UnpackRecord(b.record));
}

SoundComparison CompareSounds(Library& library, const SoundRow& a, const SoundRow& b) {
  SoundComparison comparison;
  comparison.a = UnpackRecord(a.record);
  comparison.b = UnpackRecord(b.record);
  for (int k = 0; k < kParameterCount; ++k)
    if (comparison.a[static_cast<size_t>(k)] != comparison.b[static_cast<size_t>(k)])
      comparison.differing.push_back(k);
  comparison.distance = ComparisonDistance(library, a, b, comparison.basis);
  return comparison;
}

}  // namespace library
