// Progress calculators on the recording progress slots.
#include "plugin/docs/progress_calculators.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

class ProgressTest : public TransferTest {};

TEST_F(ProgressTest, CalculatorFollowsWhatTheEngineIsDoing) {
  CHttpDownloader sink;
  struct Case {
    const char* name;
    bool download, upload, forms;
    std::uint64_t expectedTotal;
  };
  engine_.contentLength = 3000;
  for (const Case& c :
       {Case{"download", true, false, false, 3000}, Case{"listing", false, false, false, 100},
        Case{"forms upload", false, true, true, 700}, Case{"windows upload", false, true, false, 1400}}) {
    SCOPED_TRACE(c.name);
    engine_.downloadSink = c.download ? &sink : nullptr;
    if (c.upload) {
      engine_.SetUpload(700);
    } else {
      engine_.ClearUpload();
    }
    engine_.fbaMode = c.forms;
    std::shared_ptr<CProgressCalculator> calculator = CreateProgressCalculator(engine_);
    ASSERT_TRUE(calculator);
    calculator->Start();
    EXPECT_EQ(calculator->total, c.expectedTotal);
    EXPECT_EQ(progress_.high, static_cast<std::int32_t>(c.expectedTotal));
  }
  engine_.downloadSink = nullptr;
}

TEST_F(ProgressTest, TotalsAbove32BitsAreScaledIntoTheHostRange) {
  CProgressCalculator calculator;
  calculator.total = 0;
  struct Big final : CProgressCalculator {
    std::uint64_t ComputeTotal() override { return std::uint64_t{5} << 30; }  // 5 GiB
  } big;
  big.Start();
  EXPECT_GT(progress_.high, 0);
  EXPECT_LE(progress_.high, INT32_MAX);
  big.Step(std::uint64_t{1} << 30);
  EXPECT_EQ(progress_.positions.back(), progress_.high / 5);
  big.Step(std::uint64_t{4} << 30);
  EXPECT_EQ(progress_.positions.back(), progress_.high);
  EXPECT_FALSE(progress_.open);
}

TEST_F(ProgressTest, StepReachingTheTotalClosesTheBarAndDestructionClosesItToo) {
  {
    CGetDirInfoProgressCalculator listing;
    listing.Start();
    const std::u16string folder = u"Shared Documents";
    listing.ShowTitle(&folder);
    EXPECT_EQ(progress_.text, FormatWithText(LoadMessage(res::kStrEnumeratingFolderProgress), folder));
    listing.Step(5);
    listing.Step(90);
    EXPECT_TRUE(progress_.open);
    EXPECT_EQ(progress_.positions, (std::vector<std::int32_t>{5, 95}));
    listing.Step(100);
    EXPECT_FALSE(progress_.open);
  }
  {
    CGetDirInfoProgressCalculator abandoned;
    abandoned.Start();
    EXPECT_TRUE(progress_.open);
  }
  EXPECT_FALSE(progress_.open);
}

TEST_F(ProgressTest, StartedCalculatorKeepsItsTotal) {
  CGetDirInfoProgressCalculator listing;
  listing.Start();
  listing.Start();
  EXPECT_EQ(progress_.creates, 1);
}

}  // namespace
}  // namespace tarnwick
