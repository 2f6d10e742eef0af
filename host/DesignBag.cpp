/*
 * Converts design values, which are stored as text, into the typed VARIANTs a control asks for
 * while it loads from its property bag, and serves those reads through DesignBag. Read takes the
 * requested type from the VARIANT it is given and looks up the part's saved values by exact name.
 * When no value has that name, it builds a font from the name's block of dotted attributes.
 */
#include "DesignBag.h"

#include <olectl.h>

#include <optional>

#include "ComGuard.h"
#include "FontSpec.h"
#include "Picture.h"

namespace albrix {

HRESULT DesignValueAs(const std::wstring& text, VARTYPE type, VARIANT* value) {
  VariantInit(value);
  switch (type) {
    case VT_EMPTY:
    case VT_BSTR:
      V_VT(value) = VT_BSTR;
      V_BSTR(value) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      return S_OK;
    case VT_BOOL: {
      // Wrapping the text in a one-entry list lets BoolOf's spellings apply: True, true, -1 and 1
      // are true, and anything else is false.
      DesignValues one{{L"v", text}};
      V_VT(value) = VT_BOOL;
      V_BOOL(value) = BoolOf(one, L"v", false) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IPictureDisp* picture = PictureFromResource(text);
      if (!picture) return E_INVALIDARG;
      V_VT(value) = type;
      V_DISPATCH(value) = picture;
      return S_OK;
    }
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE: {
      VARIANT source;
      V_VT(&source) = VT_BSTR;
      V_BSTR(&source) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      // Parsing in the invariant locale means 1.5 reads with a dot whatever the user's settings.
      HRESULT hr = VariantChangeTypeEx(value, &source, LOCALE_INVARIANT, 0, type);
      VariantClear(&source);
      return hr;
    }
    default: {
      constexpr long kNotANumber = 0x7FFFFFFF;
      // The text may be decimal or &H hexadecimal, so &HFF reads 255; a number outside the
      // requested type's range fails in VariantChangeType.
      long number = ParseLong(text, kNotANumber);
      if (number == kNotANumber) return E_INVALIDARG;
      VARIANT source;
      V_VT(&source) = VT_I4;
      V_I4(&source) = number;
      return VariantChangeType(value, &source, 0, type);
    }
  }
}

STDMETHODIMP DesignBag::QueryInterface(REFIID iid, void** object) {
  if (iid == IID_IUnknown || iid == IID_IPropertyBag) {
    *object = static_cast<IPropertyBag*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) DesignBag::Release() {
  ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

namespace {

// A font saved as a block of "Name.Attribute" values ("CaptionFont.Bold = True"): its
// attributes under the names the design gives a form's font ("FontBold"); none when the
// design holds no attribute of it.
std::optional<DesignValues> FontBlock(const DesignValues& saved, const std::wstring& name) {
  const std::wstring prefix = name + L".";
  DesignValues attributes;
  for (const auto& [key, text] : saved)
    if (key.compare(0, prefix.size(), prefix) == 0) attributes.emplace_back(L"Font" + key.substr(prefix.size()), text);
  if (attributes.empty()) return std::nullopt;
  return attributes;
}

}  // namespace

STDMETHODIMP DesignBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
  return Guarded([&]() -> HRESULT {
    if (!name || !value) return E_POINTER;
    // The wanted type is taken before VariantClear resets the VARIANT; the first saved value with
    // exactly this name wins.
    const VARTYPE wanted = V_VT(value);
    for (const auto& [key, text] : saved_) {
      if (key != name) continue;
      VariantClear(value);
      return DesignValueAs(text, wanted, value);
    }
    const std::optional<DesignValues> font = FontBlock(saved_, name);
    // Only a read for an object, or for any type, can be answered with a font; a name with neither
    // a value nor attributes gives E_INVALIDARG.
    if (!font || (wanted != VT_EMPTY && wanted != VT_DISPATCH && wanted != VT_UNKNOWN)) return E_INVALIDARG;
    VariantClear(value);
    V_VT(value) = VT_DISPATCH;
    // Attributes that the block lacks come from a default FontSpec.
    V_DISPATCH(value) = FontSpec::FromDesign(*font, FontSpec{}).CreateFontDisp();
    return V_DISPATCH(value) ? S_OK : E_OUTOFMEMORY;
  });
}

}  // namespace albrix
