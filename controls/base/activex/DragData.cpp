/*
 * Provides a drag-and-drop data object that scripts can use by name. The same object answers
 * IDispatch, with GetData, GetFormat, SetData, Clear and Files, and IDataObject for the system.
 * Made around data that arrived from a drop, it reads text and file lists from that data and
 * refuses writes. Made around null, it holds one text value of its own that SetData sets and the
 * IDataObject side offers as CF_UNICODETEXT or CF_TEXT. Invoke sends late-bound calls to Call,
 * which reads arguments in the caller's order and answers in VARIANTs.
 */
#include "DragData.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>

#include "ComGuard.h"

namespace albrix {

namespace {

enum Member : DISPID { kGetData = 1, kGetFormat, kSetData, kClear, kFiles };

constexpr NamedMember kMembers[] = {
    {L"GetData", kGetData}, {L"GetFormat", kGetFormat}, {L"SetData", kSetData}, {L"Clear", kClear}, {L"Files", kFiles}};

// Content aspect, any index, global memory only; the same request is used for CF_HDROP.
FORMATETC TextFormat(CLIPFORMAT format) { return {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// The text of a global memory block of CF_UNICODETEXT or CF_TEXT.
std::wstring TextOf(HGLOBAL memory, bool unicode) {
  std::wstring text;
  // GlobalSize bounds the search for the terminator, so a text without one ends at the block's
  // end.
  const SIZE_T size = GlobalSize(memory);
  const void* bytes = GlobalLock(memory);
  if (!bytes) return text;
  if (unicode) {
    const auto* chars = static_cast<const wchar_t*>(bytes);
    // size counts bytes, so dividing by sizeof(wchar_t) gives characters: 12 bytes allow at most
    // 6.
    text.assign(chars, wcsnlen(chars, size / sizeof(wchar_t)));
  } else {
    const auto* chars = static_cast<const char*>(bytes);
    const int length = int(strnlen(chars, size));
    // The first call measures the wide length and the second fills it in; a length of zero gives
    // an empty text.
    const int wide = MultiByteToWideChar(CP_ACP, 0, chars, length, nullptr, 0);
    text.resize(wide);
    if (wide > 0) MultiByteToWideChar(CP_ACP, 0, chars, length, text.data(), wide);
  }
  GlobalUnlock(memory);
  return text;
}

HGLOBAL GlobalText(const std::wstring& text, bool unicode) {
  const int ansiLength = unicode ? 0 : WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
  // Room for the text plus a terminator: for Unicode, (n+1) wide characters, so "ab" takes 6
  // bytes; for ANSI, the converted byte count plus one. GMEM_ZEROINIT supplies the terminator, as
  // neither copy writes one.
  const SIZE_T size = unicode ? (text.size() + 1) * sizeof(wchar_t) : SIZE_T(ansiLength) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!memory) return nullptr;
  void* bytes = GlobalLock(memory);
  if (unicode)
    wmemcpy(static_cast<wchar_t*>(bytes), text.c_str(), text.size());
  else
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), static_cast<char*>(bytes), ansiLength, nullptr, nullptr);
  GlobalUnlock(memory);
  return memory;
}

BSTR Bstr(const std::wstring& text) { return SysAllocStringLen(text.data(), UINT(text.size())); }

// An optional format argument; the text format when left out.
short FormatArgument(const VARIANT* argument) {
  // A missing argument, VT_ERROR (an omitted optional) or an empty value all mean the text format.
  // A value that does not convert to a short yields 0.
  if (!argument || V_VT(argument) == VT_ERROR || V_VT(argument) == VT_EMPTY) return DragData::kText;
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, const_cast<VARIANT*>(argument), 0, VT_I2))) return 0;
  return V_I2(&number);
}

}  // namespace

DragData* DragData::Create(IDataObject* arrived) { return new DragData(arrived); }

