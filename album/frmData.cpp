/*
 * Drives the catalogue window. Choosing a type in cmbTypeList looks up its base name and item flag
 * in data\Type.dat, opens that base's .dat file through catalogue_ and lists its issues in
 * dlsList. The condition panel and the column headers reopen that list over the same connection,
 * with a new WHERE or ORDER BY. Picking an issue queries its row, then shows its picture and draws
 * its detail and item rows. ShowRecords keeps records_ equal to the recordset handed to the grid,
 * and orderClause_ holds the opening query's ORDER BY, which the search and column 0 reuse.
 */
#include "frmData.h"

#include <vector>

#include "ControlPart.h"
#include "DataError.h"
#include "DataFiles.h"
#include "MsgBox.h"
#include "NamedCall.h"
#include "PProfile.h"
#include "PictureBox.h"
#include "PictureHelpers.h"
#include "RecordsetObject.h"
#include "VersionBlock.h"
#include "catalogue/DetailView.h"
#include "frmView.h"

namespace albrix {

namespace {

const wchar_t kListQuery[] = L"Select id,序号,名称,发行时间,发行数量 from list";
// The BuildSearch WHERE text and orderClause_ are appended straight after this text, so it carries
// no clause of its own.
const wchar_t kSearchQuery[] = L"select id,序号,名称,发行时间,发行数量 from list";
const wchar_t kMissingFile[] =
    L"数据文件暂不存在！如果您手中有相关资料，欢迎您提供给作者，让我们共同打造一款信息全面的集邮软件！";
const wchar_t kAskAll[] = L"您没有输入任何条件值，是否需要显示该种邮品的全部记录?";
const wchar_t kSearchTitle[] = L"条件查询";
// The MousePointer value that marks pbxImage as clickable; pbxImage_Click does nothing unless it
// is set.
constexpr int kCustomPointer = 99;

// One dlsList header column: caption, width and the enabled flag, as passed to UpdateHeader.
struct HeaderCell {
  const wchar_t* caption;
  long width;
  bool enabled;
};
// Column 0's width here is used only at load; each opened type replaces it with a width derived
// from its base name.
constexpr HeaderCell kHeader[] = {{L"志号", 42, false}, {L"名称", 200, true}, {L"发行时间", 68, false},
                                  {L"发行数量", 70, false}};
// Sort key per header column. The nullptr for column 0 means "sort as opened": orderClause_ with
// "Order By" cut out, so " Order By id" becomes "  id".
const wchar_t* const kSortKeys[] = {nullptr, L"名称", L"发行时间", L"发行数量"};

// The program's default message-box title.
std::wstring DefaultTitle() { return VersionBlock::OfProgram().productName; }

VARIANT BoolArg(bool value) { return NamedCall::Bool(value); }

// A string argument that frees itself.
class TextArg {
 public:
  // The BSTR is allocated with the string's length, so the whole text is passed even if it holds a
  // NUL.
  explicit TextArg(const std::wstring& text) {
    V_VT(&v_) = VT_BSTR;
    V_BSTR(&v_) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  }
  // Copying is deleted because two copies would free the same BSTR twice.
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;
  ~TextArg() { VariantClear(&v_); }
  const VARIANT& get() const { return v_; }

