#include "bills/framework/BaseBillForm.h"

#include "bills/framework/PostErrors.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QTimer>

using ycb::bills::BillRowGrid;
using Rows = ycb::bills::BillRows;

namespace {

// The detail grid as the row operations see it.
class MainGridRows final : public BillRowGrid {
public:
    explicit MainGridRows(TStringExGrid*& grid) : grid_(grid) {}
    int rowCount() const override { return grid_ ? grid_->RowCount() : 0; }
    QStringList rowTexts(int row) const override { return grid_->GetRows(row); }
    void setRowTexts(int row, const QStringList& texts) override { grid_->SetRows(row, texts); }
    void clearRow(int row) override { grid_->ClearRow(row); }
    QString cell(int designColumn, int row) const override
    {
        return grid_->GetGridCell(designColumn, row);
    }

private:
    TStringExGrid*& grid_;
};

} // namespace

struct TfrmBaseBillForm::Private {
    explicit Private(TStringExGrid*& grid) : rows(grid) {}
    MainGridRows rows;
};

TfrmBaseBillForm::TfrmBaseBillForm(QWidget* parent)
    : TfrmBaseForm(parent), d(std::make_unique<Private>(MainGrid))
{
    FormStyle = fsMDIChild;
    auto* layout = new QVBoxLayout(this);
    TBToolbar1 = new QToolBar(this);
    layout->addWidget(TBToolbar1);
    pnlTop = new QFrame(this);
    layout->addWidget(pnlTop);
    pnlTopBottom = new QFrame(pnlTop);
    pnlClient = new QFrame(this);
    layout->addWidget(pnlClient, 1);
    MainGrid = new TStringExGrid(pnlClient);
    pnlBottom = new QFrame(this);
    layout->addWidget(pnlBottom);
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
}

TfrmBaseBillForm::~TfrmBaseBillForm() = default;

void TfrmBaseBillForm::SetupBillGridMode(int) {}
void TfrmBaseBillForm::SetupBillType(int) {}
void TfrmBaseBillForm::GetNextHeaderEdit(QWidget*, QWidget*&, int&, QWidget*&) {}
void TfrmBaseBillForm::SumBillTotals(TStringExGrid*, Rows&) {}
void TfrmBaseBillForm::SetupLabelPopups() {}
bool TfrmBaseBillForm::CheckBillBeforeSave(QChar) { return false; }
bool TfrmBaseBillForm::CanSaveBill() { return true; }
void TfrmBaseBillForm::InitBill(int billType, int billId, QChar state)
{
    BillType = billType;
    BillID = billId;
    OpenedBillID = billId;
    BillState = state;
}
void TfrmBaseBillForm::AfterInitBill(int) { InitDone = true; }
void TfrmBaseBillForm::SetBillReadOnly(bool) {}
void TfrmBaseBillForm::OpenBill(int, int, QChar, QChar) {}
void TfrmBaseBillForm::LoadBillExtras(int) {}
void TfrmBaseBillForm::LoadRowMemoFields(TStringExGrid*, Rows&, int, TClientDataSet&) {}
void TfrmBaseBillForm::LoadRowExtras(TStringExGrid*, Rows&, int, int) {}
void TfrmBaseBillForm::SaveBillExtras(int) {}
int TfrmBaseBillForm::RekeyRowAttachments(int, int, int, int, Rows&) { return 0; }
int TfrmBaseBillForm::AfterSaveBill(int) { return 0; }
int TfrmBaseBillForm::AfterPostBill(int billId)
{
    BillID = billId;
    return 0;
}
int TfrmBaseBillForm::OnPostFailed(int) { return 0; }
void TfrmBaseBillForm::ShowBillPostError(int code, const QString& wareId, const QString& partnerId,
                                         const QString& warehouseId, const QString& fifth)
{
    ycb::bills::ShowPostError(code, wareId, partnerId, warehouseId, fifth);
}
bool TfrmBaseBillForm::SelectSourceRows() { return false; }
void TfrmBaseBillForm::BeginImportSourceRows(TClientDataSet&) {}
void TfrmBaseBillForm::ImportSourceRow(TStringExGrid*, Rows&, const QVariantList&, int) {}
void TfrmBaseBillForm::RecalcBillRow(TStringExGrid*, Rows&, int, bool) {}
void TfrmBaseBillForm::FillRowFromWare(TStringExGrid*, int, const ycb::TBaseRecord&) {}

void TfrmBaseBillForm::ShowSaveRowError(QChar kind, int billType, int billId, int code,
                                        const QString& wareName)
{
    ycb::bills::ShowSaveRowError(kind, billType, billId, wareName, code);
}

int TfrmBaseBillForm::SaveBillRowColorSize(QChar, int, int, int, int, TStringExGrid*, Rows&,
                                           int code)
{
    return code;
}

int TfrmBaseBillForm::FindCashPayRow() const { return CashPayRow; }
int TfrmBaseBillForm::FindAdvanceReceiptRow() const { return AdvanceReceiptRow; }

QString TfrmBaseBillForm::GetCaptionBase() const
{
    const QString caption = windowTitle();
    const int cut = caption.indexOf(QChar(0x3010));
    return cut < 0 ? caption : caption.left(cut);
}

void TfrmBaseBillForm::CopyMenuItems(QMenu*, QMenu*) {}
void TfrmBaseBillForm::InitBillGridColumns(int) {}
BillRowGrid& TfrmBaseBillForm::RowGrid() { return d->rows; }
void TfrmBaseBillForm::ClearAllBillRows() { ycb::bills::ClearBillRows(&BillRows, d->rows); }

void TfrmBaseBillForm::NotifyBillChanged(int saveAction)
{
    if (OnBillChanged)
        OnBillChanged(this, BillType, OpenedBillID, saveAction);
}

void TfrmBaseBillForm::UpdateBillSummary() {}
bool TfrmBaseBillForm::StepBill(int, bool) { return false; }
void TfrmBaseBillForm::ReopenBill(int billId, QChar state) { InitBill(BillType, billId, state); }

void TfrmBaseBillForm::closeEvent(QCloseEvent* event) { TfrmBaseForm::closeEvent(event); }

void TfrmBaseBillForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !InitDone) {
        event->ignore();
        return;
    }
    TfrmBaseForm::keyPressEvent(event);
}

void TfrmBaseBillForm::ReleaseEditLock() {}
