/*
 * Shows the info articles window. The info table of info.dat is listed by caption in DataList1 and
 * filtered by type through six tab buttons. A picked article's text, with each CR LF turned into
 * <BR>, is written into the body of a fixed HTML page loaded in webInfo. The page arrives later,
 * in DocumentComplete, so an article picked before then waits in waitingArticle_ until that event.
 * Every query goes through Query, and Report shows at most one data-error message for the life of
 * the window.
 */
#include "frmInformation.h"

#include <algorithm>

#include "AppTitle.h"
#include "Catalogue.h"
#include "ControlPart.h"
#include "DataError.h"
#include "DataFiles.h"
#include "MsgBox.h"
#include "NamedCall.h"
#include "PictureBox.h"
#include "RecordsetObject.h"
#include "WindowPanels.h"

namespace albrix {

namespace {

// The page every article is put into: links black, red under the pointer, 12-pixel 宋体 at
// 120% line height, no margins, and overflow hidden (which the view does not heed: a long article
// scrolls by the wheel and the keys).
constexpr wchar_t kTemplate[] =
    L"about:<html><head><style>A{ COLOR: #000000; TEXT-DECORATION: none } A:Hover{ COLOR: #FF0000 } BODY{ "
    L"border:0px; overflow:hidden; FONT-FAMILY: 宋体; FONT-SIZE: 12px; line-height: 120%; }</style></head>"
    L"<body leftmargin=0 topmargin=0></body></html>";

constexpr int kTabs = 6;

// Every CR LF of an article becomes a line break of the page.
std::wstring WithLineBreaks(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t at = 0;;) {
    const size_t next = text.find(L"\r\n", at);
    // When no CR LF is left, next - at is huge and append stops at the string's end, so the tail
    // is copied once.
    out.append(text, at, next - at);
    if (next == std::wstring::npos) return out;
    out += L"<BR>";
    at = next + 2;
  }
}

}  // namespace

// By default the articles are read from info.dat in the data folder.
frmInformation::frmInformation() : frmInformation(GetDataPath() + L"info.dat") {}

frmInformation::frmInformation(std::wstring database)
    : Form(L"frmInformation"), database_(std::move(database)) {
  On(L"webInfo", L"DocumentComplete", [this](PartEvent&) { webInfo_DocumentComplete(); });
  On(L"optTab", L"Click", [this](PartEvent& e) { optTab_Click(e.part.Index()); });
  On(L"DataList1", L"SelectItem", [this](PartEvent& e) { DataList1_SelectItem(e.Long(0)); });
  On(L"pbxDirFrame", L"Paint", [this](PartEvent& e) { pbxDirFrame_Paint(e.part.Index()); });
  On(L"Picture1", L"Resize", [this](PartEvent&) { Picture1_Resize(); });
  On(L"cmdExit", L"Click", [this](PartEvent&) { Unload(); });
}

std::unique_ptr<Connection> frmInformation::OpenDataConnection(const std::wstring& database) {
  auto connection = std::make_unique<Connection>();
  // Opened with an empty user name and password; a failure surfaces as the DataError that OnLoad
  // catches.
  connection->Open(kConnectionString + database, L"", L"");
  return connection;
}

RecordsetPtr frmInformation::OpenRecordSet(Connection& connection, const std::wstring& source) {
  auto records = std::make_shared<Recordset>();
  records->LockType(Recordset::kLockOptimistic);
  // Keyset cursor on the client side, with optimistic locking.
  records->CursorType(Recordset::kOpenKeyset);
  records->CursorLocation(Recordset::kUseClient);
  records->Open(source, connection);
  return records;
}

ControlPart& frmInformation::webInfo() const { return Get<ControlPart>(L"webInfo"); }
ControlPart& frmInformation::DataList1() const { return Get<ControlPart>(L"DataList1"); }

void frmInformation::OnLoad() {
  VARIANT page = NamedCall::Text(kTemplate);
  webInfo().Call(L"Navigate2", {page});
  VariantClear(&page);
  DataList1().Put(L"ShowHeader", NamedCall::Bool(false));
  // The wheel watcher covers the article frame and the browser window.
  wheel_.Watch(Window(), {{Require(L"pbxDirFrame", 1).Window(), webInfo().Window()}});
  try {
    // If this fails, connection_ stays null and every later Query returns none without another
    // message.
    connection_ = OpenDataConnection(database_);
  } catch (const DataError& error) {
    Report(error);
  }
}

