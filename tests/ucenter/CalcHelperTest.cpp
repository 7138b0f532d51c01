#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "ucenter/CalcHelper.h"

namespace {

using QelBase::CalcHelper;
using Op = CalcHelper::CompareOperation;

TEST(CalcHelper, EachComparisonAnswersByItsTableAndNamesItself) {
  struct Case {
    Op op;
    const char* shortText;
    const char* mark;
    bool less, equal, greater;  // 3 op 5, 5 op 5, 7 op 5
  };
  const Case cases[] = {
      {Op::Equal, "EQ", "==", false, true, false},
      {Op::NotEqual, "NOT", "!=", true, false, true},
      {Op::Greater, "GT", ">", false, false, true},
      {Op::Less, "LT", "<", true, false, false},
      {Op::GreaterThanOrEqualTo, "GTE", ">=", false, true, true},
      {Op::LessThanOrEqualTo, "LTE", "<=", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortText);
    EXPECT_EQ(CalcHelper::Calculate(3, c.op, 5), c.less);
    EXPECT_EQ(CalcHelper::Calculate(5, c.op, 5), c.equal);
    EXPECT_EQ(CalcHelper::Calculate(7, c.op, 5), c.greater);
    EXPECT_EQ(CalcHelper::ToShortString(c.op), c.shortText);
    EXPECT_EQ(CalcHelper::ToMarkString(c.op), c.mark);
  }
  EXPECT_EQ(CalcHelper::MarkStringListOfCompareOp(), (std::vector<std::string>{"==", "!=", ">", "<", ">=", "<="}));
}

TEST(CalcHelper, BooleanOperations) {
  using B = CalcHelper::BooleanOperation;
  struct Case {
    bool a, b, andResult, orResult, xorResult;
  };
  for (const Case& c : {Case{false, false, false, false, false}, Case{true, false, false, true, true},
                        Case{false, true, false, true, true}, Case{true, true, true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.b));
    EXPECT_EQ(CalcHelper::Calculate(c.a, B::And, c.b), c.andResult);
    EXPECT_EQ(CalcHelper::Calculate(c.a, B::Or, c.b), c.orResult);
    EXPECT_EQ(CalcHelper::Calculate(c.a, B::Xor, c.b), c.xorResult);
  }
}

TEST(CalcHelper, AnOperationOutsideTheListIsTrueLoggedAndNamesNothing) {
  engine::LogCapture log;
  EXPECT_TRUE(CalcHelper::Calculate(1, static_cast<Op>(9), 2));
  EXPECT_TRUE(CalcHelper::Calculate(false, static_cast<CalcHelper::BooleanOperation>(7), false));
  EXPECT_TRUE(log.Contains("unexpected operation type 9"));
  EXPECT_TRUE(log.Contains("unexpected operation type 7"));
  EXPECT_EQ(CalcHelper::ToShortString(static_cast<Op>(9)), "");
  EXPECT_EQ(CalcHelper::ToMarkString(static_cast<Op>(-1)), "");
}

}  // namespace
