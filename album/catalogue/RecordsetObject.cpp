/*
 * Serves a shared record set to late-bound automation callers. NamedDispatch supplies IUnknown and
 * IDispatch over a static name table. Names resolve case-insensitively to ids, and Invoke passes
 * each call to the subclass's Call, turning a DataError into DISP_E_EXCEPTION. RecordsetObject
 * creates FieldsObject and FieldObject instances that each hold their own RecordsetPtr, so they
 * keep the record set alive after the record set object is released. RecordsetOf goes back from an
 * object to its record set through IRecordsetSource.
 */
#include "RecordsetObject.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "DataError.h"

namespace albrix {

namespace {

struct Member {
  const wchar_t* name;
  DISPID id;
};

// IDispatch over a fixed table of member names; the members' work is the subclass's.
class NamedDispatch : public IDispatch {
 public:
  // The table is pointed to, not copied; each subclass passes its own static constexpr array,
  // which outlives every object.
  NamedDispatch(const Member* members, size_t count) : members_(members), count_(count) {}
  NamedDispatch(const NamedDispatch&) = delete;
  NamedDispatch& operator=(const NamedDispatch&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Other lets a subclass add an interface; whichever pointer is returned, the AddRef below
    // counts it on the one shared reference count.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch))
      *object = static_cast<IDispatch*>(this);
    else
      *object = Other(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // refs_ starts at 1, the creator's reference, so CreateRecordsetObject and GiveObject hand
  // objects out without an AddRef; the last Release deletes through the virtual destructor.
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = --refs_;
    if (n == 0) delete this;
    return n;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      // Only names[0] is a member name; later entries would be named arguments, which Invoke
      // refuses, so they keep DISPID_UNKNOWN and the result is DISP_E_UNKNOWNNAME while ids[0] is
      // still filled.
      if (i > 0 || !names[i]) {  // no named arguments
        hr = DISP_E_UNKNOWNNAME;
        continue;
      }
      for (size_t m = 0; m < count_; ++m)
        if (_wcsicmp(names[i], members_[m].name) == 0) ids[i] = members_[m].id;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override {
    if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (!params) return E_POINTER;
    if (params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
    if (argError) *argError = 0;
    // Without a caller's result variant, the value goes into this local one and is cleared at the
    // end, so a string or object a member returns is freed.
    VARIANT ignored;
    VariantInit(&ignored);
    VARIANT* out = result ? result : &ignored;
    VariantInit(out);
    HRESULT hr;
    try {
      hr = Call(id, flags, *params, out);
    } catch (const DataError& e) {
      // A DataError, such as a move past the end or an unknown field, clears any partial result
      // and reaches the caller as DISP_E_EXCEPTION with its description in EXCEPINFO.
      VariantClear(out);
      if (exception) {
        *exception = EXCEPINFO{};
        exception->scode = E_FAIL;
        exception->bstrSource = SysAllocString(L"Albrix");
        exception->bstrDescription = SysAllocString(e.Description().c_str());
      }
      hr = DISP_E_EXCEPTION;
    } catch (...) {
      VariantClear(out);
      hr = E_OUTOFMEMORY;
    }
    VariantClear(&ignored);
    return hr;
  }

 protected:
  virtual ~NamedDispatch() = default;
  virtual void* Other(REFIID) { return nullptr; }
  // One member: DISP_E_MEMBERNOTFOUND for an unknown identifier or the wrong kind of call.
  virtual HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) = 0;

  // Property gets and method calls are taken alike, so RecordCount and RecordCount() both work;
  // every Call here refuses property puts.
  static bool Reads(WORD flags) { return (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0; }

  // Argument n in declared order, read through references.
  static const VARIANT* Arg(const DISPPARAMS& params, UINT n) {
    if (n >= params.cArgs) return nullptr;
    // DISPPARAMS stores arguments last-first: with cArgs 2, argument 0 is rgvarg[1]. An omitted
    // optional argument (VT_ERROR holding DISP_E_PARAMNOTFOUND) gives null, as does an n past the
    // count.
    const VARIANT* v = &params.rgvarg[params.cArgs - 1 - n];
    while (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v)) v = V_VARIANTREF(v);
    return V_VT(v) == VT_ERROR && V_ERROR(v) == DISP_E_PARAMNOTFOUND ? nullptr : v;
  }

 private:
  const Member* members_;
  size_t count_;
  std::atomic<ULONG> refs_{1};
};

void GiveObject(IDispatch* object, VARIANT* result) {
  V_VT(result) = VT_DISPATCH;
  V_DISPATCH(result) = object;
}

class FieldObject final : public NamedDispatch {
 public:
  FieldObject(RecordsetPtr records, long ordinal)
      : NamedDispatch(kMembers, 2), records_(std::move(records)), ordinal_(ordinal) {}

 private:
  static constexpr Member kMembers[] = {{L"Value", DISPID_VALUE}, {L"Name", 1}};
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override {
    if (!Reads(flags) || params.cArgs != 0) return DISP_E_MEMBERNOTFOUND;
    // The field is looked up on each call, so Value follows the current record after Move or
    // MoveNext; at the end of the records the read raises DataError, which Invoke reports.
    Field field = records_->Fields().Item(ordinal_);
    if (id == DISPID_VALUE) {
      FieldValueToVariant(field.Value(), result);
    } else if (id == 1) {
      V_VT(result) = VT_BSTR;
      V_BSTR(result) = SysAllocStringLen(field.Name().data(), static_cast<UINT>(field.Name().size()));
    } else {
      return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
  }

  RecordsetPtr records_;
  long ordinal_;
};

// The ordinal a name or number names; DataError when the record set has no such field.
long OrdinalOf(const Recordset& records, const VARIANT& which) {
  const Fields fields = records.Fields();
  if (V_VT(&which) == VT_BSTR || V_VT(&which) == (VT_BSTR | VT_BYREF)) {
    BSTR name = V_VT(&which) == VT_BSTR ? V_BSTR(&which) : *V_BSTRREF(&which);
    std::wstring text(name ? name : L"", name ? SysStringLen(name) : 0);
    fields.Item(text);  // throws for a missing name
    // Item only proves that the name exists; the ordinal comes from this case-insensitive scan.
    for (long i = 0; i < fields.Count(); ++i)
      if (_wcsicmp(fields.Item(i).Name().c_str(), text.c_str()) == 0) return i;
  }
  VARIANT n;
  VariantInit(&n);
  // Any other kind is coerced to a Long, so a Short 2 or a Double 2.0 both name ordinal 2; a value
  // that cannot be coerced raises DataError.
  if (FAILED(VariantChangeType(&n, const_cast<VARIANT*>(&which), 0, VT_I4))) throw DataError(L"字段的名称或序号无效。");
  fields.Item(V_I4(&n));  // throws for an ordinal out of range
  return V_I4(&n);
}

class FieldsObject final : public NamedDispatch {
 public:
  explicit FieldsObject(RecordsetPtr records) : NamedDispatch(kMembers, 2), records_(std::move(records)) {}

 private:
  static constexpr Member kMembers[] = {{L"Item", DISPID_VALUE}, {L"Count", 1}};
  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override {
    if (!Reads(flags)) return DISP_E_MEMBERNOTFOUND;
    if (id == 1 && params.cArgs == 0) {
      V_VT(result) = VT_I4;
      V_I4(result) = records_->Fields().Count();
      return S_OK;
    }
    const VARIANT* which = Arg(params, 0);
    if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
    if (!which) return DISP_E_PARAMNOTOPTIONAL;
    // If OrdinalOf throws for an unknown name or ordinal, the new-expression frees its memory and
    // no object is made.
    GiveObject(new FieldObject(records_, OrdinalOf(*records_, *which)), result);
    return S_OK;
  }

  RecordsetPtr records_;
};

enum RecordsetMember : DISPID { kRecordCount = 1, kMove, kEOF, kMoveNext, kFields };

// It inherits IUnknown twice; the overrides below send both paths to NamedDispatch, so one
// reference count serves IDispatch and IRecordsetSource.
class RecordsetObject final : public NamedDispatch, public IRecordsetSource {
 public:
  explicit RecordsetObject(RecordsetPtr records) : NamedDispatch(kMembers, 5), records_(std::move(records)) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return NamedDispatch::QueryInterface(iid, object); }
  STDMETHODIMP_(ULONG) AddRef() override { return NamedDispatch::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return NamedDispatch::Release(); }
  RecordsetPtr STDMETHODCALLTYPE Records() override { return records_; }

 private:
  static constexpr Member kMembers[] = {
      {L"RecordCount", kRecordCount}, {L"Move", kMove}, {L"EOF", kEOF}, {L"MoveNext", kMoveNext}, {L"Fields", kFields}};

  void* Other(REFIID iid) override {
    return IsEqualIID(iid, IID_IRecordsetSource) ? static_cast<IRecordsetSource*>(this) : nullptr;
  }

  HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override {
    if (!Reads(flags)) return DISP_E_MEMBERNOTFOUND;
    switch (id) {
      case kRecordCount:
        V_VT(result) = VT_I4;
        V_I4(result) = records_->RecordCount();
        return S_OK;
      case kEOF:
        V_VT(result) = VT_BOOL;
        V_BOOL(result) = records_->Eof() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
      case kMoveNext:
        records_->MoveNext();
        return S_OK;
      case kMove: {
        const VARIANT* count = Arg(params, 0);
        if (!count) return DISP_E_PARAMNOTOPTIONAL;
        VARIANT n;
        VariantInit(&n);
        // A count that cannot become a Long is a type mismatch; a negative one raises DataError in
        // Move, and one at or past RecordCount leaves EOF true, e.g. Move 10 on 10 records.
        if (FAILED(VariantChangeType(&n, const_cast<VARIANT*>(count), 0, VT_I4))) return DISP_E_TYPEMISMATCH;
        records_->Move(V_I4(&n));
        return S_OK;
      }
      case kFields: {
        const VARIANT* which = Arg(params, 0);
        // With an argument, Fields gives that field directly, as in Fields(1); without one, it
        // gives the collection.
        if (which)
          GiveObject(new FieldObject(records_, OrdinalOf(*records_, *which)), result);
        else
          GiveObject(new FieldsObject(records_), result);
        return S_OK;
      }
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

  RecordsetPtr records_;
};

}  // namespace

IDispatch* CreateRecordsetObject(RecordsetPtr records) {
  if (!records) return nullptr;
  return static_cast<NamedDispatch*>(new RecordsetObject(std::move(records)));
}

RecordsetPtr RecordsetOf(IUnknown* object) {
  IRecordsetSource* source = nullptr;
  // A null object, or any object without IRecordsetSource, gives an empty pointer; the reference
  // QueryInterface added is released after the shared pointer is copied out.
  if (!object || FAILED(object->QueryInterface(IID_IRecordsetSource, reinterpret_cast<void**>(&source))) || !source)
    return nullptr;
  RecordsetPtr records = source->Records();
  source->Release();
  return records;
}

void FieldValueToVariant(const FieldValue& value, VARIANT* out) {
  VariantInit(out);
  switch (value.GetKind()) {
    case FieldValue::Kind::Null:
      V_VT(out) = VT_NULL;
      break;
    case FieldValue::Kind::Integer: {
      const auto n = value.AsInteger();
      // LONG is 32-bit on Windows; larger values become a Double, which is exact up to 2^53, e.g.
      // 3000000000 gives VT_R8 3e9.
      if (n >= LONG_MIN && n <= LONG_MAX) {
        V_VT(out) = VT_I4;
        V_I4(out) = static_cast<LONG>(n);
      } else {
        V_VT(out) = VT_R8;
        V_R8(out) = static_cast<double>(n);
      }
      break;
    }
    case FieldValue::Kind::Number:
      V_VT(out) = VT_R8;
      V_R8(out) = value.AsNumber();
      break;
    case FieldValue::Kind::Date: {
      const Date d = value.AsDate();
      // Date part only, with the time of day zero; a date that SystemTimeToVariantTime rejects
      // falls back to the value's text.
      SYSTEMTIME st{};
      st.wYear = static_cast<WORD>(d.year);
      st.wMonth = static_cast<WORD>(d.month);
      st.wDay = static_cast<WORD>(d.day);
      double when = 0;
      if (SystemTimeToVariantTime(&st, &when)) {
        V_VT(out) = VT_DATE;
        V_DATE(out) = when;
      } else {
        const std::wstring text = value.AsText();
        V_VT(out) = VT_BSTR;
        V_BSTR(out) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      }
      break;
    }
    case FieldValue::Kind::Text: {
      const std::wstring text = value.AsText();
      V_VT(out) = VT_BSTR;
      V_BSTR(out) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      break;
    }
    case FieldValue::Kind::Bytes: {
      const Bytes& bytes = value.AsBytes();
      SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
      if (!array) throw DataError(L"内存不足。");
      void* data = nullptr;
      SafeArrayAccessData(array, &data);
      if (!bytes.empty()) memcpy(data, bytes.data(), bytes.size());
      SafeArrayUnaccessData(array);
      V_VT(out) = VT_ARRAY | VT_UI1;
      V_ARRAY(out) = array;
      break;
    }
  }
}

}  // namespace albrix
