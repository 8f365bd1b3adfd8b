#include "repair/queries/uQueryBillSingle_QX.h"

#include "controls/grid/StringExGrid.h"
#include "core/forms/MessageForm.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/order/RepairGridLayout_QX.h"
#include "repair/order/RepairGridLoad_QX.h"
#include "repair/order/RepairMaster_QX.h"
#include "repair/queries/RepairQueryCalls.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace billsingle {

QString pageCaption(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("进厂检测");
    case 2: return QStringLiteral("维修项目");
    case 3: return QStringLiteral("需求配件");
    case 4: return QStringLiteral("领用配件");
    case 5: return QStringLiteral("附加项目");
    case 6: return QStringLiteral("随车附件");
    case 7: return QStringLiteral("完工检测");
    case 29: return QStringLiteral("工单查询");
    default: return QStringLiteral("草稿单据查询");
    }
}

// The order query of 10030 with every value empty but the type and the car.
int queryCarOrders(TClientDataSet& dataSet, int billType, int carId)
{
    return CallRepairQuery(10030,
                           {billType, carId, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), 0, QString(), QString()},
                           dataSet);
}

} // namespace billsingle

TfrmQueryBillSingle_QX::TfrmQueryBillSingle_QX(QWidget* parent)
    : TfrmBaseQueryForm_QX(parent), PageMaster(std::make_unique<TBillMasterRecord>())
{
    setObjectName(QStringLiteral("frmQueryBillSingle_QX"));
    setWindowTitle(QStringLiteral("草稿单据查询"));
    pnlTitle->show();
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    LoadCompanySelector(QString());
}

TfrmQueryBillSingle_QX::~TfrmQueryBillSingle_QX() = default;

void TfrmQueryBillSingle_QX::SetupPage()
{
    MainGrid->PositionTag = PageKind;
    if (PageBillType == 251)
        setWindowTitle(billsingle::pageCaption(PageKind));
    lblCaption->setText(windowTitle());
    InitBillGridColumns_QX(MainGrid, PageBillType, PageKind);
    MainGrid->SetReadOnly(ViewOnly);
}

void TfrmQueryBillSingle_QX::MainGridDblClick()
{
    if (!ListDataSet)
        return;
    const int rec = ParseInt(MainGrid->LinkGrid()->GetGridCell(2, MainGrid->Row()));
    if (rec <= 0 || rec > ListDataSet->RecordCount())
        return;
    ListDataSet->SetRecNo(rec);
    OpenBillByType_QX(this, int(ListDataSet->FieldByName(QStringLiteral("BillType")).AsInteger()),
                      int(ListDataSet->FieldByName(QStringLiteral("BillID")).AsInteger()), QLatin1Char('B'),
                      QLatin1Char('I'), 0, {});
}

TfrmQueryBillSingle_QX* ShowRepairBillPage(int rightNo, int billId, int billType, int pageKind,
                                          const TBillMasterRecord& master, bool viewOnly)
{
    auto* w = new TfrmQueryBillSingle_QX;
    w->RightNo = rightNo;
    w->PageBillID = billId;
    w->PageBillType = billType;
    w->PageKind = pageKind;
    *w->PageMaster = master;
    w->PageMaster->Grids.fill(nullptr);
    if (pageKind >= 0 && pageKind < 30)
        w->PageMaster->Grids[size_t(pageKind)] = w->MainGrid;
    // A page is shown read-only: its lines change in the order's own window.
    (void)viewOnly;
    w->ViewOnly = true;
    w->SetupPage();
    w->MainGrid->LoadColCustom(QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadBillGridRows_QX(w->MainGrid, billId, billType, pageKind);
    QApplication::restoreOverrideCursor();
    w->MainGrid->setFocus();
    w->ShowForm();
    return w;
}

TfrmQueryBillSingle_QX* ShowRepairBillList(int rightNo, int billType, TClientDataSet& dataSet)
{
    auto* w = new TfrmQueryBillSingle_QX;
    w->RightNo = rightNo;
    w->PageBillType = billType;
    w->PageKind = 29;
    w->ViewOnly = true;
    w->SetupPage();
    w->MainGrid->LoadColCustom(QString());
    FillBillListGrid_QX(w->MainGrid, dataSet);
    w->ListDataSet = &dataSet;
    w->MainGrid->setFocus();
    w->ShowForm();
    return w;
}

TfrmQueryBillSingle_QX* ShowCarRepairHistory(int rightNo, int carId)
{
    TClientDataSet& shared = DataModule1->QueryDataSet;
    shared.SetFilter(QString());
    const int code = billsingle::queryCarOrders(shared, 251, carId);
    QString answer;
    if (code == -2) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("对不起，找不到符合条件的过账单据！"), QStringLiteral("myok"),
                        answer, QStringLiteral("info"));
        return nullptr;
    }
    if (code < 0)
        return nullptr;
    shared.SetIndexFieldNames(QString());
    if (shared.RecordCount() == 1) {
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("当前车辆没有进厂历史！"), QStringLiteral("myok"), answer,
                        QStringLiteral("info"));
        return nullptr;
    }
    return ShowRepairBillList(rightNo, 251, shared);
}
