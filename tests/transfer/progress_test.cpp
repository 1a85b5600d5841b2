// Progress calculators on the recording progress slots.
#include "plugin/docs/progress_calculators.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "tests/transfer/transfer_fixture.h"

namespace tarnwick {
namespace {

class ProgressTest : public TransferTest {};

TEST_F(ProgressTest, CalculatorFollowsWhatIsMeasured) {
  struct Case {
    const char* name;
    ProgressKind kind;
    std::uint64_t expectedTotal;
  };
  // A listing has a fixed total of 100 whatever size is passed. An upload that may be sent twice
  // counts its 700 bytes double, which gives 1400.
  for (const Case& c :
       {Case{"download", ProgressKind::kDownload, 3000}, Case{"listing", ProgressKind::kListing, 100},
        Case{"forms upload", ProgressKind::kUpload, 700},
        Case{"windows upload", ProgressKind::kUploadMaySendTwice, 1400}}) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<CProgressCalculator> calculator =
        CreateProgressCalculator(c.kind, c.kind == ProgressKind::kDownload ? 3000 : 700);
    ASSERT_TRUE(calculator);
    calculator->Start();
    EXPECT_EQ(calculator->total, c.expectedTotal);
    EXPECT_EQ(progress_.high, static_cast<std::int32_t>(c.expectedTotal));
  }
}

// The meters net/ is handed: one calculator each, started when made.
TEST_F(ProgressTest, MetersOfTheProgressBarDriveItsCalculators) {
  std::unique_ptr<ProgressMeter> meter =
      ProgressBarObserver().StartMeter(ProgressKind::kUploadMaySendTwice, 50);
  ASSERT_TRUE(meter);
  EXPECT_EQ(progress_.creates, 1);
  // The 50 bytes are counted twice, so one complete send brings the bar only to the middle. Finish
  // then moves it to the end without a second send.
  EXPECT_EQ(progress_.high, 100);
  EXPECT_EQ(progress_.text, LoadMessage(res::kStrUploadingProgress));
  meter->Step(50);
  EXPECT_EQ(progress_.positions, std::vector<std::int32_t>{50});
  meter->Finish();
  EXPECT_EQ(progress_.positions.back(), 100);
  EXPECT_FALSE(progress_.open);

  // A meter going closes the bar, whichever is open: the old one goes first.
  meter.reset();
  meter = ProgressBarObserver().StartMeter(ProgressKind::kListing, 0);
  const std::u16string folder = u"Shared Documents";
  meter->Name(folder);
  EXPECT_EQ(progress_.text, FormatWithText(LoadMessage(res::kStrEnumeratingFolderProgress), folder));
  meter->Close();
  EXPECT_FALSE(progress_.open);
  // Assigning directly would make the new meter first and destroy the old one afterwards, and that
  // would close the bar just opened.
  meter.reset();
  meter = ProgressBarObserver().StartMeter(ProgressKind::kDownload, 10);
  EXPECT_TRUE(progress_.open);
  meter.reset();
  EXPECT_FALSE(progress_.open);
}

TEST_F(ProgressTest, TotalsAbove32BitsAreScaledIntoTheHostRange) {
  CProgressCalculator calculator;
  calculator.total = 0;
  struct Big final : CProgressCalculator {
    // This is above INT32_MAX, so the total cannot be given to the host unscaled.
    std::uint64_t ComputeTotal() override { return std::uint64_t{5} << 30; }  // 5 GiB
  } big;
  big.Start();
  EXPECT_GT(progress_.high, 0);
  EXPECT_LE(progress_.high, INT32_MAX);
  big.Step(std::uint64_t{1} << 30);
  // One of 5 GiB is a fifth of the bar, whatever scale was chosen.
  EXPECT_EQ(progress_.positions.back(), progress_.high / 5);
  // Steps add up: 1 and 4 GiB make the total, which puts the bar exactly at its end and closes it.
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
    // A step is an amount and not a position: 5 and then 90 give 95, still below 100.
    listing.Step(90);
    EXPECT_TRUE(progress_.open);
    EXPECT_EQ(progress_.positions, (std::vector<std::int32_t>{5, 95}));
    // The sum is now 195. Passing the total closes the bar just as meeting it does.
    listing.Step(100);
    EXPECT_FALSE(progress_.open);
  }
  {
    // The total is never reached here, so the bar can only be closed by the end of this scope.
    CGetDirInfoProgressCalculator abandoned;
    abandoned.Start();
    EXPECT_TRUE(progress_.open);
  }
  EXPECT_FALSE(progress_.open);
}

TEST_F(ProgressTest, StartedCalculatorKeepsItsTotal) {
  CGetDirInfoProgressCalculator listing;
  listing.Start();
  // The second Start must not create another bar.
  listing.Start();
  EXPECT_EQ(progress_.creates, 1);
}

}  // namespace
}  // namespace tarnwick