 private:
  VARIANT v_;
};

// Swallows a key: the event's key argument becomes 0.
void SwallowKey(VARIANT& key) {
  // The key code may arrive by reference as a short, a long or a variant; a key of any other type
  // is left alone and so gets through.
  if (V_VT(&key) == (VT_BYREF | VT_I2)) {
    *V_I2REF(&key) = 0;
  } else if (V_VT(&key) == (VT_BYREF | VT_I4)) {
    *V_I4REF(&key) = 0;
  } else if (V_VT(&key) == (VT_BYREF | VT_VARIANT)) {
    VariantClear(V_VARIANTREF(&key));
    V_VT(V_VARIANTREF(&key)) = VT_I2;
    V_I2(V_VARIANTREF(&key)) = 0;
  }
}

// Backspace (8) and ASCII digits pass. Every other key, including a minus sign or decimal point,
// is swallowed in the year and quantity boxes.
bool DigitOrBackspace(long key) { return key == 8 || (key >= '0' && key <= '9'); }

// "True", "False" or a number (non-zero meaning true); anything else, or nothing, is false.
bool BooleanText(const std::wstring& text) {
  if (_wcsicmp(text.c_str(), L"True") == 0) return true;
  if (text.empty() || _wcsicmp(text.c_str(), L"False") == 0) return false;
  wchar_t* end = nullptr;
  const double number = std::wcstod(text.c_str(), &end);
  // The number must use the whole text: "-1" is true, "0" is false, and "2x" is false because
  // wcstod stops at the x.
  return end && !*end && number != 0;
}

// The placeholder picture of the program's resources.
Bytes PlaceholderBytes() {
  // Each step guards the next, so a resource that is absent or fails to load yields empty bytes.
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(101), L"CUSTOM");
  HGLOBAL loaded = found ? LoadResource(program, found) : nullptr;
  const auto* at = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  return at ? Bytes(at, at + SizeofResource(program, found)) : Bytes{};
}

}  // namespace

frmData::frmData() : Form(L"frmData") {
  On(L"cmbTypeList", L"SelectedIndexChanged", [this](PartEvent& e) { cmbTypeList_SelectedIndexChanged(e.Long(0)); });
  On(L"cmdTremOK", L"Click", [this](PartEvent&) { cmdTremOK_Click(); });
  On(L"cmdTremReset", L"Click", [this](PartEvent&) { cmdTremReset_Click(); });
  // Both indices of cmbYear and txtNumber share the filter. The argument count is checked before
  // argument 0 is read.
  for (const wchar_t* digits : {L"cmbYear", L"txtNumber"})
    On(digits, L"KeyPress", [](PartEvent& e) {
      if (e.params.cArgs >= 1 && !DigitOrBackspace(e.Long(0))) SwallowKey(e.Arg(0));
    });
  On(L"dlsList", L"HeaderClick", [this](PartEvent& e) { dlsList_HeaderClick(e.Long(0)); });
  On(L"dlsList", L"SelectItem", [this](PartEvent& e) { dlsList_SelectItem(e.Long(0)); });
  On(L"pbxImage", L"Click", [this](PartEvent&) { pbxImage_Click(); });
  On(L"pbxFrame", L"Paint", [this](PartEvent& e) { pbxFrame_Paint(e.part.Index()); });
  On(L"pbxBox", L"Resize", [this](PartEvent&) { pbxBox_Resize(); });
  On(L"pbxMingxi", L"Resize", [this](PartEvent&) { pbxMingxi_Resize(); });
  On(L"cmdExit", L"Click", [this](PartEvent&) { Unload(); });
}

// The base class's unloading cannot reach OnUnload any more: the catalogue is closed here
// when the window goes without having been unloaded (the program ending under it).
frmData::~frmData() { Unload(); }

// Typed lookups of a named part; index -1 stands for a part that is not in a control array.
ControlPart& frmData::Control(const wchar_t* name, int index) const { return Get<ControlPart>(name, index); }
PictureBox& frmData::Box(const wchar_t* name, int index) const { return Get<PictureBox>(name, index); }

std::wstring frmData::FormatCaption(const std::wstring& sCaption) const { return albrix::FormatCaption(sCaption); }

void frmData::OnLoad() {
  std::vector<std::wstring> names, bases;
  // The LIST names fill the combo. Their base names are looked up again by name when one is
  // chosen, so bases goes unused here.
  ReadIniSection(L"LIST", names, bases, GetAppPath() + L"data\\Type.dat");
  ControlPart& types = Control(L"cmbTypeList");
  for (const std::wstring& name : names) types.Call(L"AddItem", {TextArg(name).get()});
  // The condition panel stays disabled until a type is chosen.
  Control(L"pbxBox").PutBool(L"Enabled", false);
  ControlPart& list = Control(L"dlsList");
  for (long i = 0; i < 4; ++i) {
    const HeaderCell& cell = kHeader[i];
    // The column width is passed both as the third and the last argument.
    list.Call(L"UpdateHeader", {LongArg(i), TextArg(cell.caption).get(), LongArg(cell.width), BoolArg(cell.enabled),
                                LongArg(cell.width)});
  }
}