// Each completed document is the one the articles go into; its menu and selection refused.
void frmInformation::webInfo_DocumentComplete() {
  ComRef<IDispatch> document = NamedCall(webInfo().Object()).Object(L"Document");
  // Each completed document replaces the held document and body.
  objHTMLInfo_.Set(document.get());
  objBodyInfo_ = NamedCall(document.get()).Object(L"body");
  if (objBodyInfo_ && waitingArticle_) {
    const std::wstring html = std::move(*waitingArticle_);
    // The waiting article is cleared before it is shown.
    waitingArticle_.reset();
    ShowArticle(html);
  }
}

// The layout ends on tab 0: every resize returns to the full list.
void frmInformation::OnResize() {
  const long width = ScaleWidth(), height = ScaleHeight();
  // The bottom bar keeps to the window's bottom edge at the window's full width.
  Part& bar = Require(L"Picture1");
  bar.Move(0, std::max(0L, height - bar.Height()), width, bar.Height());
  Part& list = Require(L"pbxDirFrame", 0);
  list.SetHeight(std::max(0L, height - 80));
  Part& page = Require(L"pbxDirFrame", 1);
  page.Move(383, 30, std::max(0L, width - 30 - 383), std::max(0L, height - 80));
  DataList1().SetHeight(std::max(0L, list.Height() - 10));
  webInfo().Move(5, 5, std::max(0L, page.Width() - 10), std::max(0L, page.Height() - 10));
  Get<ControlPart>(L"optTab", 0).Put(L"Value", NamedCall::Bool(true));
}

void frmInformation::optTab_Click(int index) {
  // Index 0 lists every article; indices 1 to 5 list only articles of that type.
  if (index < 0 || index >= kTabs) return;
  // Brings the clicked tab to the front.
  Require(L"optTab", index).ZOrder(0);
  std::wstring sql = L"Select id,caption from info";
  if (index >= 1) sql += L" where type=" + std::to_wstring(index);
  RecordsetPtr records = Query(sql);
  // A failed query hands the list a null dispatch, which empties it.
  auto object = records ? ComRef<IDispatch>::Adopt(CreateRecordsetObject(records)) : ComRef<IDispatch>();
  VARIANT shown;
  V_VT(&shown) = VT_DISPATCH;
  V_DISPATCH(&shown) = object.get();
  DataList1().Put(L"Records", shown);
  DataList1().Call(L"Refresh", {});
}

// A Null article, or one that is gone, shows an empty page.
void frmInformation::DataList1_SelectItem(long id) {
  // The id is a number, so it is put into the SQL text directly.
  RecordsetPtr records = Query(L"select text from info where id=" + std::to_wstring(id));
  if (!records) return;
  std::wstring text;
  try {
    if (!records->Eof()) text = records->Fields().Item(0).Value().AsText();
    records->Close();
  } catch (const DataError& error) {
    Report(error);
    return;
  }
  ShowArticle(WithLineBreaks(text));
}

RecordsetPtr frmInformation::Query(const std::wstring& sql) {
  if (!connection_) return nullptr;
  try {
    return OpenRecordSet(*connection_, sql);
  } catch (const DataError& error) {
    Report(error);
    return nullptr;
  }
}

void frmInformation::ShowArticle(const std::wstring& html) {
  if (!objBodyInfo_) {
    // Only the latest article waits; a newer pick replaces an older one.
    waitingArticle_ = html;
    return;
  }
  VARIANT value = NamedCall::Text(html);
  NamedCall(objBodyInfo_.get()).Put(L"innerHTML", {value});
  VariantClear(&value);
}

void frmInformation::Report(const DataError& error) {
  // Only the first data error is shown; later ones are silently dropped.
  if (std::exchange(reported_, true)) return;
  MsgBox(error.Description(), MB_ICONWARNING, GetAppTitle());
}

void frmInformation::pbxDirFrame_Paint(int index) { PaintPanelOutline(Get<PictureBox>(L"pbxDirFrame", index)); }

void frmInformation::Picture1_Resize() { LayOutBottomBar(*this, L"Picture1"); }

void frmInformation::OnUnload() {
  // The wheel watcher is stopped before the connection and document objects are released.
  wheel_.Stop();
  if (connection_) {
    connection_->Close();
    connection_.reset();
  }
  objBodyInfo_.reset();
  objHTMLInfo_.Set(nullptr);
}

}  // namespace albrix
