#pragma once
// What the document and body objects ask of the view that shows them.
#include <string>

namespace albrix {

class WebPane {
 public:
  virtual std::wstring BodyHtml() const = 0;
  virtual void SetBodyHtml(const std::wstring& html) = 0;
  virtual long ClientHeight() const = 0;
  virtual long ScrollHeight() const = 0;
  virtual long ScrollTop() const = 0;
  virtual void SetScrollTop(long top) = 0;

 protected:
  ~WebPane() = default;
};

}  // namespace albrix