void frmData::cmbTypeList_SelectedIndexChanged(long listIdx) {
  ControlPart& types = Control(L"cmbTypeList");
  // The panel is enabled for any selection, before the file is checked.
  Control(L"pbxBox").PutBool(L"Enabled", listIdx >= 0);
  // The combo's Tag holds the index of the open type, so reselecting that entry, or restoring it
  // below, returns here at once.
  const long shown = std::wcstol(types.Tag().c_str(), nullptr, 10);
  if (listIdx == shown) return;

  const std::wstring typeFile = GetAppPath() + L"data\\Type.dat";
  const std::wstring base = ReadIniString(L"LIST", TextOf(L"cmbTypeList"), typeFile);
  // Column 0 widens with the base name: a 4-character base gives (4+5)*6 = 54.
  const long w = (static_cast<long>(base.size()) + 5) * 6;
  if (GetFileAttributesW((GetDataPath() + base + L".dat").c_str()) == INVALID_FILE_ATTRIBUTES) {
    MsgBox(kMissingFile, MB_ICONEXCLAMATION, DefaultTitle());
    // Puts back the previous selection. Because the Tag still equals it, a re-raised selection
    // event stops at the check above.
    types.PutLong(L"ListIndex", shown);
    return;
  }
  // Read only now: a missing file must leave the open type as it was, items and all.
  hasItem_ = BooleanText(ReadIniString(L"ITEM", base, typeFile));
  // The Tag is set before opening; a failed open sets it back to -1 in OpenType.
  types.SetTag(std::to_wstring(listIdx));
  if (!OpenType(base)) return;
  ControlPart& list = Control(L"dlsList");
  // Only column 0's header is rewritten, to the width w computed above.
  list.Call(L"UpdateHeader", {LongArg(0), TextArg(kHeader[0].caption).get(), LongArg(w), BoolArg(false), LongArg(w)});
  ShowRecords(catalogue_.Records());
  // SortIndex 0 marks the list as being in the opening id order.
  list.PutLong(L"SortIndex", 0);
  list.SetFocus();
}

bool frmData::OpenType(const std::wstring& base) {
  // The previous type's catalogue, list and issue are cleared even when the new file then fails to
  // open.
  CloseType();
  // Set before the open, because the search and header column 0 reuse it for as long as this type
  // stays open.
  orderClause_ = L" Order By id";
  try {
    catalogue_.Open(GetDataPath() + base + L".dat", kListQuery + orderClause_);
    return true;
  } catch (const DataError& error) {
    // Nothing of the type is left open: the window goes back to having no type.
    MsgBox(error.Description(), MB_OK, DefaultTitle());
    ShowRecords(nullptr);
    Control(L"dlsList").PutLong(L"SortIndex", -1);
    Control(L"cmbTypeList").SetTag(L"-1");
    Control(L"cmbTypeList").PutLong(L"ListIndex", -1);
    Control(L"pbxBox").PutBool(L"Enabled", false);
    return false;
  }
}

void frmData::CloseType() {
  catalogue_.CloseCatalogue();
  records_.reset();
  ClearIssue();
}

RecordsetPtr frmData::OpenQuery(const std::wstring& sql) {
  try {
    Connection* connection = catalogue_.ActiveConnection();
    // With no catalogue open, the thrown error is caught below, so the user sees that message too.
    if (!connection) throw DataError(L"没有打开的邮票目录。");
    auto records = std::make_shared<Recordset>();
    // Static cursor with optimistic locking; each call makes a new recordset, and the caller owns
    // it.
    records->LockType(Recordset::kLockOptimistic);
    records->CursorType(Recordset::kOpenStatic);
    records->Open(sql, *connection);
    return records;
  } catch (const DataError& error) {
    MsgBox(error.Description(), MB_OK, DefaultTitle());
    return nullptr;
  }
}

