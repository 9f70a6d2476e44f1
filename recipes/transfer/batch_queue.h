// Items handed from the thread that makes them to the thread that takes
// them, a batch at a time, so that the making of the next ones goes on
// while the ones before are taken. At most two full batches wait, so that
// what is held stays bounded however many items there are; the batches go
// back and forth between the threads, and with them their items' storage.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace recipes {

template <class Item>
class BatchQueue {
 public:
  // The making thread's side. Hands `batch` on and gives it a taken batch
  // back, whose items are to be made again (it is empty at first); false
  // when the taker has stopped.
  bool put(std::vector<Item>& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || full_.size() < kWaiting; });
    if (stopped_) return false;
    full_.push_back(std::move(batch));
    batch.clear();
    if (!taken_.empty()) {
      batch = std::move(taken_.back());
      taken_.pop_back();
    }
    changed_.notify_all();
    return true;
  }

  // No more batches come.
  void finish() {
    const std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }

  // The taking thread's side. Gives `batch` back, taken, and gets the next
  // one; false when every batch is taken and no more come.
  bool take(std::vector<Item>& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!batch.empty()) taken_.push_back(std::move(batch));
    batch.clear();
    changed_.wait(lock, [this] { return !full_.empty() || finished_; });
    if (full_.empty()) return false;
    batch = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return true;
  }

  // No more are wanted: put() returns false from now on.
  void stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  static constexpr std::size_t kWaiting = 2;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<Item>> full_;    // oldest first
  std::vector<std::vector<Item>> taken_;  // for the making thread to fill again
  bool finished_ = false;
  bool stopped_ = false;
};

}  // namespace recipes
