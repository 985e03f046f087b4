#include "frontends/web/storage_sync.h"

#include <algorithm>
#include <utility>

namespace estrellas {

Micros StorageSync::pauseAfter(int failures) {
  // 1 s, 2 s, 4 s, ... at most 30 s between attempts.
  const int doublings = std::min(failures - 1, 5);
  return std::min<Micros>(Micros{1'000'000} << doublings, Micros{30'000'000});
}

void StorageSync::start(std::uint32_t changes) {
  running_ = true;
  copying_ = changes;
  staleCopying_ = stale_;
  ticket_ = static_cast<std::uint32_t>(ticket_ + 1u);
  hooks_.startCopy(ticket_);
}

void StorageSync::pump(std::uint32_t changes, Micros now) {
  if (without_ || running_ || (changes == copied_ && !stale_)) return;
  if (failures_ > 0 && now < retryAt_) return;
  start(changes);
}

void StorageSync::flush(std::uint32_t changes, Micros now) {
  if (without_) return;
  if (running_) {
    flushAfterCopy_ = true;
    flushChanges_ = changes;
    return;
  }
  if (changes == copied_ && !stale_) return;
  retryAt_ = now;
  start(changes);
}

void StorageSync::committed(std::uint32_t ticket) {
  if (!running_ || ticket != ticket_) return;
  committed_ = copying_;
  if (staleCopying_) staleCommitted_ = true;
}

void StorageSync::finished(std::uint32_t ticket, bool ok, const std::string& error, Micros now) {
  if (!running_ || ticket != ticket_) return;
  running_ = false;
  recordOutcome(ok, error, now);
  // A page on its way out may get no more frames: the copy it asked for starts now.
  if (std::exchange(flushAfterCopy_, false)) flush(flushChanges_, now);
}

void StorageSync::recordOutcome(bool ok, const std::string& error, Micros now) {
  if (ok) {
    copied_ = copying_;
    committed_ = copied_;
    if (staleCopying_) stale_ = false;
    behind_ = false;
    if (shown_) log_.info("the saved progress reached the browser's storage again");
    failures_ = 0;
    tell();
    return;
  }
  ++failures_;
  committed_ = copied_;  // what the failed copy wrote was not found there
  staleCommitted_ = false;
  retryAt_ = now + pauseAfter(failures_);
  log_.warning("could not copy the saved progress to the browser's storage (attempt " + std::to_string(failures_) +
               "): " + error);
  tell();
}

void StorageSync::reserveWritten(bool ok) {
  if (!ok && reserveOk_) log_.warning("the reserve copy in the page's storage did not take the latest change");
  reserveOk_ = ok;
  tell();
}

void StorageSync::startedWithout(Notice told) {
  without_ = true;
  behind_ = true;
  startTold_ = told;
  tell();
}

void StorageSync::note(TextId text) {
  standing_ = text;
  tell();
}

void StorageSync::resume() {
  if (!without_) return;
  without_ = false;
  stale_ = true;
  log_.info("IndexedDB answered after all: the saved progress is copied there again");
}

void StorageSync::tell() {
  // The latest change is in IndexedDB's hands (copied or on its way) until a copy fails, except
  // in a visit that started without it, until a copy goes through.
  const bool indexedDbFailing = failures_ > 0;
  const bool indexedDbBehind = indexedDbFailing || behind_;
  Notice wanted = !indexedDbBehind  ? Notice()
                  : !reserveOk_      ? Notice(storage_notices::kNotKept)
                  : indexedDbFailing ? Notice(storage_notices::kReserveOnly)
                                     : startTold_;
  if (!wanted) wanted = standing_;
  const bool lost = indexedDbBehind && !reserveOk_;
  if (lost && !lost_) hooks_.rememberLost();
  lost_ = lost;
  if (wanted == shown_) return;
  shown_ = wanted;
  if (wanted) hooks_.warn(say(*wanted));
  else hooks_.clearWarning();
}

}  // namespace estrellas
