/*
 * Lists goods lent out, borrowed in or held for repair, per partner and goods, either as opening
 * figures or as current stock. PseudoID selects one of four such stocks and stands in for a
 * warehouse id in the server, serial number and size calls, while Opening decides which toolbar
 * actions exist and what opening a row does. In opening mode tbEditClick passes a line to the
 * modal dialog at the end, then deletes the stored line and saves the new one. In current mode a
 * row leads to its detailed ledger. Partner and goods ids of the current row come from the link
 * grid through linkCell.
 */
#include "queries/openings/uQueryWareStockBorrow.h"

#include "bills/entry/lines/uQuerySerialNo.h"
#include "bills/framework/BillColorSize.h"
#include "queries/openings/OpeningCalls.h"
#include "queries/openings/OpeningFrame.h"
#include "queries/openings/OpeningShared.h"
#include "queries/openings/uBillInitLendBorrowBill.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "core/lookup/WareLookups.h"
#include "core/lookup/WareUtils.h"
#include "core/util/NumberUtils.h"
#include "masterdata/colorsize/uBillColorSizeInput.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/ledgers/uQueryDetailAccountBook.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Slots of the link grid. The partner and goods ids together with PseudoID and the company
// identify a line.
enum : int { blRecNo = 0, blSelfID = 1, blIndexID = 2, blPartner = 19, blGoods = 20, blLinkCount = 21 };
// Without this right the amount column is masked.
constexpr int kBorrowCostRight = 529;
constexpr int kBorrowSerialRight = 587;

void tellBorrowFailure(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("error"));
}

} // namespace

// Also serves as the validity test for a pseudo id: ShowLendBorrowStock opens nothing when the
// title is empty. A further kind of stock needs an entry here first.
QString TfrmQueryWareStockBorrow::StatusTitle(const QString& id)
{
    if (id == QLatin1String("9999999999"))
        return QStringLiteral("借出商品状况");
    if (id == QLatin1String("9999999998"))
        return QStringLiteral("借进商品状况");
    if (id == QLatin1String("9999999996"))
        return QStringLiteral("客户维修品库存");
    if (id == QLatin1String("9999999997"))
        return QStringLiteral("返厂待修品库存");
    return QString();
}

