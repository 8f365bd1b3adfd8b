/*
 * Lists goods stock held outside the own books and opens the window only when rows have come.
 * ShowOffBookStockCheck sets Kind and the filter ids before ShowQuery, because the title, the
 * column set, the server call and the ledger are chosen from Kind. LoadData pulls the rows into
 * QueryDataSet; the goods id of a row sits in the link grid, where the detail and serial number
 * actions read it for the current row. The window deletes itself on close, so the opener holds it
 * through a QPointer.
 */
#include "queries/stock/uQueryOutAccountStockChecked.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/uQueryConsignmentStock.h"
#include "queries/stock/uQueryConsignmentStockDetail.h"
#include "queries/stock/uQueryInvoiceWareDetail.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

enum : int { oclSelfID = 1, oclLinkCount = 3 };
constexpr int kOutCheckSerialRight = 587;

// Splits the kinds in two: 1, 4 and 5 load and open through the consignment calls with Kind, the
// others through the off-book calls with TypeID.
bool outCheckIsConsignment(int kind) { return kind == 1 || kind == 4 || kind == 5; }

QString outCheckTitle(int kind)
{
    switch (kind) {
    case 4: return QStringLiteral("发货业务库存盘点表");
    case 5: return QStringLiteral("受托业务库存盘点表");
    case 9: return QStringLiteral("账外库存业务库存盘点表");
    case 10: return QStringLiteral("低值易耗品库存盘点表");
    default: return QStringLiteral("委托业务库存盘点表");
    }
}

} // namespace

QString& OffBookTypeName()
{
    // Built on the first call and shared by reference, so a caller that assigns to the result
    // changes the text the next check list shows.
    static QString name;
    return name;
}

