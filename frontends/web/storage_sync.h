#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "frontends/web/storage_notices.h"

namespace estrellas {

// Copies the data directory from memory to IndexedDB whenever the game changed a file there.
// One copy runs at a time; changes made while it runs get a copy of their own afterwards. A copy
// that fails is retried with growing pauses.
//
// Beside it the page keeps a reserve: every change is also written at once, synchronously, to a
// small store of its own (localStorage), which the page reads back at start when it is newer.
// The player is told as soon as a copy to IndexedDB fails: that the progress is kept in the
// reserve only, or, when the reserve did not take the latest change either, that it is not kept
// at all (which is also remembered, if any store still takes it, and told at the next start).
// The warning goes when a copy goes through.
//
// A visit that started without IndexedDB's copy (it answered too late or not at all) copies
// nothing until it is told that IndexedDB can be written (resume); until a copy then goes through,
// the player is told what the start said (kept in the reserve only) or, when the reserve fails too,
// that the progress is not kept.
class StorageSync {
 public:
  struct Hooks {
    std::function<void(std::uint32_t ticket)> startCopy;  // asynchronous; ends with finished()
    std::function<void(const std::string&)> warn;         // tell the player, stays until cleared
    std::function<void()> clearWarning;
    std::function<void()> rememberLost;  // the progress is kept nowhere: say so at the next start
  };

  using Notice = std::optional<TextId>;

  StorageSync(Log& log, Hooks hooks) : log_(log), hooks_(std::move(hooks)) {}

  // Called after every event with the file system's change counter and the time.
  void pump(std::uint32_t changes, Micros now);
  // The page is being hidden or closed: copy now if anything is pending, ignoring the pause;
  // while a copy runs, the next one starts the moment it ends, whatever its outcome.
  void flush(std::uint32_t changes, Micros now);
  // IndexedDB committed the copy started with this ticket (it is checked before it ends).
  void committed(std::uint32_t ticket);
  // A copy started with this ticket ended.
  void finished(std::uint32_t ticket, bool ok, const std::string& error, Micros now);
  // The reserve took the latest change (or refused it).
  void reserveWritten(bool ok);
  // The data directory holds what IndexedDB has not (read back from the reserve at start).
  void needCopy() {
    stale_ = true;
    staleCommitted_ = false;
  }
  // The visit started without IndexedDB's copy: nothing is copied until resume(); told says so
  // to the player (none: nothing to say while the reserve takes every change).
  void startedWithout(Notice told);
  // IndexedDB answered after all and may be written: the next copy gives it the data directory.
  void resume();
  bool copying() const { return !without_; }
  // A notice about the stores that stays (until the player puts it away) whenever no warning
  // about copies is due; a later one replaces it.
  void note(TextId text);

  bool running() const { return running_; }
  // True when the last good copy saw every change counted so far and none is running.
  bool upToDate(std::uint32_t changes) const { return !without_ && !running_ && changes == copied_ && !stale_; }
  // A warning about copies is shown (not a standing notice).
  // True when IndexedDB holds every change counted so far (committed, even if not yet checked).
  bool holds(std::uint32_t changes) const {
    return !without_ && changes == committed_ && (!stale_ || staleCommitted_);
  }
  bool warning() const { return shown_ && shown_ != standing_; }
  int failuresInARow() const { return failures_; }

 private:
  void start(std::uint32_t changes);
  void recordOutcome(bool ok, const std::string& error, Micros now);
  // Shows the warning that fits the state of both stores, or clears it.
  void tell();
  static Micros pauseAfter(int failures);

  Log& log_;
  Hooks hooks_;
  std::uint32_t copied_ = 0;    // change count the last good copy saw
  std::uint32_t copying_ = 0;   // change count the running copy saw
  std::uint32_t committed_ = 0; // change count of the last copy IndexedDB committed
  bool staleCommitted_ = false; // and that copy was one due without a change
  std::uint32_t ticket_ = 0;
  bool running_ = false;
  int failures_ = 0;
  Micros retryAt_ = 0;
  bool stale_ = false;           // a copy is due even without a change
  bool staleCopying_ = false;    // the running copy started while stale_ was set
  bool reserveOk_ = true;        // the reserve holds the latest change
  bool lost_ = false;            // told that the progress is kept nowhere
  Notice shown_;                 // the warning shown, if any
  bool without_ = false;         // started without IndexedDB's copy and not resumed
  bool behind_ = false;          // no copy went through since the start without IndexedDB
  Notice startTold_;
  Notice standing_;
  bool flushAfterCopy_ = false;  // flush() came while a copy ran
  std::uint32_t flushChanges_ = 0;
};

}  // namespace estrellas
