/*
 * Supplies the hostile inputs: a fixed table of named value kinds, each filling a VARIANT with a
 * freshly made value, plus a property bag and a read-only memory stream built on that table and on
 * raw bytes. A kind is known by its position in HostileValues, and MakeHostile turns that position
 * into a new value. HostileBag stores one such position and calls MakeHostile on every Read, so
 * each read hands out its own objects. BytesStream serves bytes from memory, and its Stat can be
 * turned off so that a loader cannot ask for the size and must read until a short read.
 */
#pragma once
// What a hostile caller hands a control: values of every type and of extreme size, a
// property bag that answers every key with one of them (or fails), and a stream that
// cannot tell its size.
#include <olectl.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ComObject.h"
#include "ComRef.h"

namespace albrix::test {

// One kind of value; Make fills a VARIANT with a new one (its objects freshly made, so a
// reference a control keeps shows as a GDI object left over).
struct HostileValue {
  const char* name;
  // Expects a variant already set to VT_EMPTY, as MakeHostile leaves it; whatever string, array or
  // object it stores belongs to the caller, who frees it with VariantClear.
  void (*make)(VARIANT& v);
};

namespace hostile {

// A bitmap of 32 bits per pixel and of the given size, wrapped in a picture that owns the bitmap
// handle because fOwn is TRUE.
inline ComRef<IPictureDisp> BitmapPicture(int width, int height) {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_BITMAP;
  desc.bmp.hbitmap = CreateBitmap(width, height, 1, 32, nullptr);
  ComRef<IPictureDisp> picture;
  // On failure no picture owns the bitmap, so it is deleted here, and the returned ComRef is
  // empty.
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.put_void())))
    DeleteObject(desc.bmp.hbitmap);
  return picture;
}

inline ComRef<IPictureDisp> IconPicture() {
  PICTDESC desc{};
  desc.cbSizeofstruct = sizeof desc;
  desc.picType = PICTYPE_ICON;
  // The stock icon is copied, so the picture owns and destroys a handle of its own; on failure
  // that copy is destroyed below instead.
  desc.icon.hicon = CopyIcon(LoadIcon(nullptr, IDI_APPLICATION));
  ComRef<IPictureDisp> picture;
  if (FAILED(OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.put_void()))) DestroyIcon(desc.icon.hicon);
  return picture;
}

inline void Text(VARIANT& v, std::size_t length, wchar_t c) {
  V_VT(&v) = VT_BSTR;
  // SysAllocStringLen with a null source allocates room for `length` characters plus a terminator,
  // and fill_n then writes every one of them; a length of 0 gives a real string of length zero,
  // not a null BSTR.
  V_BSTR(&v) = SysAllocStringLen(nullptr, UINT(length));
  std::fill_n(V_BSTR(&v), length, c);
}

inline void Bytes(VARIANT& v, ULONG count) {
  V_VT(&v) = VT_ARRAY | VT_UI1;
  // A count of 0 still creates an array descriptor, just with no elements; 1 << 16 gives 65536
  // zeroed bytes.
  V_ARRAY(&v) = SafeArrayCreateVector(VT_UI1, 0, count);
}

}  // namespace hostile

inline const std::vector<HostileValue>& HostileValues() {
  using namespace hostile;
  // Built on first use; the order of the entries fixes the index of each kind that MakeHostile,
  // HostileBag and callers use.
  static const std::vector<HostileValue> values = {
      {"empty", [](VARIANT& v) { V_VT(&v) = VT_EMPTY; }},
      {"null", [](VARIANT& v) { V_VT(&v) = VT_NULL; }},
      {"longMin", [](VARIANT& v) { V_VT(&v) = VT_I4, V_I4(&v) = LONG_MIN; }},
      {"longMax", [](VARIANT& v) { V_VT(&v) = VT_I4, V_I4(&v) = LONG_MAX; }},
      {"minusOne", [](VARIANT& v) { V_VT(&v) = VT_I2, V_I2(&v) = -1; }},
      {"byte", [](VARIANT& v) { V_VT(&v) = VT_UI1, V_UI1(&v) = 255; }},
      {"hugeDouble", [](VARIANT& v) { V_VT(&v) = VT_R8, V_R8(&v) = 1e308; }},
      {"notANumber", [](VARIANT& v) { V_VT(&v) = VT_R8, V_R8(&v) = std::nan(""); }},
      {"infinity", [](VARIANT& v) { V_VT(&v) = VT_R4, V_R4(&v) = HUGE_VALF; }},
      {"true", [](VARIANT& v) { V_VT(&v) = VT_BOOL, V_BOOL(&v) = VARIANT_TRUE; }},
      {"date", [](VARIANT& v) { V_VT(&v) = VT_DATE, V_DATE(&v) = -1e10; }},
      {"currency", [](VARIANT& v) { V_VT(&v) = VT_CY, V_CY(&v).int64 = LLONG_MAX; }},
      {"error", [](VARIANT& v) { V_VT(&v) = VT_ERROR, V_ERROR(&v) = DISP_E_PARAMNOTFOUND; }},
      {"emptyText", [](VARIANT& v) { Text(v, 0, L'x'); }},
      {"nullText", [](VARIANT& v) { V_VT(&v) = VT_BSTR, V_BSTR(&v) = nullptr; }},
      {"numberText", [](VARIANT& v) { V_VT(&v) = VT_BSTR, V_BSTR(&v) = SysAllocString(L"99999999999999999999"); }},
      {"megaText", [](VARIANT& v) { Text(v, 1 << 16, L'字'); }},
      {"nullObject", [](VARIANT& v) { V_VT(&v) = VT_DISPATCH, V_DISPATCH(&v) = nullptr; }},
      {"nullUnknown", [](VARIANT& v) { V_VT(&v) = VT_UNKNOWN, V_UNKNOWN(&v) = nullptr; }},
      {"font",
       [](VARIANT& v) {
         // cySize is a CY, scaled by 10000, so the integer 90000 is a 9-point size; the three
         // zeros turn italic, underline and strikethrough off.
         FONTDESC desc{sizeof desc, const_cast<LPOLESTR>(L"宋体"), {{90000, 0}}, FW_BOLD, GB2312_CHARSET, 0, 0, 0};
         V_VT(&v) = VT_DISPATCH;
         // If creation fails the variant stays VT_DISPATCH with a null pointer, so it is still
         // valid to clear.
         if (FAILED(OleCreateFontIndirect(&desc, IID_IDispatch, reinterpret_cast<void**>(&V_DISPATCH(&v)))))
           V_DISPATCH(&v) = nullptr;
       }},
      {"bitmap", [](VARIANT& v) { V_VT(&v) = VT_DISPATCH, V_DISPATCH(&v) = BitmapPicture(16, 16).detach(); }},
      {"tinyBitmap", [](VARIANT& v) { V_VT(&v) = VT_DISPATCH, V_DISPATCH(&v) = BitmapPicture(1, 1).detach(); }},
      {"icon", [](VARIANT& v) { V_VT(&v) = VT_DISPATCH, V_DISPATCH(&v) = IconPicture().detach(); }},
      {"noBytes", [](VARIANT& v) { Bytes(v, 0); }},
      {"megaBytes", [](VARIANT& v) { Bytes(v, 1 << 16); }},
  };
  return values;
}

