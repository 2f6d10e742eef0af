#pragma once
// The catalogue window: the user chooses a stamp type, whose stored database is restored and
// opened; its issues are listed in dlsList, narrowed by the condition panel, ordered by a
// click on a column header, and the picked issue is shown with its picture and drawn detail.
// Shown modally from the main window; create one for each showing.
#include <ocidl.h>

#include <string>

#include "Catalogue.h"
#include "ComRef.h"
#include "Form.h"
#include "SearchQuery.h"

namespace albrix {

class ControlPart;
class PictureBox;

class frmData : public Form {
 public:
  frmData();
  ~frmData() override;

  // A column caption spread to the detail view's label width.
  std::wstring FormatCaption(const std::wstring& sCaption) const;

 protected:
  void OnLoad() override;
  void OnResize() override;
  void OnUnload() override;

 private:
  void cmbTypeList_SelectedIndexChanged(long listIdx);
  // Restores and opens the type's stored file; false (the user told why) when it does not open.
  bool OpenType(const std::wstring& base);
  void CloseType();
  void cmdTremOK_Click();
  void cmdTremReset_Click();
  void dlsList_HeaderClick(long index);
  void dlsList_SelectItem(long id);
  void pbxImage_Click();
  void pbxFrame_Paint(int index);
  void pbxBox_Resize();
  // pbxBox may be dragged up until its bottom shows; false while the window loads.
  bool SetConditionLimit();
  void pbxMingxi_Resize();
  void ApplyLayout(long width, long height, bool wide);

  // A new record set on sql over the open catalogue; none, the user told why, when it fails.
  RecordsetPtr OpenQuery(const std::wstring& sql);
  // Hands the list grid `records` (or none) and redraws it.
  void ShowRecords(const RecordsetPtr& records);
  void ShowPicture(const Field& field);
  std::wstring ItemsOf(long id);
  // Empties the picture and the drawn detail.
  void ClearIssue();
  SearchFields ConditionFields();
  std::wstring TextOf(const wchar_t* part, int index = -1);
  void SetText(const wchar_t* part, int index, const std::wstring& text);

  ControlPart& Control(const wchar_t* name, int index = -1) const;
  PictureBox& Box(const wchar_t* name, int index = -1) const;

  Catalogue catalogue_;
  RecordsetPtr records_;  // the list shown
  std::wstring orderClause_;
  bool hasItem_ = false;
  ComRef<IPicture> picture_;  // kept only while the shown picture is shrunk
};

}  // namespace albrix
