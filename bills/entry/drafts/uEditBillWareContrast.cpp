/*
 * Shows the goods lines of two bills in a read-only grid, with the quantities and differences the
 * server returns. CompareMarkedBills picks the two bills out of a list's marked rows,
 * ShowBillWareContrast builds the dialog and runs it modally, and LoadContrast lays out the grid,
 * makes the server call and fills the rows. The grid is filled before the dialog opens, so an
 * early return there still leads to a dialog, just without rows.
 */
#include "bills/entry/drafts/uEditBillWareContrast.h"

#include "bills/entry/drafts/uQueryDraftBill.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TfrmEditBillWareContrast::TfrmEditBillWareContrast(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditBillWareContrast"));
    setWindowTitle(QStringLiteral("单据明细对比"));
    auto* v = new QVBoxLayout(this);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The link grid must exist before LoadContrast runs, which stores the goods, colour and size
    // IDs of each line there, beside the visible columns.
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetReadOnly(true);
    v->addWidget(MainGrid, 1);
    auto* h = new QHBoxLayout;
    auto* bar = new QLabel(this);
    bar->setFixedSize(40, 12);
    bar->setStyleSheet(QStringLiteral("background: red"));
    h->addWidget(bar);
    h->addWidget(new QLabel(QStringLiteral("红色为差异商品"), this));
    h->addStretch(1);
    btnExit = new QPushButton(QStringLiteral("退出"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    h->addWidget(btnExit);
    v->addLayout(h);
    // Esc closes the dialog as 退出 does.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditBillWareContrast::LoadContrast(QChar firstKind, QChar secondKind, int firstId, int firstType, int secondId,
                                            int secondType)
{
    const struct {
        const char* caption;
        TDataTypePro type;
    } cols[] = {{"行号", dpString}, {"商品编号", dpString}, {"商品名称", dpString}, {"颜色", dpString},
                {"尺码", dpString}, {"原单数", dpQuantity}, {"本单数", dpQuantity}, {"差异数", dpQuantity}};
    MainGrid->ClearAllRows();
    MainGrid->SetColCount(8);
    MainGrid->SetFixedRows(1);
    for (int c = 0; c < 8; ++c) {
        TGridCol* col = MainGrid->GridCol(c);
        col->SetCaption(QString::fromUtf8(cols[c].caption));
        col->SetDataTypePro(cols[c].type);
        if (cols[c].type == dpQuantity)
            col->Alignment = taRightJustify;
    }
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(4);
    MainGrid->SetRowCount(20);
    MainGrid->LoadColCustom(QString());
    // Pending paint and other events are handled before the server call. User input is held back
    // so that a click cannot start another action in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    TClientDataSet rows;
    try {
        PullPrepared(AttachToServer(rows), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(3070, {GetUserID(), GetCompanyID(), AppInfo().IndustryCode, QString(firstKind),
                                                QString(secondKind), firstId, firstType, secondId, secondType, 0}));
        });
    } catch (const std::exception&) {
        return; // the result is not examined: a failed call shows an empty grid
    }
    if (!rows.Active())
        return;
    // One row more than the records, for the heading, and at least 20: 5 records give 20 rows, 30
    // records give 31.
    MainGrid->SetRowCount(std::max(20, rows.RecordCount() + 1));
    // Both tables are indexed by the column they fill. Entry 0 is null and must not reach text(),
    // which is why the loops below start at 1.
    static const char* const kFields[] = {nullptr, "CodeName", "LongName", "ColorName", "SizeName", "OriginalQty", "Quantity", "DifferQty"};
    static const char* const kLinks[] = {nullptr, "WareID", "ColorID", "SizeID"};
    // A field that is missing from the result or null becomes empty text, so the row is still
    // filled.
    const auto text = [&](const char* field) {
        const TField* f = rows.FindField(QString::fromLatin1(field));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    int row = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        ++row;
        for (int c = 1; c < 8; ++c)
            MainGrid->SetCells(c, row, text(kFields[c]));
        if (TStringExGrid* link = MainGrid->LinkGrid())
            for (int c = 1; c < 4; ++c)
                link->SetCells(c, row, text(kLinks[c]));
        // The sign does not matter: a difference of -2 turns the row red just as 2 does, while 0
        // or an empty cell leaves the row's colour alone.
        const QString differ = MainGrid->Cells(7, row).trimmed();
        if (!differ.isEmpty() && ParseFloat(differ) != 0)
            MainGrid->SetRowFont(row, MainGrid->GetRowFont(row), QColor(Qt::red));
    }
}

int ShowBillWareContrast(QChar firstKind, QChar secondKind, int firstId, int firstType, int secondId, int secondType)
{
    TfrmEditBillWareContrast dialog;
    dialog.LoadContrast(firstKind, secondKind, firstId, firstType, secondId, secondType);
    return ExecModal(dialog);
}

void CompareMarkedBills(const TStringExGrid& grid, int billLink, int typeLink, QChar kind)
{
    int ids[2] = {0, 0}, types[2] = {0, 0}, found = 0;
    const TStringExGrid* link = grid.LinkGrid();
    for (int r : MarkedListRows(grid)) {
        // Stopping at two bills also keeps the array index at 0 or 1. Further marked rows are
        // ignored.
        if (!link || found == 2)
            break;
        const int id = link->Cells(billLink, r).trimmed().toInt(), type = link->Cells(typeLink, r).trimmed().toInt();
        // A skipped row uses up no place: with a blank row, bill A and bill B marked, A is
        // compared with B.
        if (id == 0 || type == 0)
            continue;
        ids[found] = id;
        types[found] = type;
        ++found;
    }
    ShowBillWareContrast(kind, kind, ids[0], types[0], ids[1], types[1]);
}
