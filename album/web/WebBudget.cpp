/*
 * Shares take from the budget's per-kind totals and give back to them under one lock, so any
 * thread may hold a share. Queue and Leave count running transfers and keep the rest in first-in,
 * first-out order.
 */
#include "WebBudget.h"

#include <utility>

namespace albrix {

WebBudget::Share& WebBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    // The amount held before the move goes back first; otherwise it would stay counted.
    Release();
    budget_ = std::move(other.budget_);
    kind_ = other.kind_;
    amount_ = std::exchange(other.amount_, 0);
  }
  return *this;
}

bool WebBudget::Share::Grow(long long more) {
  if (!budget_ || more < 0 || !budget_->Add(kind_, more)) return false;
  amount_ += more;
  return true;
}

void WebBudget::Share::Release() {
  if (budget_ && amount_ > 0) budget_->Remove(kind_, amount_);
  amount_ = 0;
}

bool WebBudget::Take(Kind kind, long long amount, Share& into) {
  // The share is built aside, so `into` keeps what it had when the budget has no room.
  Share share(shared_from_this(), kind);
  if (!share.Grow(amount)) return false;
  into = std::move(share);
  return true;
}

long long WebBudget::Held(Kind kind) const {
  std::lock_guard<std::mutex> guard(lock_);
  return held_[kind];
}

bool WebBudget::Add(Kind kind, long long amount) {
  std::lock_guard<std::mutex> guard(lock_);
  // Comparing against a difference keeps the sum from overflowing: with 60 MB of bytes held,
  // adding 8 MB fails because 8 > 64 - 60.
  if (amount > kMost[kind] - held_[kind]) return false;
  held_[kind] += amount;
  return true;
}

void WebBudget::Remove(Kind kind, long long amount) {
  std::lock_guard<std::mutex> guard(lock_);
  held_[kind] -= amount;
}

void WebBudget::Queue(std::function<bool()> start) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (running_ >= kParallel) {
      waiting_.push_back(std::move(start));
      return;
    }
    ++running_;
  }
  // A start that began no transfer gives up its place at once.
  if (!start()) Leave();
}

// The place passes to the first waiting transfer that still wants it.
void WebBudget::Leave() {
  for (;;) {
    std::function<bool()> next;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (waiting_.empty()) {
        --running_;
        return;
      }
      next = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // The place passes on without changing running_. Each waiting start runs outside the lock, so
    // it may call Queue or Leave itself.
    if (next()) return;
  }
}

}  // namespace albrix