TfrmQueryWareStockBorrow::TfrmQueryWareStockBorrow(const QString& pseudoId, bool opening, QWidget* parent)
    : TfrmBaseQueryForm(parent), PseudoID(pseudoId), Opening(opening)
{
    setObjectName(QStringLiteral("frmQueryWareStockBorrow"));
    // Closing deletes the form, so callbacks and the opening function hold it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    tbAdd = ToolItem(QStringLiteral("tbAdd"));
    tbEdit = ToolItem(QStringLiteral("tbEdit"));
    tbDel = ToolItem(QStringLiteral("tbDel"));
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbSerialNo = ToolItem(QStringLiteral("tbSerialNo"));
    tbSerialNo->setText(QStringLiteral("序列号"));
    for (QAction* a : {tbAdd, tbEdit, tbDel, tbDetail, tbSerialNo, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    // Size details exist only under the colour and size profile; elsewhere the button is hidden.
    ToolItem(QStringLiteral("tbColorSize"))->setVisible(ycb::openings::ColourSizeProfile());
    connect(tbAdd, &QAction::triggered, this, &TfrmQueryWareStockBorrow::tbAddClick);
    connect(tbEdit, &QAction::triggered, this, &TfrmQueryWareStockBorrow::tbEditClick);
    connect(tbDel, &QAction::triggered, this, &TfrmQueryWareStockBorrow::tbDelClick);
    connect(tbDetail, &QAction::triggered, this, &TfrmQueryWareStockBorrow::tbDetailClick);
    connect(tbSerialNo, &QAction::triggered, this, &TfrmQueryWareStockBorrow::tbSerialNoClick);
    connect(ToolItem(QStringLiteral("tbColorSize")), &QAction::triggered, this, &TfrmQueryWareStockBorrow::tbColorSizeClick);
    // Filled before the signal is connected, so that filling the selector does not ask for a
    // refresh.
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryWareStockBorrow::DefineColumns()
{
    QueryOptions = qoAskCondition;
    QueryTitle = (Opening ? QStringLiteral("期初") : QString()) + StatusTitle(PseudoID);
    if (Opening) {
        // The pending state is asked once and the other two buttons copy it, so the three cannot
        // disagree.
        tbAdd->setEnabled(IsOpeningPending());
        tbEdit->setEnabled(tbAdd->isEnabled());
        tbDel->setEnabled(tbAdd->isEnabled());
        tbDetail->setVisible(false);
    } else {
        // Current stock is not edited from here, so these actions are hidden and the ledger button
        // stays.
        for (QAction* a : {tbAdd, tbEdit, tbDel})
            a->setVisible(false);
    }
    DefColCount = bcColCount;
    auto col = [this](int i, const QString& caption, TDataTypePro type = dpString, TControlType control = ctDefault) {
        // The caption doubles as the field name: the result set names its columns 单位名称, 数量, 金额 and
        // so on. Rewording a caption here would cut the column off from its data. The row number
        // has no field.
        ycb::openings::SetQueryColumn(Columns[size_t(i)], caption, i == bcRowNo ? QString() : caption, type, control);
    };
    col(bcRowNo, QStringLiteral("序号"));
    col(bcPartner, QStringLiteral("单位名称"));
    col(bcName, QStringLiteral("商品名称"));
    col(bcStandard, QStringLiteral("商品规格"));
    col(bcWareType, QStringLiteral("商品型号"));
    col(bcCode, QStringLiteral("商品编号"));
    col(bcQuantity, QStringLiteral("数量"), dpQuantity);
    col(bcReferQty, QStringLiteral("参考数量"), dpQuantity);
    // Option 24 switches the reference quantity on; without it the column is both masked and
    // marked as a system column.
    Columns[bcReferQty].ColSystem = !SysOption(24);
    Columns[bcReferQty].ColMasked = !SysOption(24);
    col(bcAmount, QStringLiteral("金额"), dpCurrency, ctCurrency);
    Columns[bcAmount].ColMasked = !CheckRight(kBorrowCostRight, 1, false);
    LinkColCount = blLinkCount;
    // Slots 3 to 18 get no field in this list, so they are emptied before the five used ones are
    // named.
    for (int i = 0; i < blLinkCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[blRecNo] = QStringLiteral("RecNo");
    LinkField[blSelfID] = QStringLiteral("SelfID");
    LinkField[blIndexID] = QStringLiteral("IndexID");
    LinkField[blPartner] = QStringLiteral("B_ID");
    LinkField[blGoods] = QStringLiteral("P_ID");
    WareColAnchor = bcWareType;
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQueryWareStockBorrow::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    // The wait cursor is stacked by Qt, so each way out, the exception included, has to restore it
    // exactly once and before a message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int r = 0;
    try {
        // 'B' asks for the opening figures and 'E' for the current ones.
        r = ycb::openings::SrvPrepareLendBorrowStock(QueryDataSet, GetSelectedCompanyID(), CSGridMode, PseudoID,
                                                     Opening ? QLatin1Char('B') : QLatin1Char('E'));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        tellBorrowFailure(QStringLiteral("连接服务器失败，请检查网络是否正确连接。"));
        return false;
    }
    QApplication::restoreOverrideCursor();
    if (r == -100) {
        tellBorrowFailure(QStringLiteral("参数类型不正确。"));
        return false;
    }
    // An opening list with no result still counts as loaded, so that the form opens and a first
    // line can be added. For current stock the user is told and the load fails.
    if (r < 0 && !Opening) {
        QString answer;
        ShowMessageForm(QStringLiteral("信息"), QStringLiteral("在当前库存商品中没有查询到相关记录！"), QStringLiteral("myok"), answer,
                        QStringLiteral("warning"));
        return false;
    }
    return true;
}

QString TfrmQueryWareStockBorrow::linkCell(int col) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, MainGrid->Row()) : QString();
}

// Row numbers of records start at 1; rows without a record are not opened.
bool TfrmQueryWareStockBorrow::CanOpenRow() { return ParseInt(linkCell(blRecNo)) > 0; }

void TfrmQueryWareStockBorrow::OpenRowDetail()
{
    if (Opening)
        tbEditClick();
    else
        tbDetailClick();
}

bool TfrmQueryWareStockBorrow::ownCompany(bool administratorToo)
{
    // With false, user 00000 passes for any company. With true that exemption is gone and the
    // selector has to show the login company for everyone. Edit and delete ask with false at the
    // start and with true just before writing, so 00000 can look at another company's line in the
    // dialog but is stopped before the change.
    if ((!administratorToo && GetUserID() == QLatin1String("00000")) || GetSelectedCompanyID() == GetCompanyID())
        return true;
    ycb::openings::TellOtherCompany();
    return false;
}

void TfrmQueryWareStockBorrow::tbDetailClick()
{
    if (ParseInt(linkCell(blRecNo)) < 1)
        return;
    TLedgerRequest q;
    q.RightNo = RightNo;
    // The two repair stocks use ledger kind 'X' and find their account by name; lent and borrowed
    // goods use 'L' and a system account.
    const bool repair = PseudoID == QLatin1String("9999999996") || PseudoID == QLatin1String("9999999997");
    q.Kind = repair ? QLatin1Char('X') : QLatin1Char('L');
    if (PseudoID == QLatin1String("9999999999"))
        q.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_LENDOUT_GOODS_ID"));
    else if (PseudoID == QLatin1String("9999999998"))
        q.AccountID = ycb::SystemAccountID(QStringLiteral("ACCOUNT_BORROWIN_GOODS_ID"));
    else
        q.AccountID = ycb::GetAccountIDByName(PseudoID == QLatin1String("9999999996") ? QStringLiteral("ACCOUNT_CLIENT_MAINTAIN_ID")
                                                                                     : QStringLiteral("ACCOUNT_BACK_MAINTAIN_ID"));
    // The pseudo id takes the place of a warehouse, which narrows the ledger to this stock.
    q.StockID = PseudoID;
    q.PartnerID = linkCell(blPartner);
    q.GoodsID = linkCell(blGoods);
    q.CompanyID = GetSelectedCompanyID();
    ShowDetailAccountBook(q);
}

void TfrmQueryWareStockBorrow::tbAddClick()
{
    if (!Opening || !ownCompany(false))
        return;
    // Narrows the partner picker: 1 for goods lent out, 2 for goods borrowed in, 0 for the repair
    // stocks.
    const int partnerKind = PseudoID == QLatin1String("9999999999") ? 1 : (PseudoID == QLatin1String("9999999998") ? 2 : 0);
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks, partnerKind, QString(), QString(),
                     QString(), GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    // The bill window may outlive this list; the QPointer turns its callback into nothing once the
    // list is gone.
    QPointer<TfrmQueryWareStockBorrow> self(this);
    OpenOpeningLendBorrowBill(picks[0].LongName, picks[0].SelfID.trimmed(), PseudoID, GetSelectedCompanyID(), [self] {
        if (self)
            self->PostRefresh();
    });
}

void TfrmQueryWareStockBorrow::tbEditClick()
{
    if (!Opening || !ownCompany(false))
        return;
    const int row = MainGrid->Row();
    if (ParseInt(linkCell(blRecNo)) < 1)
        return;
    // The old ids are kept apart because the dialog may change partner or goods, and the stored
    // line can be found only by the old pair.
    const QString oldPartner = linkCell(blPartner), oldGoods = linkCell(blGoods);
    QString partner = oldPartner, goods = oldGoods;
    double qty = ParseFloat(MainGrid->GetGridCell(bcQuantity, row)), refer = ParseFloat(MainGrid->GetGridCell(bcReferQty, row));
    // With quantity 0 the amount starts at 0 as well, matching the unit price of 0 the dialog then
    // shows.
    double amount = qty != 0 ? ParseFloat(MainGrid->GetGridCell(bcAmount, row)) : 0.0;
    const bool strict = ycb::IsStrictSerialWare(goods);
    QString serials;
    // Read under the old partner and goods, before the dialog can change either.
    ycb::LoadStockSerialNos(QStringLiteral("StockBorrow"), 0, PseudoID, goods, partner, 0, GetSelectedCompanyID(), 0, serials);
    std::shared_ptr<ycb::bills::ColorSizeMatrix> cells;
    if (ycb::openings::ColourSizeProfile())
        ycb::bills::LoadStockColorSizes(QLatin1Char('B'), PseudoID, partner, cells, goods);
    if (!EditOpeningLendBorrowLine(partner, goods, MainGrid->GetGridCell(bcPartner, row), MainGrid->GetGridCell(bcName, row), qty, refer,
                                   amount, strict, serials, cells))
        return;
    // Checked again with no exemption for 00000, because from here on data is written.
    if (!ownCompany(true))
        return;
    // The old line goes first: a changed partner or goods moves the line.
    if (ycb::openings::SrvDeleteLendBorrowLine(GetSelectedCompanyID(), oldPartner, oldGoods, PseudoID) < 0)
        return;
    ycb::openings::TLendBorrowLine l;
    l.CompanyID = GetSelectedCompanyID();
    l.ClientID = partner;
    l.WareID = goods;
    // The dialog returns the total, so the unit price is derived from it: an amount of 50 for 4
    // pieces gives 12.5. The test for 0 guards the division.
    l.Quantity = qty, l.ReferQuantity = refer, l.Amount = amount, l.Price = qty != 0 ? amount / qty : 0.0;
    l.Place = PseudoID;
    l.SerialText = serials;
    const int r = ycb::openings::SrvSaveLendBorrowLine(l);
    // Success takes both saves: r is the key for the size cells, so a result of 57 with a failed
    // size save still falls through to the messages below. Without the colour and size profile, or
    // without cells, r alone decides.
    if (r >= 0 && !(ycb::openings::ColourSizeProfile() && cells && ycb::bills::SaveStockColorSizes(QLatin1Char('B'), r, cells.get()) < 0))
        return PostRefresh();
    // This code has its own message because the user can correct the cause: the goods do not allow
    // a reference quantity.
    if (r == -130)
        return ycb::openings::TellError(QStringLiteral("此种商品不可以使用参考数量功能！"));
    tellBorrowFailure(QStringLiteral("保存数据失败，请检查网络是否正确连接。"));
}

void TfrmQueryWareStockBorrow::tbDelClick()
{
    if (!Opening || !ownCompany(false))
        return;
    const int row = MainGrid->Row();
    if (ParseInt(linkCell(blRecNo)) < 1)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("删除商品"), QStringLiteral("确定要删除该商品吗？(") + MainGrid->GetGridCell(bcPartner, row) + QLatin1Char(')'),
                    QStringLiteral("myokcancel"), answer, QStringLiteral("warning"));
    // Only an explicit OK goes on. The company is tested after the question, directly before the
    // delete.
    if (answer != QLatin1String("myok") || !ownCompany(true))
        return;
    if (ycb::openings::SrvDeleteLendBorrowLine(GetSelectedCompanyID(), linkCell(blPartner), linkCell(blGoods), PseudoID) >= 0)
        PostRefresh();
}

void TfrmQueryWareStockBorrow::tbSerialNoClick()
{
    if (!CheckRight(kBorrowSerialRight, 1, true))
        return;
    QString chosen;
    // The flag after the table name is 1 for opening serial numbers and 0 for current ones.
    ShowSerialNoSelect(QStringLiteral("StockBorrow"), Opening ? 1 : 0, linkCell(blGoods), PseudoID, linkCell(blPartner), 0, 0, chosen,
                       GetSelectedCompanyID());
}

void TfrmQueryWareStockBorrow::tbColorSizeClick()
{
    const QString goods = linkCell(blGoods), partner = linkCell(blPartner);
    if (goods.isEmpty())
        return;
    // Cells and total are local and are dropped after the window closes, so nothing is saved from
    // here.
    std::shared_ptr<ycb::bills::ColorSizeMatrix> cells;
    ycb::bills::LoadStockColorSizes(QLatin1Char('B'), PseudoID, partner, cells, goods);
    double total = 0;
    // Called with mode 3, where the edit dialog's PickQuantity uses mode 1 and keeps the result.
    InputColorSizeQuantity(QLatin1Char('B'), 3, goods, QString(), partner, 1, cells, total);
}

// ---------------------------------------------------------------------------------- the line dialog

TfrmEditModifyIniStock::TfrmEditModifyIniStock(QWidget* parent) : TfrmBaseForm(parent)
{
    setObjectName(QStringLiteral("frmEditModifyIniStock"));
    setWindowTitle(QStringLiteral("修改期初库存"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Rows of the dialog from top to bottom. Only the reference quantity stores its label, because
    // that row may be hidden as a whole.
    const struct {
        TExEdit** edit;
        const char* name;
        const char* caption;
        QLabel** label;
    } fields[] = {
        {&Edit1, "Edit1", "往来单位：", nullptr}, {&Edit2, "Edit2", "商品全名：", nullptr}, {&edtQuantity, "edtQuantity", "期初数量：", nullptr},
        {&Edit5, "Edit5", "参考数量：", &Label5}, {&Edit4, "Edit4", "成本单价：", nullptr},
    };
    int row = 0;
    for (const auto& f : fields) {
        auto* label = new QLabel(QString::fromUtf8(f.caption), this);
        if (f.label)
            *f.label = label;
        *f.edit = new TExEdit(this);
        (*f.edit)->setObjectName(QLatin1String(f.name));
        (*f.edit)->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(*f.edit, row, 1);
        ++row;
    }
    // Partner and goods cannot be typed: each text stands for an id held in ClientID or WareID,
    // and the pickers set the two together.
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    Edit1->OnButtonClick = [this](QObject*) { PickPartner(); };
    Edit2->OnButtonClick = [this](QObject*) { PickGoods(); };
    edtQuantity->OnButtonClick = [this](QObject*) { PickQuantity(); };
    // The hidden field is still filled when the dialog opens and read on OK, so an existing
    // reference quantity passes through and is not lost.
    if (!SysOption(24)) {
        Label5->hide();
        Edit5->hide();
    }
    ycb::openings::AddDialogButtons(this, layout, QStringLiteral("确认"), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditModifyIniStock::btnOKClick);
}

void TfrmEditModifyIniStock::PickPartner()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    // Id and text are set together, then the goods picker follows at once. Cancelling that one
    // keeps the new partner with the goods chosen before.
    ClientID = picks[0].SelfID.trimmed();
    Edit1->setText(picks[0].LongName);
    PickGoods();
}

void TfrmEditModifyIniStock::PickGoods()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    WareID = picks[0].SelfID.trimmed();
    Edit2->setText(picks[0].LongName);
    // The goods are the last choice, so typing goes on at the quantity.
    edtQuantity->setFocus();
}

void TfrmEditModifyIniStock::PickQuantity()
{
    // Under the colour and size profile the quantity is the sum of the size cells, so it is set
    // from the total and the serial number window is not used.
    if (ycb::openings::ColourSizeProfile()) {
        double total = 0;
        if (InputColorSizeQuantity(QLatin1Char('B'), 1, OriginalWareID, QString(), OriginalClientID, 1, Cells, total))
            edtQuantity->setText(RoundByKindText(dkQuantity, total));
        return;
    }
    // The count goes in as typed and comes back as the number from the serial number window. The
    // field changes only when that window was confirmed.
    double count = ParseFloat(edtQuantity->text());
    if (InputBillSerialNo(QStringLiteral("StockBorrow"), 0, 0, SerialText, count, WareID, QString(), ClientID, 0, 0, true, 0))
        edtQuantity->setText(RoundByKindText(dkQuantity, count));
}

void TfrmEditModifyIniStock::btnOKClick()
{
    const double price = ParseFloat(Edit4->text()), qty = ParseFloat(edtQuantity->text());
    // Checked on the raw input before any rounding; when out of range, the dialog stays open with
    // the text as typed.
    if (ycb::IsInputOutOfRange(price, qty) || ycb::IsResultOutOfRange(price * qty))
        return;
    Quantity = RoundByKind(dkQuantity, qty);
    ReferQuantity = RoundByKind(dkQuantity, ParseFloat(Edit5->text()));
    // The price is rounded as an amount before it is multiplied. With two decimals, a price of
    // 1.006 counts as 1.01, and 100 pieces come to 101.00, not 100.60.
    Amount = RoundByKind(dkAmount, Quantity * RoundByKind(dkAmount, price));
    // Tested after rounding, so a tiny price whose total rounds to zero is refused like a zero or
    // negative one. The small limit takes the place of an exact comparison of doubles. The
    // reference quantity may be zero.
    if (Quantity < 0.00001 || Amount < 0.00001)
        return tellBorrowFailure(QStringLiteral("[期初数量]或[成本单价]都不能为零或为负数!"));
    accept();
}

bool TfrmEditModifyIniStock::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<TExEdit*>(watched);
    // A double click opens the same picker as the button in the field. The event is not consumed
    // and still reaches the base class.
    if (edit && event->type() == QEvent::MouseButtonDblClick) {
        if (edit == Edit1)
            PickPartner();
        else if (edit == Edit2)
            PickGoods();
        else if (edit == edtQuantity)
            PickQuantity();
    } else if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter opens the picker on partner and goods and moves on from the other fields.
            if (edit == Edit1)
                PickPartner();
            else if (edit == Edit2)
                PickGoods();
            else
                focusNextChild();
            // The key is consumed, so Enter does not travel on to the dialog, where it could press
            // the default button.
            return true;
        }
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

