#include "PropertyBag.h"

#include <oleauto.h>
#include <olectl.h>

#include <initializer_list>
#include <new>

namespace albrix {

namespace {

HRESULT WriteBytes(IStream* stream, const void* data, ULONG size) {
  ULONG written = 0;
  HRESULT hr = stream->Write(data, size, &written);
  return FAILED(hr) ? hr : written == size ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadBytes(IStream* stream, void* data, ULONG size) {
  ULONG read = 0;
  HRESULT hr = stream->Read(data, size, &read);
  return FAILED(hr) ? hr : read == size ? S_OK : STG_E_READFAULT;
}

HRESULT WriteText(IStream* stream, const wchar_t* text, ULONG length) {
  HRESULT hr = WriteBytes(stream, &length, sizeof length);
  return FAILED(hr) ? hr : WriteBytes(stream, text, length * sizeof(wchar_t));
}

// A stream comes from outside: a length larger than the rest of the stream is refused
// before anything is allocated for it.
HRESULT ReadText(IStream* stream, std::wstring& text) {
  ULONG length = 0;
  HRESULT hr = ReadBytes(stream, &length, sizeof length);
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  LARGE_INTEGER zero{};
  ULARGE_INTEGER position{};
  if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, &position)) &&
      ULONGLONG(length) * sizeof(wchar_t) > stat.cbSize.QuadPart - position.QuadPart)
    return STG_E_READFAULT;
  text.assign(length, L'\0');
  return ReadBytes(stream, text.data(), length * sizeof(wchar_t));
}

bool Storable(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL:
    case VT_ERROR: case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// Objects kept in a stream are pictures (a control's skin or icon) and fonts, as their class
// and their own persistent data; a stream may hold no object at all.
bool PictureOrFont(IUnknown* object) {
  for (const IID* iid : {&IID_IPicture, &IID_IFont}) {
    IUnknown* kind = nullptr;
    if (SUCCEEDED(object->QueryInterface(*iid, reinterpret_cast<void**>(&kind)))) {
      kind->Release();
      return true;
    }
  }
  return false;
}

HRESULT WriteObject(IStream* stream, IUnknown* object) {
  const BYTE present = object ? 1 : 0;
  HRESULT hr = WriteBytes(stream, &present, sizeof present);
  if (FAILED(hr) || !object) return hr;
  IPersistStream* persist = nullptr;
  if (PictureOrFont(object) && SUCCEEDED(object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist))))
    hr = OleSaveToStream(persist, stream);
  else
    hr = DISP_E_BADVARTYPE;
  if (persist) persist->Release();
  return hr;
}

// Only a picture or a font is made from a stream: saved data never names another class to
// create.
HRESULT ReadObject(IStream* stream, VARTYPE vt, VARIANT& value) {
  BYTE present = 0;
  HRESULT hr = ReadBytes(stream, &present, sizeof present);
  if (FAILED(hr) || !present) return hr;
  CLSID clsid{};
  hr = ReadClassStm(stream, &clsid);
  if (FAILED(hr)) return hr;
  if (!IsEqualCLSID(clsid, CLSID_StdPicture) && !IsEqualCLSID(clsid, CLSID_StdFont)) return DISP_E_BADVARTYPE;
  IPersistStream* persist = nullptr;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream, reinterpret_cast<void**>(&persist));
  if (SUCCEEDED(hr)) hr = persist->Load(stream);
  if (SUCCEEDED(hr))
    hr = persist->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                 reinterpret_cast<void**>(&V_UNKNOWN(&value)));
  if (persist) persist->Release();
  return hr;
}

}  // namespace

PropertyBag* PropertyBag::Create() { return new (std::nothrow) PropertyBag(); }

PropertyBag::~PropertyBag() {
  for (auto& entry : values_) VariantClear(&entry.second);
}

const VARIANT* PropertyBag::Find(const std::wstring& name) const {
  for (auto& entry : values_)
    if (entry.first == name) return &entry.second;
  return nullptr;
}

STDMETHODIMP PropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
  if (!name || !value) return E_POINTER;
  const VARIANT* stored = Find(name);
  if (!stored) return E_INVALIDARG;
  VARTYPE wanted = V_VT(value);
  if (wanted == VT_EMPTY) return VariantCopy(value, const_cast<VARIANT*>(stored));
  VariantInit(value);
  return VariantChangeType(value, const_cast<VARIANT*>(stored), 0, wanted);
}

STDMETHODIMP PropertyBag::Write(LPCOLESTR name, VARIANT* value) {
  if (!name || !value) return E_POINTER;
  VARIANT copy;
  VariantInit(&copy);
  HRESULT hr = VariantCopyInd(&copy, value);
  if (FAILED(hr)) return hr;
  for (auto& entry : values_) {
    if (entry.first == name) {
      VariantClear(&entry.second);
      entry.second = copy;
      return S_OK;
    }
  }
  values_.emplace_back(name, copy);
  return S_OK;
}

HRESULT PropertyBag::SaveTo(IStream* stream) const {
  ULONG count = ULONG(values_.size());
  HRESULT hr = WriteBytes(stream, &count, sizeof count);
  for (auto& [name, value] : values_) {
    if (FAILED(hr)) return hr;
    if (!Storable(V_VT(&value))) return DISP_E_BADVARTYPE;
    hr = WriteText(stream, name.c_str(), ULONG(name.size()));
    VARTYPE vt = V_VT(&value);
    if (SUCCEEDED(hr)) hr = WriteBytes(stream, &vt, sizeof vt);
    if (FAILED(hr)) return hr;
    if (vt == VT_BSTR)
      hr = WriteText(stream, V_BSTR(&value), SysStringLen(V_BSTR(&value)));
    else if (vt == VT_DISPATCH || vt == VT_UNKNOWN)
      hr = WriteObject(stream, V_UNKNOWN(&value));
    else
      hr = WriteBytes(stream, &V_CY(&value), sizeof(CY));  // the widest of the value types
  }
  return hr;
}

HRESULT PropertyBag::LoadFrom(IStream* stream) {
  ULONG count = 0;
  HRESULT hr = ReadBytes(stream, &count, sizeof count);
  for (ULONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    std::wstring name;
    VARTYPE vt = VT_EMPTY;
    hr = ReadText(stream, name);
    if (SUCCEEDED(hr)) hr = ReadBytes(stream, &vt, sizeof vt);
    if (FAILED(hr)) return hr;
    if (!Storable(vt)) return DISP_E_BADVARTYPE;
    VARIANT value;
    VariantInit(&value);
    if (vt == VT_BSTR) {
      std::wstring text;
      hr = ReadText(stream, text);
      V_BSTR(&value) = SysAllocStringLen(text.data(), UINT(text.size()));
      if (SUCCEEDED(hr) && !V_BSTR(&value)) hr = E_OUTOFMEMORY;
    } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
      hr = ReadObject(stream, vt, value);
    } else {
      hr = ReadBytes(stream, &V_CY(&value), sizeof(CY));
    }
    V_VT(&value) = vt;
    if (SUCCEEDED(hr)) hr = Write(name.c_str(), &value);
    VariantClear(&value);
  }
  return hr;
}

}  // namespace albrix
