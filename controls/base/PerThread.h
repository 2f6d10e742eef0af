#pragma once
// Module data of one thread that needs a container (a list, a map). A thread_local with a
// destructor hangs the thread's end when its library was unloaded first, so the thread_local
// is only a pointer: the container is made on first use and freed when it is empty again.
#include <type_traits>

namespace albrix {

template <class Container>
class PerThread {
 public:
  // The container, made when there is none.
  Container& Get() {
    if (!data_) data_ = new Container();
    return *data_;
  }
  // The container, or null while there is none.
  Container* Find() const { return data_; }
  // Frees the container once it holds nothing.
  void Trim() {
    if (data_ && data_->empty()) {
      delete data_;
      data_ = nullptr;
    }
  }

 private:
  Container* data_ = nullptr;
};

}  // namespace albrix