bool EditOpeningLendBorrowLine(QString& clientId, QString& wareId, const QString& clientName, const QString& wareName, double& quantity,
                               double& referQuantity, double& amount, bool strictSerial, QString& serialText,
                               std::shared_ptr<ycb::bills::ColorSizeMatrix>& cells)
{
    // The dialog works on its own members, and the caller's variables are assigned only after OK.
    // Cells is a shared pointer, so both sides refer to the same matrix while the dialog is open.
    TfrmEditModifyIniStock dlg;
    dlg.Cells = cells;
    // The original ids stay as they were while the pickers change ClientID and WareID.
    dlg.ClientID = dlg.OriginalClientID = clientId;
    dlg.WareID = dlg.OriginalWareID = wareId;
    dlg.SerialText = serialText;
    dlg.Edit1->setText(clientName);
    dlg.Edit2->setText(wareName);
    dlg.edtQuantity->setText(RoundByKindText(dkQuantity, quantity));
    dlg.Edit5->setText(RoundByKindText(dkQuantity, referQuantity));
    // The caller has a total, the dialog edits a unit price: 10 for 3 pieces shows as 3.3333.
    // Quantity 0 shows 0 and avoids the division.
    dlg.Edit4->setText(quantity != 0 ? FormatFloat(QStringLiteral("0.####"), amount / quantity) : QStringLiteral("0"));
    // When serial numbers or size cells determine the quantity, it cannot be typed and changes
    // only through PickQuantity.
    dlg.edtQuantity->setReadOnly(strictSerial || ycb::openings::ColourSizeProfile());
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    clientId = dlg.ClientID;
    wareId = dlg.WareID;
    quantity = dlg.Quantity;
    referQuantity = dlg.ReferQuantity;
    amount = dlg.Amount;
    serialText = dlg.SerialText;
    cells = dlg.Cells;
    return true;
}

TfrmQueryWareStockBorrow* ShowLendBorrowStock(int rightNo, const QString& pseudoId, bool opening, const QString& focusGoodsId)
{
    // An unknown pseudo id is turned away before a form is created.
    if (TfrmQueryWareStockBorrow::StatusTitle(pseudoId).isEmpty())
        return nullptr;
    QPointer<TfrmQueryWareStockBorrow> w = new TfrmQueryWareStockBorrow(pseudoId, opening);
    // The row to start on is searched by P_ID, the goods id, since the list has a line per partner
    // and goods.
    w->ShowQuery(rightNo, focusGoodsId, QStringLiteral("P_ID"), QStringLiteral("00000"));
    // The form may have closed and deleted itself during ShowQuery; the QPointer is then null, and
    // so is the result.
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
