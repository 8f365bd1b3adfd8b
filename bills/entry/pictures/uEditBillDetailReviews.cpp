/*
 * Lists the reviews of one bill line, found by bill ID, bill type and detail ID. The constructor
 * stores these keys and builds a blank grid; LoadReviews runs the query and may be called again,
 * as it clears the rows first. ShowBillDetailReviews puts the steps in order: build, load, then
 * run modally.
 */
#include "bills/entry/pictures/uEditBillDetailReviews.h"

#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"

#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

namespace {
// The least number of grid rows, captions included, so up to 24 reviews leave the grid's size
// unchanged.
constexpr int kReviewRows = 25;
}

TfrmEditBillDetailReviews::TfrmEditBillDetailReviews(int billId, int billType, int billDetailId, QWidget* parent)
    : TfrmBaseForm(parent), BillID(billId), BillType(billType), BillDetailID(billDetailId)
{
    setObjectName(QStringLiteral("frmEditBillDetailReviews"));
    setWindowTitle(QStringLiteral("单据明细评价表"));
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName(QStringLiteral("TBToolbar1"));
    tbPrint = TBToolbar1->addAction(QStringLiteral("打印"));
    tbPrint->setObjectName(QStringLiteral("tbPrint"));
    tbPrint->setVisible(false);
    tbExit = TBToolbar1->addAction(QStringLiteral("退出"));
    tbExit->setObjectName(QStringLiteral("tbExit"));
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetColCount(4);
    MainGrid->SetRowCount(kReviewRows);
    // Whole rows are selected and cell editing is off, since nothing is written back.
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    const struct {
        const char* caption;
        int width;
    } cols[] = {{"行号", 36}, {"评价内容", 491}, {"图片", 81}, {"视频", 73}};
    for (int c = 0; c < 4; ++c) {
        MainGrid->SetCells(c, 0, QString::fromUtf8(cols[c].caption));
        MainGrid->SetColWidths(c, cols[c].width);
    }
    auto* box = new QVBoxLayout(this);
    box->addWidget(TBToolbar1);
    box->addWidget(MainGrid, 1);
    resize(720, 480);
    connect(tbExit, &QAction::triggered, this, &QDialog::accept);
    FormCreate();
    MainGrid->LoadColCustom();
}

// A failed query and a line without reviews end alike, with blank rows and a result of 0.
int TfrmEditBillDetailReviews::LoadReviews()
{
    TClientDataSet rows;
    const int code = PrepareSQLInto(rows, QStringLiteral("SELECT * FROM AAAACHW WHERE BillID = %1 AND BillType = %2 AND "
                                                         "BillDetailID = %3 Order By OrderBy")
                                              .arg(BillID)
                                              .arg(BillType)
                                              .arg(BillDetailID));
    MainGrid->ClearAllRows();
    const int count = code >= 0 && rows.Active() ? rows.RecordCount() : 0;
    // Row 0 holds the captions, hence the extra row: 10 reviews keep 25 rows, 40 reviews need 41.
    MainGrid->SetRowCount(std::max(kReviewRows, count + 1));
    int r = 0;
    if (count > 0)
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Raised before use, so the first record lands in row 1 below the captions and r ends
            // as the number listed.
            ++r;
            MainGrid->SetCells(0, r, QString::number(r));
            MainGrid->SetCells(1, r, rows.FieldByName(QStringLiteral("GoodsComment")).AsString());
            // The picture and video fields are shown as their text; nothing is loaded from them.
            MainGrid->SetCells(2, r, rows.FieldByName(QStringLiteral("CommentImage")).AsString());
            MainGrid->SetCells(3, r, rows.FieldByName(QStringLiteral("CommentVideo")).AsString());
        }
    return r;
}

void ShowBillDetailReviews(int billId, int billType, int billDetailId)
{
    TfrmEditBillDetailReviews dlg(billId, billType, billDetailId);
    dlg.LoadReviews();
    ExecModal(dlg);
}
