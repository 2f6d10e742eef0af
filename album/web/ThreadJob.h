#pragma once
// Work done away from the window's thread: a function runs on a thread of its own, keeps what
// it made and posts `message` (wParam `note`, lParam `id`) to the window, which takes the
// result on its thread. An owner that no longer wants it abandons it (destroys the job): the
// function sees `abandoned` set and may stop early, what it made is freed on its own thread
// and nothing is posted.
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace albrix {

template <class Result>
class ThreadJob {
 public:
  using Work = std::function<std::unique_ptr<Result>(const std::atomic<bool>& abandoned)>;

  ThreadJob(Work work, HWND window, UINT message, WPARAM note, LPARAM id) : shared_(std::make_shared<Shared>()) {
    shared_->work = std::move(work);
    shared_->window = window;
    shared_->message = message;
    shared_->note = note;
    shared_->id = id;
    try {
      std::thread([shared = shared_] { shared->Run(); }).detach();
    } catch (const std::system_error&) {
      shared_->Run();  // no thread to be had: the work is done here
    }
  }
  ThreadJob(const ThreadJob&) = delete;
  ThreadJob& operator=(const ThreadJob&) = delete;
  ~ThreadJob() { shared_->abandoned = true; }

  // What the work made, once the note came; null when it could not make it.
  std::unique_ptr<Result> Take() {
    std::lock_guard<std::mutex> guard(shared_->lock);
    return std::move(shared_->result);
  }

 private:
  struct Shared {
    Work work;
    HWND window = nullptr;
    UINT message = 0;
    WPARAM note = 0;
    LPARAM id = 0;
    std::atomic<bool> abandoned{false};
    std::mutex lock;
    std::unique_ptr<Result> result;  // under the lock

    void Run() {
      std::unique_ptr<Result> made;
      try {
        made = std::exchange(work, Work())(abandoned);
      } catch (...) {
        // Nothing thrown ends the program: the owner hears that nothing came.
      }
      if (abandoned) return;  // what was made goes here, off the window's thread
      {
        std::lock_guard<std::mutex> guard(lock);
        result = std::move(made);
      }
      PostMessageW(window, message, note, id);
    }
  };
  std::shared_ptr<Shared> shared_;
};

}  // namespace albrix
