#include "ucenter/CalcHelper.h"

#include "engine/core/Log.h"

namespace QelBase {

namespace {

void UnexpectedOperation(int value) { engine::Log::Error("unexpected operation type " + std::to_string(value)); }

}  // namespace

bool CalcHelper::Calculate(long long value1, CompareOperation operation, long long value2) {
  switch (operation) {
    case CompareOperation::Equal: return value1 == value2;
    case CompareOperation::NotEqual: return value1 != value2;
    case CompareOperation::Greater: return value1 > value2;
    case CompareOperation::Less: return value1 < value2;
    case CompareOperation::GreaterThanOrEqualTo: return value1 >= value2;
    case CompareOperation::LessThanOrEqualTo: return value1 <= value2;
  }
  UnexpectedOperation(static_cast<int>(operation));
  return true;
}

bool CalcHelper::Calculate(bool value1, BooleanOperation operation, bool value2) {
  switch (operation) {
    case BooleanOperation::And: return value1 && value2;
    case BooleanOperation::Or: return value1 || value2;
    case BooleanOperation::Xor: return value1 != value2;
  }
  UnexpectedOperation(static_cast<int>(operation));
  return true;
}

std::string CalcHelper::ToShortString(CompareOperation operation) {
  switch (operation) {
    case CompareOperation::Equal: return "EQ";
    case CompareOperation::NotEqual: return "NOT";
    case CompareOperation::Greater: return "GT";
    case CompareOperation::Less: return "LT";
    case CompareOperation::GreaterThanOrEqualTo: return "GTE";
    case CompareOperation::LessThanOrEqualTo: return "LTE";
  }
  return "";
}

std::string CalcHelper::ToMarkString(CompareOperation operation) {
  switch (operation) {
    case CompareOperation::Equal: return "==";
    case CompareOperation::NotEqual: return "!=";
    case CompareOperation::Greater: return ">";
    case CompareOperation::Less: return "<";
    case CompareOperation::GreaterThanOrEqualTo: return ">=";
    case CompareOperation::LessThanOrEqualTo: return "<=";
  }
  return "";
}

const std::vector<std::string>& CalcHelper::MarkStringListOfCompareOp() {
  static const std::vector<std::string> marks = [] {
    std::vector<std::string> list;
    for (int op = 0; op <= 5; ++op) list.push_back(ToMarkString(static_cast<CompareOperation>(op)));
    return list;
  }();
  return marks;
}

}  // namespace QelBase
