/*
 * Gives the opening windows common pieces for their frame and their closing. A bill form is first
 * reduced to its grid and header, then gets its own toolbar actions and, where needed, a partner
 * field. On closing, AllowClose asks a callback, for which MayCloseUnsaved can supply the answer,
 * and reports the closing once.
 */
#include "queries/openings/OpeningFrame.h"

#include "bills/framework/BaseBillForm.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/BaseQueryForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

namespace ycb::openings {

void KeepBillFrameOnly(TfrmBaseBillForm& f, std::initializer_list<QAction*> shown)
{
    // Everything is hidden first and the chosen actions are shown afterwards; the other way round,
    // actions already on the toolbar would vanish again.
    for (QAction* a : f.TBToolbar1->actions())
        a->setVisible(false);
    for (QAction* a : shown) {
        // Adding an action the toolbar already has moves it to the end, which is how the order of
        // `shown` becomes the order on screen. No entry may be null.
        f.TBToolbar1->addAction(a);
        a->setVisible(true);
    }
    // The casts give the list one element type. Members that are null are skipped.
    for (QWidget* w : {static_cast<QWidget*>(f.lblBillDate), static_cast<QWidget*>(f.lblBillNumber), static_cast<QWidget*>(f.edtBillDate),
                       static_cast<QWidget*>(f.edtBillDateTime), static_cast<QWidget*>(f.edtBillNumber),
                       static_cast<QWidget*>(f.lblOperatorName), static_cast<QWidget*>(f.edtOperatorName),
                       static_cast<QWidget*>(f.lblSaveTimes), static_cast<QWidget*>(f.edtSaveTimes), static_cast<QWidget*>(f.pnlPlusInfo),
                       static_cast<QWidget*>(f.pnlBottom)})
        if (w)
            w->hide();
}

TExEdit* AddPartnerHeader(TfrmBaseBillForm& f)
{
    QGridLayout* header = f.NewHeaderGrid();
    // Read before the label is added, because adding it raises the count and the edit would land
    // one row lower.
    const int r = header->rowCount();
    header->addWidget(TfrmBaseBillForm::NewHeaderLabel(&f, "Label1", QStringLiteral("客户名字：")), r, 0);
    TExEdit* edit = f.NewHeaderEdit(&f, "edtClient", -1, {});
    edit->setReadOnly(true);
    header->addWidget(edit, r, 1);
    return edit;
}

void RestoreBillRowCount(TStringExGrid* grid)
{
    // With the default "50" the grid gets 51 rows. A text that is no number counts as 0 and leaves
    // one row.
    if (grid)
        grid->SetRowCount(GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt() + 1);
}

bool MayCloseUnsaved(QWidget* parent, const QString& title, const std::function<bool()>& save)
{
    const int answer = AskYesNoCancel(parent, QStringLiteral("期初"), QStringLiteral("保存 ") + title + QStringLiteral(" 的数据吗？"));
    // 2 is No: the window may close and nothing is saved. 1 is Yes and runs `save`, whose failure
    // keeps the window open; any other answer keeps it open without saving.
    if (answer == 2)
        return true;
    return answer == 1 && save();
}

bool AllowClose(QCloseEvent* event, const std::function<bool()>& mayClose, bool& notified, const std::function<void()>& onClosed)
{
    if (!mayClose()) {
        event->ignore();
        return false;
    }
    if (!notified) {
        // Set before the callback runs, so a close triggered from inside `onClosed` doesn't report
        // a second time.
        notified = true;
        if (onClosed)
            onClosed();
    }
    return true;
}

// Only the cancel button is connected here; the caller must connect `ok` itself, usually to check
// the input before accepting. Both buttons belong to the dialog.
void AddDialogButtons(QDialog* dialog, QBoxLayout* layout, const QString& okCaption, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void SetQueryColumn(TQueryColumn& c, const QString& caption, const QString& field, TDataTypePro type, TControlType control, int unitMode)
{
    // Starts from a fresh column, so a reused one keeps no settings from before.
    c = TQueryColumn();
    c.ColCaption = caption;
    c.ColField = field;
    c.ColDataType = type;
    c.ColControlType = control;
    c.ColUnitMode = unitMode;
}

} // namespace ycb::openings