// A fresh value of kind `index`.
inline void MakeHostile(std::size_t index, VARIANT& v) {
  // VariantInit does not free an old value; it only sets VT_EMPTY, so makers that set just the
  // type, such as "empty", still leave a well-formed variant.
  VariantInit(&v);
  HostileValues()[index].make(v);
}

// Answers every key with one hostile value, whatever type the reader asks for; or fails
// every read with `failure`.
class HostileBag final : public ComObject<IPropertyBag> {
 public:
  static ComRef<HostileBag> Answering(std::size_t value) {
    return ComRef<HostileBag>::Adopt(new HostileBag(value, S_OK));
  }
  static ComRef<HostileBag> Failing(HRESULT failure) { return ComRef<HostileBag>::Adopt(new HostileBag(0, failure)); }

  // The key and the error log are ignored; MakeHostile overwrites the type the reader asked for in
  // value->vt, so a reader wanting a number can get text or an object.
  STDMETHODIMP Read(LPCOLESTR, VARIANT* value, IErrorLog*) override {
    // In failing mode *value is left untouched.
    if (FAILED(failure_)) return failure_;
    MakeHostile(value_, *value);
    return S_OK;
  }
  // Writes are accepted and dropped, so a save into this bag always succeeds and keeps nothing.
  STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return S_OK; }

 private:
  // A failing bag stores 0 as its kind, which Read never reaches because it fails first.
  HostileBag(std::size_t value, HRESULT failure) : ComObject(IID_IPropertyBag), value_(value), failure_(failure) {}
  std::size_t value_;
  HRESULT failure_;
};

// A read-only stream over bytes in memory; without `stat` it cannot tell its size.
class BytesStream final : public ComObject<IStream> {
 public:
  static ComRef<IStream> Over(std::vector<BYTE> bytes, bool stat) {
    return ComRef<IStream>::Adopt(new BytesStream(std::move(bytes), stat));
  }

  STDMETHODIMP Read(void* data, ULONG size, ULONG* read) override {
    // The inner min keeps the subtraction from wrapping when Seek has moved past the end. With 10
    // bytes at position 8, a read of 4 gives n = 2; at position 20 it gives n = 0.
    const ULONG n = ULONG(std::min<std::size_t>(size, bytes_.size() - std::min(bytes_.size(), position_)));
    if (n) std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    if (read) *read = n;
    // A short read, including one at or past the end, returns S_FALSE with *read holding the count
    // actually copied.
    return n == size ? S_OK : S_FALSE;
  }
  STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
  // Any origin other than SET or CUR counts from the end. With 10 bytes, END with a move of -3
  // lands on 7.
  STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                    : origin == STREAM_SEEK_CUR ? LONGLONG(position_)
                                                : LONGLONG(bytes_.size());
    // Only a position before the start is refused; one past the end is kept, and later reads then
    // return zero bytes.
    if (base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
    position_ = std::size_t(base + move.QuadPart);
    if (position) position->QuadPart = position_;
    return S_OK;
  }
  // The stream is read-only, so Write and SetSize are refused alike.
  STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
  STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  STDMETHODIMP Commit(DWORD) override { return S_OK; }
  STDMETHODIMP Revert() override { return E_NOTIMPL; }
  STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
    // Without stat_ the size cannot be learned in advance.
    if (!stat_) return E_NOTIMPL;
    *stat = STATSTG{};
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = bytes_.size();
    return S_OK;
  }
  STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

 private:
  BytesStream(std::vector<BYTE> bytes, bool stat) : ComObject(IID_IStream), bytes_(std::move(bytes)), stat_(stat) {}
  std::vector<BYTE> bytes_;
  // May exceed bytes_.size() after a Seek past the end.
  std::size_t position_ = 0;
  bool stat_;
};

}  // namespace albrix::test
