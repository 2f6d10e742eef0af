#pragma once
// What one view and all its documents may hold at once, whichever document holds it: bytes
// of answers and of the pages shown, decoded pixels of pictures, frame documents; and how
// many transfers of frames and pictures run at once (the rest wait their turn in order).
// Transfer threads take and give back as well as the window's thread.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace albrix {

class WebBudget : public std::enable_shared_from_this<WebBudget> {
 public:
  enum Kind { kBytes, kPixels, kFrames, kKinds };
  static constexpr long long kMost[kKinds] = {
      64LL << 20,  // bytes: a page at the transfer's limit (32 MB) shown while the next one comes
      24LL << 20,  // pixels (96 MB of them)
      32,          // frame documents, frames' frames included
  };
  // Transfers of frames and pictures running at once.
  static constexpr int kParallel = 6;

  // An amount held of one kind, given back when the share goes.
  class Share {
   public:
    Share() = default;
    Share(Share&& other) noexcept { *this = std::move(other); }
    Share& operator=(Share&& other) noexcept;
    ~Share() { Release(); }
    // Takes `more` as well; false, taking nothing, when there is no room for it.
    bool Grow(long long more);
    // Grows the share to `amount` where it is less; a share of no budget covers anything.
    bool Cover(long long amount) { return !budget_ || amount <= amount_ || Grow(amount - amount_); }
    long long Amount() const { return amount_; }
    void Release();

   private:
    friend class WebBudget;
    Share(std::shared_ptr<WebBudget> budget, Kind kind) : budget_(std::move(budget)), kind_(kind) {}
    std::shared_ptr<WebBudget> budget_;
    Kind kind_ = kBytes;
    long long amount_ = 0;
  };

  // A share of nothing yet, to grow.
  Share Empty(Kind kind) { return Share(shared_from_this(), kind); }
  // A share of `amount`, or false when there is no room for it.
  bool Take(Kind kind, long long amount, Share& into);
  long long Held(Kind kind) const;

  // Runs `start` now when fewer than kParallel queued transfers run, else once one ends.
  // `start` answers whether it started one, which then calls Leave when its thread ends.
  void Queue(std::function<bool()> start);
  void Leave();

 private:
  bool Add(Kind kind, long long amount);
  void Remove(Kind kind, long long amount);

  mutable std::mutex lock_;
  long long held_[kKinds] = {};
  int running_ = 0;
  std::deque<std::function<bool()>> waiting_;
};

}  // namespace albrix