TfrmQueryOutAccountStockChecked::TfrmQueryOutAccountStockChecked(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryOutAccountStockChecked"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* conditions = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("账外业务类型："), pnlTitle);
    EditType = new QLabel(pnlTitle);
    EditType->setObjectName(QStringLiteral("EditType"));
    conditions->addWidget(Label1);
    conditions->addWidget(EditType);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbSerialNo = ToolItem(QStringLiteral("tbSerialNo"));
    for (QAction* a : {tbDetail, tbSerialNo, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    connect(tbDetail, &QAction::triggered, this, &TfrmQueryOutAccountStockChecked::tbDetailClick);
    connect(tbSerialNo, &QAction::triggered, this, &TfrmQueryOutAccountStockChecked::tbSerialNoClick);
}

void TfrmQueryOutAccountStockChecked::DefineColumns()
{
    QueryOptions = qoAskCondition;
    QueryTitle = outCheckTitle(Kind);
    // Kind 1 shows all 11 columns; the other kinds stop before ocAmount, which is 9, so the
    // settlement amount and the cost are left out.
    DefColCount = Kind == 1 ? ocColCount : ocAmount;
    const struct {
        int col;
        const char* caption;
        const char* field;
        TDataTypePro type;
    } cols[] = {
        {ocRowNo, "序号", "", dpString},           {ocCode, "商品编号", "CodeName", dpString},
        {ocName, "商品名称", "LongName", dpString}, {ocStandard, "规格", "Standard", dpString},
        {ocWareType, "型号", "WareType", dpString}, {ocArea, "产地", "ProducingArea", dpString},
        {ocUnit, "单位", "Unit1", dpString},        {ocQuantity, "数量", "Quantity", dpQuantity},
        {ocReferQty, "参考数量", "ReferQuantity", dpQuantity}, {ocAmount, "结算金额", "TaxAtion", dpCurrency},
        {ocCost, "成本金额", "CostSumTo", dpCurrency},
    };
    for (const auto& c : cols) {
        if (c.col >= DefColCount)
            continue;
        ClearColumnDef(c.col);
        TQueryColumn& q = Columns[size_t(c.col)];
        q.ColCaption = QString::fromUtf8(c.caption);
        q.ColField = QString::fromLatin1(c.field);
        q.ColDataType = c.type;
        if (c.type == dpCurrency)
            q.ColControlType = ctCurrency;
    }
    Columns[ocReferQty].ColSystem = !SysOption(24);
    LinkColCount = oclLinkCount;
    for (int i = 0; i < oclLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[oclSelfID] = QStringLiteral("SelfID");
    // Comes last so that the base class finds the titles, fields and link names set above.
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryOutAccountStockChecked::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // A prefix pattern: class 00001 gives 00001%, and an empty ClassID gives a bare % that covers
    // the whole stock.
    const QString cls = ClassID.trimmed() + QLatin1Char('%');
    int r = -1;
    // A std::exception from the server call is turned into -1, so it ends like an answer without
    // rows: the function returns false.
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return outCheckIsConsignment(Kind)
                       ? ResultCode(CallServer(1195, {GetUserID(), CompanyID, cls, ClientID, Kind, 0}))
                       : ResultCode(CallServer(1170, {GetUserID(), CompanyID, cls, ClientID, TypeID, 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    return r > 0;
}

void TfrmQueryOutAccountStockChecked::RefreshMessage()
{
    // After a failed or empty load the grid is not refilled.
    if (LoadData())
        FillGrid();
}

void TfrmQueryOutAccountStockChecked::OpenRow() { tbDetailClick(); }

void TfrmQueryOutAccountStockChecked::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

void TfrmQueryOutAccountStockChecked::tbDetailClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    const QString goods = link ? link->Cells(oclSelfID, row).trimmed() : QString();
    // The id is tested first, so a blank row never brings up the period dialog. The dates used
    // below are read after that dialog.
    if (goods.isEmpty() || !ycb::consign::AskLedgerPeriod(*this))
        return;
    bool shown = false;
    if (outCheckIsConsignment(Kind))
        shown = ShowConsignmentStockDetail(RightNo, QString::number(Kind), goods, ClientID, StartDateText, EndDateText,
                                           MainGrid->GetGridCell(ocName, row), CompanyID) != 0;
    else
        shown = ShowOffBookWareDetail(goods, StartDateText, EndDateText, TypeID, ClientID, Kind, CompanyID);
    if (shown)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("库存盘点表"), QStringLiteral("无该类商品明细！"), QStringLiteral("myok"), answer);
}

void TfrmQueryOutAccountStockChecked::tbSerialNoClick()
{
    if (!CheckRight(kOutCheckSerialRight, 1, true))
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    QString chosen;
    // The stock argument depends on the kind: consigned goods pass the pseudo stock of their kind,
    // off-book goods their TypeID. The number picked is not used further.
    ShowSerialNoSelect(QStringLiteral("StockEntrust"), 1, link ? link->Cells(oclSelfID, MainGrid->Row()).trimmed() : QString(),
                       outCheckIsConsignment(Kind) ? ycb::consign::PseudoStockOf(Kind) : TypeID, ClientID, 0, Kind, chosen, CompanyID);
}

bool ShowOffBookStockCheck(const QString& classId, const QString& className, const QString& typeId, const QString& clientId,
                           int kind, const QString& companyId)
{
    QPointer<TfrmQueryOutAccountStockChecked> w = new TfrmQueryOutAccountStockChecked;
    w->Kind = kind;
    w->ClassID = classId;
    w->TypeID = typeId;
    w->ClientID = clientId;
    w->CompanyID = companyId;
    const bool offBook = kind == 9 || kind == 10;
    w->Label1->setVisible(offBook);
    w->EditType->setVisible(offBook);
    w->EditType->setText(OffBookTypeName());
    // The list carries the right of the kind's windows for its printing and its ledgers.
    w->ShowQuery(offBook ? 448 : ycb::consign::KindRight(kind), QString(), QString(), QStringLiteral("00000"));
    // The QPointer turns null if the window was closed and deleted during ShowQuery; without this
    // test the lines below would touch a destroyed object.
    if (!w)
        return false;
    // Judged by the rows themselves, not by what ShowQuery returns; close() also destroys the
    // window here.
    if (!w->QueryDataSet.Active() || w->QueryDataSet.RecordCount() <= 0) {
        w->close();
        return false;
    }
    QString caption = outCheckTitle(kind);
    w->lblCaption->setText(caption);
    // Only the window title gets the class name; the heading on the form keeps the plain title.
    if (!className.isEmpty())
        caption += QStringLiteral("【") + className + QStringLiteral("】");
    w->setWindowTitle(caption);
    if (!w->isVisible())
        w->ShowForm();
    return true;
}
