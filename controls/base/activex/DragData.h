#pragma once
// The data of a drag and drop as a control's OLE events hand it to the host (their Data
// argument): GetData(Format), GetFormat(Format), SetData([Value], [Format]), Clear and
// Files, by name through IDispatch. Formats are the clipboard's: 1 text, 15 files. Dropped
// on a control it reads the data object that arrived; dragged from a control it is the data
// object itself (IDataObject) and offers what the host set.
#include <objidl.h>
#include <oaidl.h>

#include <atomic>
#include <string>
#include <vector>

#include "ComRef.h"
#include "NamedDispatch.h"

namespace albrix {

class DragData final : public NamedDispatch, public IDataObject {
 public:
  static constexpr short kText = CF_TEXT;
  static constexpr short kFiles = CF_HDROP;

  // With one reference for the caller. `arrived`: the data object of a drop (nullptr: a
  // new drag's own data).
  static DragData* Create(IDataObject* arrived);
  DragData(const DragData&) = delete;
  DragData& operator=(const DragData&) = delete;

  std::wstring Text() const;
  bool HasFormat(short format) const;
  std::vector<std::wstring> Files() const;
  void SetText(const std::wstring& text);
  void Clear();

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override;
  // IDispatch (names: NamedDispatch)
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT* argError) override;
  // IDataObject
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC* format) override;
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  explicit DragData(IDataObject* arrived);
  ~DragData() = default;
  HRESULT Call(DISPID id, DISPPARAMS& params, VARIANT* result);

  ComRef<IDataObject> arrived_;
  std::wstring text_;
  bool hasText_ = false;
  std::atomic<ULONG> refs_{1};
};

}  // namespace albrix