void frmData::ShowRecords(const RecordsetPtr& records) {
  // records_ follows whatever is shown, including none, so a header click with an empty grid does
  // nothing.
  records_ = records;
  ComRef<IDispatch> object;
  // Adopt takes over the reference CreateRecordsetObject returns. With no records, a null dispatch
  // is put instead and the grid empties.
  if (records) object = ComRef<IDispatch>::Adopt(CreateRecordsetObject(records));
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = object.get();
  ControlPart& list = Control(L"dlsList");
  list.Put(L"Records", v);
  list.Call(L"Refresh", {});
}

std::wstring frmData::TextOf(const wchar_t* part, int index) { return Control(part, index).GetText(L"Text"); }

void frmData::SetText(const wchar_t* part, int index, const std::wstring& text) {
  Control(part, index).PutText(L"Text", text);
}

SearchFields frmData::ConditionFields() {
  SearchFields fields;
  fields.name = TextOf(L"cmbName");
  // A checkbox Value that is non-zero counts as ticked.
  fields.matchName = Control(L"chkMatchName").GetLong(L"Value") != 0;
  fields.number = TextOf(L"cmbNumber");
  fields.matchNumber = Control(L"chkMatchNumber").GetLong(L"Value") != 0;
  fields.designer = TextOf(L"cmbSeJi");
  // Indices 0 and 1 of the year and quantity boxes are the lower and upper bounds.
  fields.yearFrom = TextOf(L"cmbYear", 0);
  fields.yearTo = TextOf(L"cmbYear", 1);
  fields.quantityFrom = TextOf(L"txtNumber", 0);
  fields.quantityTo = TextOf(L"txtNumber", 1);
  fields.other = TextOf(L"cmbOther");
  return fields;
}

void frmData::cmdTremOK_Click() {
  const SearchQuery query = BuildSearch(ConditionFields());
  if (!query.warning.empty()) {
    MsgBox(query.warning, MB_ICONEXCLAMATION, kSearchTitle);
    return;
  }
  // A search with no conditions at all asks first and lists every record only on Yes.
  if (query.Blank() && MsgBox(kAskAll, MB_YESNO | MB_ICONQUESTION, kSearchTitle) != IDYES) return;
  RecordsetPtr found = OpenQuery(kSearchQuery + query.where + orderClause_);
  if (!found) return;
  ShowRecords(found);
  // The list comes back in id order, whatever column was marked before.
  ControlPart& list = Control(L"dlsList");
  list.PutLong(L"SortIndex", 0);
  list.SetFocus();
}

void frmData::cmdTremReset_Click() {
  // Index -1 addresses the single, non-array combos.
  for (const wchar_t* field : {L"cmbName", L"cmbNumber", L"cmbSeJi", L"cmbOther"}) SetText(field, -1, L"");
  for (int i = 0; i < 2; ++i) {
    SetText(L"cmbYear", i, L"");
    SetText(L"txtNumber", i, L"");
  }
  for (const wchar_t* match : {L"chkMatchName", L"chkMatchNumber"}) Control(match).PutLong(L"Value", 0);
}

void frmData::dlsList_HeaderClick(long index) {
  // Only columns 0 to 3 sort, and only while a list is shown.
  if (!records_ || index < 0 || index > 3) return;
  std::wstring key = kSortKeys[index] ? kSortKeys[index] : orderClause_;
  if (!kSortKeys[index]) key.replace(key.find(L"Order By"), 8, L"");
  // ReorderSource rewrites the shown list's own query, so a narrowed search stays narrowed when it
  // is sorted.
  const std::wstring sql = ReorderSource(records_->Source(), key);
  try {
    // The old set is closed before the reopen, and any close error is ignored. If the reopen
    // fails, the grid empties and no column is marked.
    records_->Close();
  } catch (const DataError&) {
  }
  RecordsetPtr sorted = OpenQuery(sql);
  ShowRecords(sorted);
  Control(L"dlsList").PutLong(L"SortIndex", sorted ? index : -1);
}