std::wstring DragData::Text() const {
  // Without arrived data, the object's own text is answered only after SetData or SetText has
  // given one.
  if (!arrived_) return hasText_ ? text_ : std::wstring();
  // Unicode is tried first, and ANSI only when the source cannot give Unicode. A medium other than
  // global memory gives an empty text instead of trying the next format.
  for (bool unicode : {true, false}) {
    FORMATETC format = TextFormat(unicode ? CF_UNICODETEXT : CF_TEXT);
    STGMEDIUM medium{};
    if (FAILED(arrived_->GetData(&format, &medium))) continue;
    std::wstring text = medium.tymed == TYMED_HGLOBAL ? TextOf(medium.hGlobal, unicode) : std::wstring();
    ReleaseStgMedium(&medium);
    return text;
  }
  return {};
}

bool DragData::HasFormat(short format) const {
  if (!arrived_) return format == kText && hasText_;
  // For the text format, a CF_UNICODETEXT offer is enough. Otherwise, or failing that, the number
  // itself is asked for as a clipboard format in global memory.
  if (format == kText) {
    FORMATETC unicode = TextFormat(CF_UNICODETEXT);
    if (arrived_->QueryGetData(&unicode) == S_OK) return true;
  }
  FORMATETC asked = TextFormat(CLIPFORMAT(format));
  return arrived_->QueryGetData(&asked) == S_OK;
}

std::vector<std::wstring> DragData::Files() const {
  std::vector<std::wstring> files;
  FORMATETC format = TextFormat(CF_HDROP);
  STGMEDIUM medium{};
  if (!arrived_ || FAILED(arrived_->GetData(&format, &medium))) return files;
  if (medium.tymed == TYMED_HGLOBAL) {
    auto drop = static_cast<HDROP>(medium.hGlobal);
    // 0xFFFFFFFF makes DragQueryFileW answer the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      // The first call gives the name's length without its terminator. The buffer size passed adds
      // one for the terminator that std::wstring keeps after its data.
      std::wstring file(DragQueryFileW(drop, i, nullptr, 0), L'\0');
      DragQueryFileW(drop, i, file.data(), UINT(file.size() + 1));
      files.push_back(file);
    }
  }
  ReleaseStgMedium(&medium);
  return files;
}

void DragData::SetText(const std::wstring& text) {
  text_ = text;
  hasText_ = true;
}

void DragData::Clear() {
  text_.clear();
  hasText_ = false;
}

DragData::DragData(IDataObject* arrived) : NamedDispatch(kMembers), arrived_(arrived) {}

STDMETHODIMP DragData::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // IUnknown answers with the IDispatch pointer, so identity comparisons always see the same
  // pointer.
  if (iid == IID_IUnknown || iid == IID_IDispatch)
    *object = static_cast<IDispatch*>(this);
  else if (iid == IID_IDataObject)
    *object = static_cast<IDataObject*>(this);
  else
    *object = nullptr;
  if (!*object) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

// Both interfaces share refs_; the last Release through either one deletes the object.
STDMETHODIMP_(ULONG) DragData::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP DragData::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                              UINT*) {
  return Guarded([&]() -> HRESULT {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    // Only method calls and property gets are served; puts are answered as unknown members.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    // A null params is treated as a call with no arguments, and the result starts out empty.
    DISPPARAMS none{};
    if (result) VariantInit(result);
    return Call(id, params ? *params : none, result);
  });
}

