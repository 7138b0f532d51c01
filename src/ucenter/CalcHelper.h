#pragma once

#include <string>
#include <vector>

namespace QelBase {

// The comparisons and boolean operations that achievement thresholds are written with, and the
// short and mark texts that keys and screens show for them.
class CalcHelper {
 public:
  enum class CompareOperation {
    Equal = 0,
    NotEqual = 1,
    Greater = 2,
    Less = 3,
    GreaterThanOrEqualTo = 4,
    LessThanOrEqualTo = 5,
  };
  enum class BooleanOperation { And = 0, Or = 1, Xor = 2 };

  // An operation outside the enumeration logs "unexpected operation type N" and counts as true,
  // so that a damaged definition never holds an achievement back for good.
  static bool Calculate(long long value1, CompareOperation operation, long long value2);
  static bool Calculate(bool value1, BooleanOperation operation, bool value2);

  // The empty text for an operation outside the enumeration.
  static std::string ToShortString(CompareOperation operation);
  static std::string ToMarkString(CompareOperation operation);
  // The six mark texts in value order.
  static const std::vector<std::string>& MarkStringListOfCompareOp();
};

}  // namespace QelBase
