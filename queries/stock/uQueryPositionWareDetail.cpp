/*
 * Lists the goods lying at one warehouse position, or at all positions once the detail button is
 * pressed. ShowPositionWareDetail sets the coordinates, the warehouse and the company selector,
 * then calls RefreshMessage, which builds the SQL itself and writes the grid cell by cell. A
 * change of company posts another refresh, and AllPositions decides how far the query reaches.
 */
#include "queries/stock/uQueryPositionWareDetail.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/Rights.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/StockCapacitySetup.h"
#include "queries/stock/StockReportCommon.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>

TfrmQueryPositionWareDetail::TfrmQueryPositionWareDetail(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryPositionWareDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    QueryOptions = 0;
    const QString term = PositionTerm();
    setWindowTitle(term + QStringLiteral("商品明细"));
    lblCaption->setText(windowTitle());
    TreeView->hide();
    for (const char* name : {"tbFind", "tbFiltrate", "tbSetup", "tbSmall", "tbTree"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(false);
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbDetail->setText(QStringLiteral("全部明细"));
    tbDetail->setVisible(true);
    connect(tbDetail, &QAction::triggered, this, &TfrmQueryPositionWareDetail::tbDetailClick);
    // Indexed by column number below, so the order must follow the column constants and the list
    // needs at least cColCount entries.
    const QStringList captions{QStringLiteral("行号"), term + QStringLiteral("编号"), term + QStringLiteral("全名"),
                               QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("商品数量"),
                               QStringLiteral("商品金额"), term + QStringLiteral("位置"), QStringLiteral("所属仓库")};
    MainGrid->SetColCount(cColCount);
    for (int c = 0; c < cColCount; ++c)
        MainGrid->SetCells(c, 0, captions[c]);
    MainGrid->GridCol(cQuantity)->SetDataTypePro(dpQuantity);
    MainGrid->GridCol(cAmount)->SetDataTypePro(dpCurrency);
    MainGrid->SetDrawFooter(true);
}

void TfrmQueryPositionWareDetail::RefreshMessage()
{
    const QString selected = GetSelectedCompanyID();
    // No company or 00000 means all: the final pattern is then %%, which matches any id, while
    // 00002 becomes 00002% and takes in the ids that start with it.
    const QString company = selected.isEmpty() || selected == QLatin1String("00000") ? QStringLiteral("%") : selected;
    // The joins are inner ones, so a stock row without a matching position, goods or warehouse
    // record drops out, as does a row with quantity 0; ISNULL only fills empty fields of the rows
    // that remain.
    QString sql = QStringLiteral("SELECT ISNULL(P.CodeName,'') PositionCodeName, ISNULL(P.LongName,'') PositionLongName,"
                                 "ISNULL(W.LongName,'') WareLongName,ISNULL(S.LongName,'') StockLongName,ISNULL(W.CodeName,'') "
                                 "WareCodeName,ISNULL(Quantity,0) Quantity,ISNULL(SumTo,0) SumTo,ISNULL(CapacityX,0) CapacityX,"
                                 "ISNULL(CapacityY,0) CapacityY FROM AAAAAEY SW, AAAAADI P,AAAAAFT W,AAAAAEO S WHERE "
                                 "SW.PositionID=P.SelfID And SW.WareID=W.SelfID And SW.StockID=S.SelfID AND SW.Quantity<>0 "
                                 "AND SW.CompanyID LIKE %1")
                      .arg(QuotedSql(company + QLatin1Char('%')));
    // The wide view drops both the warehouse and the coordinate limits; the company limit stays.
    if (!AllPositions)
        sql += QStringLiteral(" AND SW.StockID=%1 AND CapacityX=%2 AND CapacityY=%3").arg(QuotedSql(StockID)).arg(X).arg(Y);
    TClientDataSet ds;
    const int r = PrepareSQLInto(AttachToServer(ds), sql);
    // No rows comes back as -2: the list is then empty; a failure leaves it as it was.
    if (r != 0 && r != -2)
        return;
    MainGrid->ClearAllRows();
    // Records plus a heading row and one spare, but at least 28: 10 records give 28 rows, 40 give
    // 42.
    MainGrid->SetRowCount(std::max(28, (r == 0 && ds.Active() ? ds.RecordCount() : 0) + 2));
    if (r != 0 || !ds.Active())
        return;
    int row = 1;
    // Row 0 holds the captions, so data begins at row 1 and the row index doubles as the line
    // number shown.
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        auto text = [&ds](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
        MainGrid->SetCells(cRowNo, row, QString::number(row));
        MainGrid->SetCells(cPosCode, row, text("PositionCodeName"));
        MainGrid->SetCells(cPosName, row, text("PositionLongName"));
        MainGrid->SetCells(cWareCode, row, text("WareCodeName"));
        MainGrid->SetCells(cWareName, row, text("WareLongName"));
        MainGrid->SetCells(cQuantity, row, RoundByKindText(dkQuantity, ds.FieldByName(QStringLiteral("Quantity")).AsFloat()));
        MainGrid->SetCells(cAmount, row, RoundByKindText(dkAmount, ds.FieldByName(QStringLiteral("SumTo")).AsFloat()));
        MainGrid->SetCells(cPlace, row, QStringLiteral("X%1,Y%2").arg(int(ds.FieldByName(QStringLiteral("CapacityX")).AsFloat()))
                                            .arg(int(ds.FieldByName(QStringLiteral("CapacityY")).AsFloat())));
        MainGrid->SetCells(cStock, row, text("StockLongName"));
    }
    // Runs before the masking below, which has to follow each fill because the loop writes the
    // real amounts again.
    MainGrid->AutoFitColWidths();
    // The amounts are the goods' cost.
    if (!CheckRight(kStockCostRight, 1, false))
        ycb::MaskGridColumn(*MainGrid, cAmount, 1);
}

void TfrmQueryPositionWareDetail::tbDetailClick()
{
    // Nothing here resets the flag, so later refreshes, such as after a change of company, keep
    // listing all positions; a second press would change nothing, hence the disabled button.
    AllPositions = true;
    tbDetail->setEnabled(false);
    RefreshMessage();
}

TfrmQueryPositionWareDetail* ShowPositionWareDetail(int x, int y, const QString& stockId, const QString& companyId)
{
    auto* w = new TfrmQueryPositionWareDetail;
    w->X = x;
    w->Y = y;
    w->StockID = stockId;
    w->LoadCompanySelector(companyId);
    // Connected after the selector is loaded, so loading it posts no refresh through this handler;
    // the direct call below does the first fill.
    QObject::connect(w->cbxCompany, &QComboBox::currentIndexChanged, w, [w] { w->PostRefresh(); });
    w->RefreshMessage();
    w->ShowForm();
    return w;
}
