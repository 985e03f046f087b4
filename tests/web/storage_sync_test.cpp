#include "frontends/web/storage_sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace estrellas::testing {
namespace {

constexpr Micros kSecond = 1'000'000;

// A StorageSync whose copies are recorded instead of started.
struct SyncProbe {
  MemoryLog log;
  std::vector<std::uint32_t> started;
  std::vector<std::string> warnings;
  int cleared = 0;
  int remembered = 0;
  StorageSync sync{log, StorageSync::Hooks{[this](std::uint32_t t) { started.push_back(t); },
                                           [this](const std::string& w) { warnings.push_back(w); },
                                           [this] { ++cleared; }, [this] { ++remembered; }}};

  void fail(Micros now) { sync.finished(started.back(), false, "quota", now); }
  void succeed(Micros now) { sync.finished(started.back(), true, "", now); }
};

TEST(StorageSync, CopiesOnlyWhenFilesChangedAndOneCopyAtATime) {
  SyncProbe p;
  p.sync.pump(0, 0);
  EXPECT_TRUE(p.started.empty());

  p.sync.pump(1, 0);
  p.sync.pump(2, 0);  // a change while the copy runs waits for it
  ASSERT_EQ(p.started.size(), 1u);
  EXPECT_FALSE(p.sync.upToDate(2));

  p.succeed(0);
  EXPECT_FALSE(p.sync.upToDate(2));  // that copy saw only the first change
  p.sync.pump(2, 0);
  ASSERT_EQ(p.started.size(), 2u);
  p.succeed(0);
  EXPECT_TRUE(p.sync.upToDate(2));
  p.sync.pump(2, 0);
  EXPECT_EQ(p.started.size(), 2u);
}

TEST(StorageSync, RetriesWithGrowingPausesWarnsAtTheFirstFailureAndClearsOnSuccess) {
  SyncProbe p;
  Micros t = 0;
  p.sync.pump(1, t);
  p.fail(t);
  // Pauses of 1 s, 2 s, 4 s: no attempt just before each is due, one at the time.
  for (const Micros pause : {1 * kSecond, 2 * kSecond, 4 * kSecond}) {
    const std::size_t before = p.started.size();
    p.sync.pump(1, t + pause - 1);
    EXPECT_EQ(p.started.size(), before);
    t += pause;
    p.sync.pump(1, t);
    ASSERT_EQ(p.started.size(), before + 1);
    if (pause < 4 * kSecond) p.fail(t);
  }
  EXPECT_EQ(p.sync.failuresInARow(), 3);
  // Told once, at the first failure: the reserve holds the progress.
  EXPECT_EQ(p.warnings, std::vector<std::string>{say(TextId::StorageReserveOnly)});
  EXPECT_TRUE(p.log.contains("attempt 3"));
  EXPECT_EQ(p.remembered, 0);

  p.succeed(t);
  EXPECT_EQ(p.cleared, 1);
  EXPECT_FALSE(p.sync.warning());
  EXPECT_TRUE(p.sync.upToDate(1));
}

// What the player is told as the two stores take or refuse the latest change: IndexedDB's copy
// (running, failed, through) and the reserve's synchronous write.
TEST(StorageSync, TellsWhichStoreKeepsTheProgress) {
  struct Step {
    const char* what;
    std::vector<std::string> warnings;  // all warnings shown so far
    int cleared;
    int remembered;
  };
  const std::string reserveOnly = say(TextId::StorageReserveOnly);
  const std::string notKept = say(TextId::StorageNotKept);
  SyncProbe p;
  Micros t = 0;
  std::uint32_t changes = 0;
  auto act = [&](const std::string& what) {
    t += 60 * kSecond;  // any retry pause is over
    if (what == "change") p.sync.pump(++changes, t);
    if (what == "copy fails") p.fail(t);
    if (what == "copy ok") p.succeed(t);
    if (what == "reserve fails") p.sync.reserveWritten(false);
    if (what == "reserve ok") p.sync.reserveWritten(true);
  };
  const Step steps[] = {
      {"change", {}, 0, 0},
      {"reserve fails", {}, 0, 0},  // IndexedDB's copy is still on its way
      {"copy fails", {notKept}, 0, 1},
      {"reserve ok", {notKept, reserveOnly}, 0, 1},
      {"reserve fails", {notKept, reserveOnly, notKept}, 0, 2},  // at once: IndexedDB is failing
      {"reserve fails", {notKept, reserveOnly, notKept}, 0, 2},
      {"change", {notKept, reserveOnly, notKept}, 0, 2},
      {"copy ok", {notKept, reserveOnly, notKept}, 1, 2},
      {"reserve ok", {notKept, reserveOnly, notKept}, 1, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    act(step.what);
    EXPECT_EQ(p.warnings, step.warnings);
    EXPECT_EQ(p.cleared, step.cleared);
    EXPECT_EQ(p.remembered, step.remembered);
  }
  EXPECT_FALSE(p.sync.warning());
}

TEST(StorageSync, ACopyDueWithoutAChangeRunsUntilOneGoesThrough) {
  SyncProbe p;
  p.sync.needCopy();
  EXPECT_FALSE(p.sync.upToDate(0));
  p.sync.pump(0, 0);
  ASSERT_EQ(p.started.size(), 1u);
  p.fail(0);
  p.sync.pump(0, kSecond);
  ASSERT_EQ(p.started.size(), 2u);
  p.succeed(kSecond);
  EXPECT_TRUE(p.sync.upToDate(0));
  p.sync.pump(0, 2 * kSecond);
  EXPECT_EQ(p.started.size(), 2u);
}

TEST(StorageSync, PauseStopsGrowingAtThirtySeconds) {
  SyncProbe p;
  for (int i = 0; i < 10; ++i) {
    p.sync.flush(1, 0);
    p.fail(0);
  }
  p.sync.pump(1, 30 * kSecond - 1);
  EXPECT_EQ(p.started.size(), 10u);
  p.sync.pump(1, 30 * kSecond);
  EXPECT_EQ(p.started.size(), 11u);
}

TEST(StorageSync, LeavingThePageCopiesAtOnceDespiteThePause) {
  SyncProbe p;
  p.sync.pump(1, 0);
  p.fail(0);
  p.sync.flush(1, 1);
  EXPECT_EQ(p.started.size(), 2u);
}

TEST(StorageSync, LeavingThePageDuringACopyStartsTheNextOneAsSoonAsItEnds) {
  for (const bool firstSucceeds : {true, false}) {
    SCOPED_TRACE(firstSucceeds ? "the running copy succeeds" : "the running copy fails");
    SyncProbe p;
    p.sync.pump(1, 0);
    p.sync.flush(2, 0);  // a save made while the copy ran, then the page is hidden
    EXPECT_EQ(p.started.size(), 1u);
    firstSucceeds ? p.succeed(0) : p.fail(0);
    ASSERT_EQ(p.started.size(), 2u) << "no waiting for a frame or the retry pause";
    p.succeed(0);
    EXPECT_TRUE(p.sync.upToDate(2));
  }
}

// A visit that started without IndexedDB's copy: no copy, and the start's words, until IndexedDB
// answers after all; then one copy goes, and the warning stays until it went through.
TEST(StorageSync, StartedWithoutIndexedDbCopiesNothingUntilResumedAndWarnsUntilACopyGoesThrough) {
  SyncProbe p;
  const std::string told = say(TextId::StorageReserveAlone);
  p.sync.startedWithout(TextId::StorageReserveAlone);
  EXPECT_EQ(p.warnings, std::vector<std::string>{told});
  p.sync.pump(1, 0);
  p.sync.flush(1, 0);
  EXPECT_TRUE(p.started.empty());
  EXPECT_FALSE(p.sync.upToDate(0));
  p.sync.reserveWritten(false);  // and the reserve lets the change down: kept nowhere
  EXPECT_EQ(p.warnings.back(), say(TextId::StorageNotKept));
  EXPECT_EQ(p.remembered, 1);
  p.sync.reserveWritten(true);
  EXPECT_EQ(p.warnings.back(), told);

  p.sync.resume();
  p.sync.pump(1, 0);
  ASSERT_EQ(p.started.size(), 1u);
  p.sync.reserveWritten(true);
  EXPECT_TRUE(p.sync.warning()) << "IndexedDB does not hold it yet";
  p.succeed(0);
  EXPECT_FALSE(p.sync.warning());
  EXPECT_TRUE(p.sync.upToDate(1));
}

TEST(StorageSync, StartedWithoutIndexedDbAndNothingToSayShowsNothingWhileTheReserveTakesEveryChange) {
  SyncProbe p;
  p.sync.startedWithout(std::nullopt);
  p.sync.reserveWritten(true);
  EXPECT_TRUE(p.warnings.empty());
  p.sync.reserveWritten(false);
  EXPECT_EQ(p.warnings, std::vector<std::string>{say(TextId::StorageNotKept)});
}

TEST(StorageSync, AStandingNoticeShowsWheneverNoWarningIsDueAndOutlivesOne) {
  SyncProbe p;
  const std::string notice = say(TextId::StorageFromReserve);
  p.sync.note(TextId::StorageFromReserve);
  p.sync.pump(1, 0);
  p.fail(0);
  p.sync.pump(1, kSecond);
  p.succeed(kSecond);
  EXPECT_EQ(p.warnings, (std::vector<std::string>{notice, say(TextId::StorageReserveOnly), notice}));
  EXPECT_EQ(p.cleared, 0);
}

TEST(StorageSync, HoldsAChangeOnceItsCopyIsCommittedEvenBeforeItIsChecked) {
  SyncProbe p;
  EXPECT_TRUE(p.sync.holds(0));
  p.sync.pump(1, 0);
  EXPECT_FALSE(p.sync.holds(1));
  p.sync.committed(p.started.back() + 1);  // another copy's commit says nothing of this one
  EXPECT_FALSE(p.sync.holds(1));
  p.sync.committed(p.started.back());
  EXPECT_TRUE(p.sync.holds(1));
  EXPECT_FALSE(p.sync.holds(2)) << "a change after the copy started";
  p.fail(0);  // the check did not find it there
  EXPECT_FALSE(p.sync.holds(1));
  p.sync.pump(1, kSecond);
  p.succeed(kSecond);
  EXPECT_TRUE(p.sync.holds(1));

  SyncProbe stale;
  stale.sync.needCopy();
  EXPECT_FALSE(stale.sync.holds(0)) << "a copy due without a change";
  stale.sync.pump(0, 0);
  stale.sync.committed(stale.started.back());
  EXPECT_TRUE(stale.sync.holds(0));
}

TEST(StorageSync, AnAnswerForAnOlderCopyChangesNothing) {
  SyncProbe p;
  p.sync.pump(1, 0);
  p.sync.finished(p.started.back() + 7, true, "", 0);
  EXPECT_TRUE(p.sync.running());
  EXPECT_FALSE(p.sync.upToDate(1));
}

}  // namespace
}  // namespace estrellas::testing
