/*
 * Lists up to five prices from a dataset the caller has already opened, and opens the bill behind
 * a chosen row. SelectLeastPriceList creates the dialog, has FillPrices load it and then runs it
 * modally. FillPrices writes the visible cells to the main grid and the bill's number and type to
 * the same row of its link grid, and tbEditClick reads that pair back, so the two grids must stay
 * in step row for row. The dataset is closed by the fill, so the caller can't go on reading it.
 */
#include "queries/statistics/uSelectLeastPriceList.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "forms/gridutil/GridFunctions.h"
#include "core/login/Rights.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

TfrmSelectLeastPriceList::TfrmSelectLeastPriceList(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmSelectLeastPriceList"));
    setWindowTitle(QStringLiteral("最低进价列表"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    tbEdit = bar->addAction(QStringLiteral("查看凭证"));
    tbExit = bar->addAction(QStringLiteral("退出"));
    connect(tbEdit, &QAction::triggered, this, &TfrmSelectLeastPriceList::tbEditClick);
    connect(tbExit, &QAction::triggered, this, &QDialog::accept);
    root->addWidget(bar);
    MainGrid = new TStringExGrid(this);
    MainGrid->SetCreateLinkGrid(true);
    root->addWidget(MainGrid, 1);
    MainGrid->OnDblClick = [this](QObject*) { tbEditClick(); };
    FormCreate();
}

void TfrmSelectLeastPriceList::FillPrices(QChar kind, TClientDataSet& dataSet)
{
    Kind = kind;
    // A kind other than 'B' or 'S' leaves the price caption empty and the constructor's title in
    // place.
    QString priceCaption;
    if (kind == QLatin1Char('B')) {
        setWindowTitle(QStringLiteral("最低进价列表"));
        priceCaption = QStringLiteral("最低进货单价");
    } else if (kind == QLatin1Char('S')) {
        setWindowTitle(QStringLiteral("最低售价列表"));
        priceCaption = QStringLiteral("最低销售单价");
    }
    MainGrid->SetupGridCols(4, {QStringLiteral("RowNo"), QStringLiteral("LongName"), QStringLiteral("DATE"), QStringLiteral("PRICE")},
                            {QStringLiteral("行号"), QStringLiteral("供应商"), QStringLiteral("日期"), priceCaption}, {}, {}, {}, {}, {});
    MainGrid->GridCol(3)->SetDataTypePro(dpPrice);
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        link->SetColCount(2);
        link->SetCells(0, 0, QStringLiteral("单据编号"));
        link->SetCells(1, 0, QStringLiteral("单据类型"));
    }
    MainGrid->LoadColCustom(QString());
    MainGrid->ClearAllRows();
    MainGrid->SetRowCount(8);
    int n = 1;
    // Only neighbouring prices are compared, so repeats disappear only if equal prices arrive
    // together: 0, 3.5, 3.5, 4 gives the rows 3.5 and 4, while 3, 4, 3 gives three rows.
    double last = 0;
    try {
        for (dataSet.First(); !dataSet.Eof() && n <= 5; dataSet.Next()) {
            const double price = dataSet.FieldByName(QStringLiteral("PRICE")).AsFloat();
            if (std::fabs(price - last) < 1e-9)
                continue;
            if (n + 1 >= MainGrid->RowCount())
                MainGrid->SetRowCount(n + 2);
            // By design index: the saved layout restored above may have hidden or moved a column.
            MainGrid->SetGridCell(0, n, QString::number(n));
            MainGrid->SetGridCell(1, n, dataSet.FieldByName(QStringLiteral("LongName")).AsString());
            MainGrid->SetGridCell(2, n, dataSet.FieldByName(QStringLiteral("DATE")).AsString());
            MainGrid->SetGridCell(3, n, RoundByKindText(dkPrice, price));
            if (TStringExGrid* link = MainGrid->LinkGrid()) {
                // The link grid takes the same n as the main grid; a skipped price advances
                // neither.
                link->SetCells(0, n, QString::number(dataSet.FieldByName(QStringLiteral("BillID")).AsInteger()));
                link->SetCells(1, n, QString::number(dataSet.FieldByName(QStringLiteral("BILLTYPE")).AsInteger()));
            }
            last = price;
            ++n;
        }
    } catch (const std::exception&) {
        // The rows written so far stay.
    }
    // Stands after the catch, so the dataset is closed even when reading a row threw.
    dataSet.Close();
    // Here n is one past the last filled row and at most 6, so the grid ends with eight rows and a
    // short list is padded with blank ones.
    MainGrid->SetRowCount(qMax(8, n + 1));
    if (kind == QLatin1Char('B') && !CheckRight(529, 1, false))
        ycb::MaskGridColumn(*MainGrid, 3, 1);
}

void TfrmSelectLeastPriceList::tbEditClick()
{
    const int row = MainGrid->Row();
    TStringExGrid* link = MainGrid->LinkGrid();
    // Padding rows have no row number, which is how they are told from rows with a bill.
    if (!link || MainGrid->GetGridCell(0, row).trimmed().isEmpty())
        return;
    ycb::bills::OpenBillProc(this, ParseInt(link->Cells(1, row)), ParseInt(link->Cells(0, row)), QLatin1Char(' '), QLatin1Char('I'), 0, {});
}

void SelectLeastPriceList(QChar kind, TClientDataSet& dataSet)
{
    TfrmSelectLeastPriceList dlg;
    dlg.FillPrices(kind, dataSet);
    ExecModal(dlg);
}
