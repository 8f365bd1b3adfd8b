/*
 * Shows the selected company's opening off-book stock in a grid and lets lines be added, changed
 * and deleted. DefineColumns pairs the visible columns with hidden link fields that carry the IDs,
 * and edit and delete read the current row's key from those through linkCell. Both actions test
 * the company twice, the second time more strictly, just before anything is written. A changed
 * line is stored as a delete under its old key followed by a save under the new one. Successful
 * writes end in PostRefresh, as does a change of company.
 */
#include "queries/openings/uQueryWareStockReplace.h"

#include "bills/framework/BillColorSize.h"
#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningFrame.h"
#include "queries/openings/OpeningShared.h"
#include "queries/openings/uBillInitReplaceBill.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

namespace {

// Column positions in the link grid, as read by linkCell. They must stay in step with the
// LinkField entries set in DefineColumns, where 3 to 18 are left blank.
enum : int { rlRecNo = 0, rlSelfID = 1, rlIndexID = 2, rlPartnerName = 19, rlGoodsName = 20, rlProduced = 24, rlBatch = 25, rlType = 26,
             rlQuantity = 27, rlReferQty = 28, rlPartner = 29, rlGoods = 30, rlTypeID = 31, rlNegative = 32, rlLinkCount = 33 };

void tellReplaceFailure(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("error"));
}

} // namespace

