#pragma once
// What the opening windows share of their frames: the bill form used as a frame only (its own
// toolbar items and header fields out of sight), the partner in the header, the question before
// an unsaved window closes, the dialogs' 确定/取消 row and the query columns.
#include "controls/grid/GridTypes.h"

#include <QtCore/QString>
#include <functional>
#include <initializer_list>

class QAction;
class QBoxLayout;
class QCloseEvent;
class QDialog;
class QPushButton;
class QWidget;
class TExEdit;
class TfrmBaseBillForm;
class TStringExGrid;
struct TQueryColumn;

namespace ycb::openings {

// Only `shown` stay on the toolbar (in that order); the bill date, number, operator and the
// bottom bar are hidden.
void KeepBillFrameOnly(TfrmBaseBillForm& form, std::initializer_list<QAction*> shown);
// "客户名字：" with the read-only partner edit on a new header row.
TExEdit* AddPartnerHeader(TfrmBaseBillForm& form);
// The grid's rows back to the bill windows' count (parameter BillRowCount + 1).
void RestoreBillRowCount(TStringExGrid* grid);
// "保存 <title> 的数据吗？" (caption "期初", Yes/No/Cancel): true when the window may close, after
// `save` succeeded for Yes.
bool MayCloseUnsaved(QWidget* parent, const QString& title, const std::function<bool()>& save);
// Whether a window may close: `mayClose` decides (false ignores the event); on the first close
// allowed `onClosed` runs once (`notified` remembers it).
bool AllowClose(QCloseEvent* event, const std::function<bool()>& mayClose, bool& notified, const std::function<void()>& onClosed);
// The 确定 (`okCaption`) and 取消 buttons of a dialog at the end of `layout`; 取消 rejects.
void AddDialogButtons(QDialog* dialog, QBoxLayout* layout, const QString& okCaption, QPushButton*& ok, QPushButton*& cancel);
void SetQueryColumn(TQueryColumn& c, const QString& caption, const QString& field, TDataTypePro type = dpString,
                    TControlType control = ctDefault, int unitMode = 0);

} // namespace ycb::openings
