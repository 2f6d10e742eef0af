#pragma once
// The knowledge pages: six picture tabs choose a topic type, the list below them shows the
// captions of that type's topics from the knowledge database, and the pane on the right
// shows the chosen topic's article in a fixed page template, scrolled by the wheel over it
// whichever window has the focus, and by the keys in it. The window only reads the
// database; the connection lives from loading to unloading.
#include <oaidl.h>

#include <memory>
#include <optional>
#include <string>

#include "ComRef.h"
#include "Connection.h"
#include "DisabledDocument.h"
#include "Form.h"
#include "PaneWheel.h"
#include "Recordset.h"

namespace albrix {

class ControlPart;
class DataError;

class frmInformation : public Form {
 public:
  // The knowledge database of the program's data folder.
  frmInformation();
  // The knowledge database `database` (a file path).
  explicit frmInformation(std::wstring database);

  // A connection opened on the database file with the knowledge window's connection string;
  // DataError when the file cannot be opened.
  static std::unique_ptr<Connection> OpenDataConnection(const std::wstring& database);
  // The rows of `source` on an open connection (optimistic lock, keyset cursor on the
  // client); DataError when the query fails.
  static RecordsetPtr OpenRecordSet(Connection& connection, const std::wstring& source);

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnUnload() override;

 private:
  void webInfo_DocumentComplete();
  void optTab_Click(int index);
  void DataList1_SelectItem(long id);
  void pbxDirFrame_Paint(int index);
  void Picture1_Resize();
  ControlPart& webInfo() const;
  ControlPart& DataList1() const;
  // The rows of a query of the open connection; none when there is no connection or the query
  // fails (reported once).
  RecordsetPtr Query(const std::wstring& sql);
  // The article's HTML into the page, or kept for the template's body when it has not come yet.
  void ShowArticle(const std::wstring& html);
  // The first data failure of this showing in a message box; later ones pass silently.
  void Report(const DataError& error);

  std::wstring database_;
  std::unique_ptr<Connection> connection_;
  DisabledDocument objHTMLInfo_;
  ComRef<IDispatch> objBodyInfo_;
  std::optional<std::wstring> waitingArticle_;
  bool reported_ = false;
  PaneWheel wheel_;
};

}  // namespace albrix
