#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace estrellas {

// A map from text keys to values that keeps at most maxEntries values and a total cost of at
// most maxCost, dropping the least recently used first.
template <class V>
class LruCache {
 public:
  LruCache(std::size_t maxEntries, std::size_t maxCost) : maxEntries_(maxEntries), maxCost_(maxCost) {}

  // The value for key (now the most recently used), or null.
  V* find(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  // Stores value under key (replacing any old one) and drops old values beyond the bounds; the
  // value just stored is always kept.
  V& insert(const std::string& key, V value, std::size_t cost) {
    erase(key);
    order_.push_front(Entry{key, std::move(value), cost});
    index_[key] = order_.begin();
    cost_ += cost;
    while (order_.size() > 1 && (order_.size() > maxEntries_ || cost_ > maxCost_)) {
      cost_ -= order_.back().cost;
      index_.erase(order_.back().key);
      order_.pop_back();
    }
    return order_.front().value;
  }

  void erase(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return;
    cost_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
  }

  void clear() {
    index_.clear();
    order_.clear();
    cost_ = 0;
  }

  std::size_t size() const { return order_.size(); }
  std::size_t cost() const { return cost_; }

 private:
  struct Entry {
    std::string key;
    V value;
    std::size_t cost;
  };
  std::size_t maxEntries_;
  std::size_t maxCost_;
  std::size_t cost_ = 0;
  std::list<Entry> order_;
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace estrellas