TfrmQueryWareStockReplace::TfrmQueryWareStockReplace(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareStockReplace"));
    // The window deletes itself when closed, so code that may run after a close holds it through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    tbAdd = ToolItem(QStringLiteral("tbAdd"));
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbDel = ToolItem(QStringLiteral("tbDel"));
    for (QAction* a : {tbAdd, tbEdit, tbDel, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    ToolItem(QStringLiteral("tbColorSize"))->setVisible(ycb::openings::ColourSizeProfile());
    connect(tbAdd, &QAction::triggered, this, &TfrmQueryWareStockReplace::tbAddClick);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryWareStockReplace::tbEditClick);
    connect(tbDel, &QAction::triggered, this, &TfrmQueryWareStockReplace::tbDelClick);
    LoadCompanySelector(QString());
    // Connected only after the selector is filled, so that filling it does not already post a
    // refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryWareStockReplace::DefineColumns()
{
    QueryOptions = qoAskCondition;
    QueryTitle = QStringLiteral("期初账外商品状况");
    // Lines can be changed only while the opening is pending; the other two buttons copy the state
    // of tbAdd.
    tbAdd->setEnabled(IsOpeningPending());
    tbEdit->setEnabled(tbAdd->isEnabled());
    tbDel->setEnabled(tbAdd->isEnabled());
    DefColCount = rcColCount;
    const char* const captions[] = {"序号", "单位名称", "商品名称", "商品规格", "商品型号", "商品编号", "生产日期", "批号", "库存类型", "数量", "参考数量"};
    // The caption doubles as the name of the data field, so rewording a caption also changes which
    // field is shown. The row number has no field. From rcQuantity on, that is columns 9 and 10,
    // values are displayed as quantities.
    for (int i = 0; i < rcColCount; ++i) {
        const QString caption = QString::fromUtf8(captions[i]);
        ycb::openings::SetQueryColumn(Columns[size_t(i)], caption, i == rcRowNo ? QString() : caption,
                                      i >= rcQuantity ? dpQuantity : dpString);
    }
    // Without system option 24 the reference quantity column is marked as system and masked.
    Columns[rcReferQty].ColSystem = !SysOption(24);
    Columns[rcReferQty].ColMasked = !SysOption(24);
    LinkColCount = rlLinkCount;
    for (int i = 0; i < rlLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[rlRecNo] = QStringLiteral("RecNo");
    LinkField[rlSelfID] = QStringLiteral("SelfID");
    LinkField[rlIndexID] = QStringLiteral("IndexID");
    const char* const linked[] = {"单位名称", "商品名称", "商品规格", "商品型号", "商品编号", "生产日期", "批号", "库存类型", "数量", "参考数量",
                                  "B_ID", "P_ID", "R_ID", "negative"};
    // Entry i lands in link column 19 + i: i = 0 is rlPartnerName (19) and i = 13 is rlNegative
    // (32), the last one before rlLinkCount. Inserting a name in the middle shifts the later rl
    // positions.
    for (int i = 0; i < 14; ++i)
        LinkField[size_t(19 + i)] = QString::fromUtf8(linked[i]);
    WareColAnchor = rcWareType;
    // The base version runs last, once the columns, link fields and anchor are set.
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryWareStockReplace::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int r = 0;
    try {
        r = ycb::openings::SrvPrepareOffBookStock(QueryDataSet, GetSelectedCompanyID(), QString());
    } catch (...) {
        // Override cursors stack, so both the failure path and the normal path must take this one
        // off again, and do so before a message appears.
        QApplication::restoreOverrideCursor();
        tellReplaceFailure(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
        return false;
    }
    QApplication::restoreOverrideCursor();
    if (r == -100) {
        tellReplaceFailure(QStringLiteral("参数类型不正确。"));
        return false;
    }
    return true;
}

QString TfrmQueryWareStockReplace::linkCell(int col) const
{
    // Reads the link grid at the row that is current in the main grid; without a link grid the
    // result is an empty string.
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, MainGrid->Row()) : QString();
}

// A row counts as a real line only when its RecNo is above 0; edit and delete apply the same test.
bool TfrmQueryWareStockReplace::CanOpenRow() { return ParseInt(linkCell(rlRecNo)) > 0; }

void TfrmQueryWareStockReplace::OpenRowDetail() { tbEditClick(); }

// With false, user 00000 passes for any selected company; with true, that user too must have the
// login company selected. Others need the login company in both cases. A refusal is reported here,
// so callers just return.
bool TfrmQueryWareStockReplace::ownCompany(bool administratorToo)
{
    if ((!administratorToo && GetUserID() == QLatin1String("00000")) || GetSelectedCompanyID() == GetCompanyID())
        return true;
    ycb::openings::TellOtherCompany();
    return false;
}

void TfrmQueryWareStockReplace::tbAddClick()
{
    if (!ownCompany(false))
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks, 0, QString(), QString(), QString(),
                     GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    // The callback may run after this list has been closed and deleted; the QPointer is then null
    // and the refresh is skipped.
    QPointer<TfrmQueryWareStockReplace> self(this);
    OpenInitReplaceBill(picks[0].LongName, picks[0].SelfID.trimmed(), GetSelectedCompanyID(), [self] {
        if (self)
            self->PostRefresh();
    });
}

void TfrmQueryWareStockReplace::tbEditClick()
{
    if (!ownCompany(false) || ParseInt(linkCell(rlRecNo)) < 1)
        return;
    TReplaceLineEdit e;
    e.ClientID = linkCell(rlPartner), e.WareID = linkCell(rlGoods), e.StockTypeID = linkCell(rlTypeID);
    e.ClientName = linkCell(rlPartnerName), e.WareName = linkCell(rlGoodsName), e.StockTypeName = linkCell(rlType);
    e.ProduceDate = linkCell(rlProduced), e.BlockNumber = linkCell(rlBatch), e.Negative = linkCell(rlNegative);
    e.Quantity = RoundByKind(dkQuantity, ParseFloat(linkCell(rlQuantity)));
    e.ReferQuantity = RoundByKind(dkQuantity, ParseFloat(linkCell(rlReferQty)));
    // The key is taken before the editor opens, because the editor works on e and the delete below
    // must still name the line as it was stored.
    const ycb::openings::TOffBookKey old{e.ClientID, e.WareID, e.StockTypeID, e.ProduceDate, e.BlockNumber};
    if (ycb::openings::ColourSizeProfile())
        ycb::bills::LoadStockColorSizes(QLatin1Char('R'), e.StockTypeID, e.ClientID, e.Cells, e.WareID);
    if (!EditInitReplaceStockLine(e))
        return;
    // The first test let user 00000 open the line of another company; this one stops that user
    // before anything is written.
    if (!ownCompany(true))
        return;
    const QString company = GetSelectedCompanyID();
    try {
        if (ycb::openings::SrvDeleteOffBookLine(company, old) < 0)
            return;
        // An empty New ID means that part was not changed. With only NewWareID set, the new key
        // takes the new goods and keeps the old partner and stock type. Date and batch come
        // straight from e.
        const ycb::openings::TOffBookKey now{e.NewClientID.isEmpty() ? old.ClientID : e.NewClientID,
                                             e.NewWareID.isEmpty() ? old.WareID : e.NewWareID,
                                             e.NewStockTypeID.isEmpty() ? old.StockTypeID : e.NewStockTypeID, e.ProduceDate, e.BlockNumber};
        const int r = ycb::openings::SrvSaveOffBookLine(company, now, now.ClientID, e.Quantity, e.ReferQuantity);
        if (r >= 0) {
            // The result r of the save identifies the stored line for its colour and size figures,
            // so they can be saved only after it.
            if (ycb::openings::ColourSizeProfile() && e.Cells)
                ycb::bills::SaveStockColorSizes(QLatin1Char('R'), r, e.Cells.get());
            return PostRefresh();
        }
        if (r == -130)
            return ycb::openings::TellError(QStringLiteral("此种商品不可以使用参考数量功能！"));
        tellReplaceFailure(QStringLiteral("保存数据失败，请检查网络是否正确连接。"));
    } catch (...) {
        tellReplaceFailure(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
    }
}

void TfrmQueryWareStockReplace::tbDelClick()
{
    if (!ownCompany(false) || ParseInt(linkCell(rlRecNo)) < 1)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("删除商品"), QStringLiteral("确定要删除该商品吗？(") + MainGrid->GetGridCell(rcPartner, MainGrid->Row()) + QLatin1Char(')'),
                    QStringLiteral("myokcancel"), answer, QStringLiteral("warning"));
    // Any answer but myok leaves the line alone. The stricter company test comes after the
    // question, right before the delete.
    if (answer != QLatin1String("myok") || !ownCompany(true))
        return;
    const ycb::openings::TOffBookKey key{linkCell(rlPartner), linkCell(rlGoods), linkCell(rlTypeID), linkCell(rlProduced), linkCell(rlBatch)};
    try {
        if (ycb::openings::SrvDeleteOffBookLine(GetSelectedCompanyID(), key) >= 0)
            PostRefresh();
    } catch (...) {
        tellReplaceFailure(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
    }
}

TfrmQueryWareStockReplace* ShowOpeningOffBookStock(int rightNo, const QString& parentClassId)
{
    // The window can be closed, and so deleted, while ShowQuery runs; the QPointer then turns null
    // and null is returned. ShowForm is called only if the window is not visible yet.
    QPointer<TfrmQueryWareStockReplace> w = new TfrmQueryWareStockReplace;
    w->ShowQuery(rightNo, parentClassId, QString(), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