void frmData::ClearIssue() {
  PictureBox& image = Box(L"pbxImage");
  image.Cls();
  image.Refresh();
  // Dropping the custom pointer and picture_ stops a click on the cleared image from opening
  // frmView.
  image.SetMousePointer(0);
  picture_.reset();
  Control(L"pbxMingxi").Call(L"Cls", {});
}

void frmData::dlsList_SelectItem(long id) {
  // Picture and detail go together: a pick whose query fails shows neither of the issue before.
  ClearIssue();
  // The id is a number, so it is put into the SQL text directly.
  RecordsetPtr issue = OpenQuery(L"Select * From List Where id=" + std::to_wstring(id));
  if (!issue || issue->Eof()) return;
  std::wstring name, detail, remark;
  try {
    const Fields fields = issue->Fields();
    name = fields.Item(L"名称").Value().AsText();
    // Columns before index 5 are skipped. From there each column becomes a "name:value|" row, for
    // example "面值:8分|", while 说明 is kept apart as the remark. The first 图样 column ends the scan,
    // so columns after it are not read.
    for (long c = 5; c < fields.Count(); ++c) {
      const Field field = fields.Item(c);
      if (field.Name() == L"图样") {
        ShowPicture(field);
        break;
      }
      if (field.Name() == L"说明") {
        remark = field.Value().AsText();
      } else {
        // A Null value keeps its row, with nothing after the colon.
        detail += field.Name() + L":" + field.Value().AsText() + L"|";
      }
    }
  } catch (const DataError& error) {
    MsgBox(error.Description(), MB_OK, DefaultTitle());
  }
  // Item rows are fetched only for types whose ITEM entry in Type.dat reads as true.
  const std::wstring items = hasItem_ ? ItemsOf(id) : L"";
  try {
    issue->Close();
  } catch (const DataError&) {
  }
  // The wide drawing is chosen at the same 1024-pixel width at which the wide layout starts.
  ShowDetail(Control(L"pbxMingxi"), Box(L"pbxMingxiFrame"), ScaleWidth() >= 1024, name, detail, items, remark);
}

void frmData::ShowPicture(const Field& field) {
  const long size = field.ActualSize();
  // A stored picture shorter than 2 bytes is replaced by the placeholder from the resources.
  ComRef<IPicture> picture = PictureFromBytes(size < 2 ? PlaceholderBytes() : field.GetChunk(size));
  if (!picture) return;
  PictureBox& image = Box(L"pbxImage");
  // Only when FitPicture returns true does the image get the hand cursor and picture_ keep the
  // picture for viewing.
  if (FitPicture(picture.get(), image)) {
    image.SetMouseIcon(LoadCursor(nullptr, IDC_HAND));
    image.SetMousePointer(kCustomPointer);
    picture_ = picture;
  }
}

// The issue's item rows, "code::text::value::quantity" each ended by CR LF; "" when the
// query fails (its message shown), so the detail still draws.
std::wstring frmData::ItemsOf(long id) {
  RecordsetPtr rows = OpenQuery(L"Select * From Item Where id=" + std::to_wstring(id));
  if (!rows) return L"";
  std::wstring items;
  try {
    for (; !rows->Eof(); rows->MoveNext()) {
      const Fields fields = rows->Fields();
      // Column 0 is skipped and the rest are joined by "::", so a row (id, a, b) gives "a::b\r\n".
      for (long c = 1; c < fields.Count(); ++c) items += (c > 1 ? L"::" : L"") + fields.Item(c).Value().AsText();
      items += L"\r\n";
    }
    rows->Close();
  } catch (const DataError& error) {
    MsgBox(error.Description(), MB_OK, DefaultTitle());
  }
  return items;
}

void frmData::pbxImage_Click() {
  if (Box(L"pbxImage").MousePointer() != kCustomPointer || !picture_) return;
  // A new modal viewer on the kept picture; it lives only for this click.
  frmView view;
  view.ShowPicture(picture_.get());
  view.ShowModal();
}

void frmData::OnUnload() {
  // The destructor also calls Unload, so this runs when the window goes without being unloaded.
  catalogue_.CloseCatalogue();
  records_.reset();
  picture_.reset();
}

}  // namespace albrix
