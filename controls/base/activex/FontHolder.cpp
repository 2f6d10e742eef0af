/*
 * Keeps a control's font object and subscribes a sink to the font's IPropertyNotifySink connection
 * point, so a change notification from the font calls the holder's changed callback. Set first
 * drops the old subscription through Unwatch, and the destructor unwatches too. The sink is
 * reference counted and is detached from the holder before its release, so a notification arriving
 * afterwards finds no holder. The static helpers read and write a font in a property bag and
 * compare two fonts attribute by attribute.
 */
#include "FontHolder.h"

#include <new>
#include <string>

#include "ComObject.h"

namespace albrix {

// The font's property-change sink: tells the holder while it is attached.
class FontHolder::Sink final : public ComObject<IPropertyNotifySink> {
 public:
  explicit Sink(FontHolder* holder) : ComObject(IID_IPropertyNotifySink), holder_(holder) {}
  // Cleared by Unwatch before the holder releases the sink; a font still holding the sink then
  // reaches no holder.
  void Detach() { holder_ = nullptr; }

  STDMETHODIMP OnChanged(DISPID) override {
    if (holder_ && holder_->changed_) holder_->changed_();
    return S_OK;
  }
  STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

 private:
  FontHolder* holder_;
};

FontHolder::FontHolder(std::function<void()> changed) : changed_(std::move(changed)) {}

FontHolder::~FontHolder() { Unwatch(); }

void FontHolder::Unwatch() {
  // Unadvise runs before the sink is detached and released, so the font stops calling it; the
  // cookie from Advise names the subscription.
  if (point_) point_->Unadvise(cookie_);
  point_.reset();
  cookie_ = 0;
  if (sink_) {
    sink_->Detach();
    sink_->Release();
    sink_ = nullptr;
  }
}

void FontHolder::Set(IFont* font) {
  // The same object again keeps the current subscription instead of resubscribing.
  if (font == font_.get()) return;
  Unwatch();
  font_ = font;
  if (!font) return;
  auto points = font_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  // The sink is made even when the font has no connection points; nothing advises it then, and
  // Unwatch later releases it.
  sink_ = new (std::nothrow) Sink(this);
  // When Advise fails the point is dropped, so Unwatch does not Unadvise a cookie that was never
  // given.
  if (points && sink_ && SUCCEEDED(points->FindConnectionPoint(IID_IPropertyNotifySink, point_.put())) &&
      FAILED(point_->Advise(sink_, &cookie_)))
    point_.reset();
}

void FontHolder::SetCopyOf(IFont* font) {
  ComRef<IFont> copy;
  // A null font leaves copy empty, and the holder ends with no font.
  if (font) font->Clone(copy.put());
  Set(copy.get());
}

HRESULT FontHolder::Give(IFontDisp** out) const {
  if (!out) return E_POINTER;
  *out = nullptr;
  // With no font the call succeeds and *out stays null, an empty object reference.
  return font_ ? font_->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(out)) : S_OK;
}

HRESULT FontHolder::Put(IFontDisp* font) {
  ComRef<IFont> kept;
  // An object without IFont is refused; a null one clears the font.
  if (font && FAILED(font->QueryInterface(IID_IFont, kept.put_void()))) return E_INVALIDARG;
  Set(kept.get());
  return S_OK;
}

ComRef<IFont> FontHolder::Read(IPropertyBag* bag, const wchar_t* name) {
  ComRef<IFont> font;
  VARIANT v;
  VariantInit(&v);
  // Either object variant type is accepted; a missing value, another type or a null object leaves
  // the result empty.
  if (SUCCEEDED(bag->Read(name, &v, nullptr)) && (V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && V_UNKNOWN(&v))
    V_UNKNOWN(&v)->QueryInterface(IID_IFont, font.put_void());
  VariantClear(&v);
  return font;
}

void FontHolder::Write(IPropertyBag* bag, const wchar_t* name, IFont* font) {
  // A copy: the saved value must not follow later changes of the control's font.
  ComRef<IFont> copy;
  if (font) font->Clone(copy.put());
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = nullptr;  // no font: nothing, not what was in memory
  if (copy) copy->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)));
  bag->Write(name, &v);
  VariantClear(&v);
}

namespace {

struct Look {
  std::wstring name;
  CY size{};
  short weight = 0;
  short charset = 0;
  BOOL italic = FALSE, underline = FALSE, strikethrough = FALSE;

  bool Read(IFont* font) {
    BSTR face = nullptr;
    if (FAILED(font->get_Name(&face))) return false;
    // A null BSTR reads as an empty face name, since SysStringLen gives 0 for it.
    name.assign(face ? face : L"", SysStringLen(face));
    SysFreeString(face);
    return SUCCEEDED(font->get_Size(&size)) && SUCCEEDED(font->get_Weight(&weight)) &&
           SUCCEEDED(font->get_Charset(&charset)) && SUCCEEDED(font->get_Italic(&italic)) &&
           SUCCEEDED(font->get_Underline(&underline)) && SUCCEEDED(font->get_Strikethrough(&strikethrough));
  }
  bool operator==(const Look& o) const {
    // Face names compare without case; the BOOL flags compare through ! so any nonzero value
    // counts as true, e.g. 1 and -1 match.
    return _wcsicmp(name.c_str(), o.name.c_str()) == 0 && size.int64 == o.size.int64 && weight == o.weight &&
           charset == o.charset && !italic == !o.italic && !underline == !o.underline &&
           !strikethrough == !o.strikethrough;
  }
};

}  // namespace

bool FontHolder::SameLook(IFont* a, IFont* b) {
  // Two nulls look the same and one null does not; a font whose attributes cannot all be read
  // never matches.
  if (!a || !b) return a == b;
  Look first, second;
  return first.Read(a) && second.Read(b) && first == second;
}

}  // namespace albrix