HRESULT DragData::Call(DISPID id, DISPPARAMS& params, VARIANT* result) {
  // Arguments arrive last first.
  auto argument = [&params](UINT index) -> const VARIANT* {
    // Index 0 is the first argument as the caller wrote it: with 2 arguments it is rgvarg[1].
    return index < params.cArgs ? &params.rgvarg[params.cArgs - 1 - index] : nullptr;
  };
  switch (id) {
    case kGetData: {
      // Only the text format can be returned as a string; any other format number is refused with
      // DV_E_FORMATETC.
      if (FormatArgument(argument(0)) != kText) return DV_E_FORMATETC;
      if (!HasFormat(kText)) return DV_E_FORMATETC;
      if (result) V_VT(result) = VT_BSTR, V_BSTR(result) = Bstr(Text());
      return S_OK;
    }
    case kGetFormat:
      if (result) V_VT(result) = VT_BOOL, V_BOOL(result) = HasFormat(FormatArgument(argument(0))) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case kSetData: {
      if (arrived_) return E_ACCESSDENIED;  // what arrived is read only
      const VARIANT* value = argument(0);
      // The value is argument 0 and its format is argument 1; a format other than text is refused
      // before the value is read.
      if (FormatArgument(argument(1)) != kText) return DV_E_FORMATETC;
      VARIANT text;
      VariantInit(&text);
      // An omitted or empty value stores an empty text, which still counts as text present.
      if (value && V_VT(value) != VT_ERROR && V_VT(value) != VT_EMPTY) {
        if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(value), 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
        // The length comes from SysStringLen, so embedded nulls are kept.
        SetText(std::wstring(V_BSTR(&text), SysStringLen(V_BSTR(&text))));
        VariantClear(&text);
      } else {
        SetText(L"");
      }
      return S_OK;
    }
    case kClear:
      if (arrived_) return E_ACCESSDENIED;
      Clear();
      return S_OK;
    case kFiles: {
      // Without a result there is nothing to hand out, so the file list is not read.
      if (!result) return S_OK;
      const std::vector<std::wstring> files = Files();
      // A zero-based vector with one BSTR per file; a drop without files gives an empty array, not
      // an error.
      SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, ULONG(files.size()));
      if (!array) return E_OUTOFMEMORY;
      for (LONG i = 0; i < LONG(files.size()); ++i) {
        BSTR file = Bstr(files[i]);
        // SafeArrayPutElement copies the BSTR, so the local one is freed right after.
        SafeArrayPutElement(array, &i, file);
        SysFreeString(file);
      }
      V_VT(result) = VT_ARRAY | VT_BSTR, V_ARRAY(result) = array;
      return S_OK;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

STDMETHODIMP DragData::GetData(FORMATETC* format, STGMEDIUM* medium) {
  return Guarded([&]() -> HRESULT {
    if (!format || !medium) return E_POINTER;
    // Only formats that QueryGetData accepts get this far. The block is built fresh from text_
    // each time and belongs to the caller, since pUnkForRelease is null.
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    const bool unicode = format->cfFormat == CF_UNICODETEXT;
    medium->tymed = TYMED_HGLOBAL;
    medium->pUnkForRelease = nullptr;
    medium->hGlobal = GlobalText(text_, unicode);
    return medium->hGlobal ? S_OK : E_OUTOFMEMORY;
  });
}

STDMETHODIMP DragData::QueryGetData(FORMATETC* format) {
  if (!format) return E_POINTER;
  if (arrived_) return arrived_->QueryGetData(format);
  const bool text = format->cfFormat == CF_TEXT || format->cfFormat == CF_UNICODETEXT;
  // The object's own text is offered in either text format and only in global memory. tymed is a
  // bit mask, so a request that also accepts other media still matches.
  return text && hasText_ && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP DragData::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  // out's ptd is cleared even though no canonical format is given.
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP DragData::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  return Guarded([&]() -> HRESULT {
    if (!formats) return E_POINTER;
    *formats = nullptr;
    if (arrived_) return arrived_->EnumFormatEtc(direction, formats);
    // Only formats for getting are listed. With no text, the count is 0, so the caller gets an
    // empty enumerator rather than none.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC offered[] = {TextFormat(CF_UNICODETEXT), TextFormat(CF_TEXT)};
    return SHCreateStdEnumFmtEtc(hasText_ ? 2 : 0, offered, formats);
  });
}

}  // namespace albrix
