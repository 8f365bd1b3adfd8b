/*
 * Opens the auto-parts stock bills and brings repair-order lines into them. OpenStockChangeBill_QP
 * lays out the header, lets the standard window open the bill, then fills in the repair order and
 * its required parts. Both repair imports run through tbInputBuyInClick with m_repairImport set
 * beforehand: SelectSourceRows reads that field to choose the parts list, and ImportSourceRow
 * reads it to decide whether the account class has to be carried over. InstallPartsBills hooks the
 * window into the bill openers and the workshop board.
 */
#include "repair/workshop/Bill_QP_StockChange.h"

#include "bills/framework/BillOpener.h"
#include "bills/stock/StockChangeBills.h"
#include "core/lookup/BillTypes.h"
#include "controls/edit/ExEdit.h"
#include "repair/RepairResult_QX.h"
#include "repair/order/RepairBillOpener.h"
#include "repair/workshop/BillManage_QX.h"
#include "repair/workshop/QueryCommBuyAndSals_QX.h"
#include "core/login/LoginContext.h"

#include <QAction>
#include <QLabel>
#include "repair/workshop/Bill_QP_Trade.h"


QString PartsStockCaption_QP(int billType)
{
    // An empty result is a signal, not a caption: OpenBill then leaves the title of the standard
    // window alone. A type added here gets its auto-parts title without further changes.
    switch (billType) {
    case 141: return QStringLiteral("汽配维修出库单");
    case 142: return QStringLiteral("汽配维修退货单");
    case 144: return QStringLiteral("其他入库单");
    case 145: return QStringLiteral("其他出库单");
    case 146: return QStringLiteral("低值易耗品领用单");
    case 147: return QStringLiteral("低值易耗品退还单");
    case 161: return QStringLiteral("汽配借进单");
    case 164: return QStringLiteral("汽配借出单");
    case 232: return QStringLiteral("汽配工具归还单");
    default: return {};
    }
}

TfrmBill_QP_StockChange::TfrmBill_QP_StockChange(QWidget* parent) : TPartsBillForm_QP<TfrmBillStockChange>(parent)
{
    setObjectName(QStringLiteral("frmBill_QP_StockChange"));
}

// ---- the bill framework's hooks ----------------------------------------------------------------

void TfrmBill_QP_StockChange::OpenBill(int billType, int billId, QChar state, QChar mode)
{
    TfrmBillStockChange::OpenBill(billType, billId, state, mode);
    // The order label of an issue bill lists what the order holds.
    if (billType == 141)
        if (QLabel* label = Head->Label(QStringLiteral("Bill")); label && label->actions().isEmpty()) {
            // The test for an empty action list keeps a second OpenBill on the same window from
            // adding the entry twice. The lambda reads QXBillID when the entry is clicked, so it
            // follows an order picked after opening. No target grid is passed, so the list has
            // nowhere to hand lines over to.
            auto* list = new QAction(QStringLiteral("出库配件列表"), label);
            list->setObjectName(QStringLiteral("pm_Bill_QX_1"));
            connect(list, &QAction::triggered, this,
                    [this] { ShowIssuedPartsList_QX(Record().QXBillID, QStringLiteral("BXCD"), nullptr, GetCompanyID()); });
            label->addAction(list);
            label->setContextMenuPolicy(Qt::ActionsContextMenu);
        }
    // A return imports the lines the order holds.
    QAction* repair = findChild<QAction*>(QStringLiteral("tbInputRepair"));
    // The action is found again by its object name, so reopening the window reuses it instead of
    // adding another. For types other than 142 an action left from an earlier return is hidden,
    // not deleted.
    if (billType == 142 && tbInputBillMenu) {
        if (!repair) {
            repair = tbInputBillMenu->addAction(QStringLiteral("接　车　单"));
            repair->setObjectName(QStringLiteral("tbInputRepair"));
            connect(repair, &QAction::triggered, this, &TfrmBill_QP_StockChange::tbInputRepairClick);
        }
        repair->setVisible(true);
        if (tbInputBill)
            tbInputBill->setVisible(true);
    } else if (repair) {
        repair->setVisible(false);
    }
    const QString caption = PartsStockCaption_QP(billType);
    if (!caption.isEmpty()) {
        setWindowTitle(caption);
        if (lblCaption)
            lblCaption->setText(caption);
    }
}

void TfrmBill_QP_StockChange::ShowBillPostError(int code, const QString& wareId, const QString& partnerId,
                                                const QString& stockId, const QString& fifth)
{
    ShowPostError_QX(code, wareId, partnerId, stockId, fifth);
}

void TfrmBill_QP_StockChange::GetNextHeaderEdit(QWidget* control, QWidget*& previous, int& kind, QWidget*& next)
{
    // The standard form works out its answer first; the override then replaces just the target
    // that follows the stock field. On 141 and 142 the focus thus goes from the stock to the
    // order, and all other steps stay as the standard form set them.
    TfrmBillStockChange::GetNextHeaderEdit(control, previous, kind, next);
    if ((BillType == 141 || BillType == 142) && control == stock_edit)
        next = Head->Value(QStringLiteral("Bill"));
}

TfrmBill_QP_StockChange* OpenStockChangeBill_QP(int billType, int billId, QChar state, QChar action,
                                                const std::function<void()>& onSaved, int repairOrderId)
{
    auto* form = new TfrmBill_QP_StockChange;
    if (onSaved)
        form->FOnBillSaved = [onSaved](TfrmBaseBillForm*, int, int, int) { onSaved(); };
    // The header fields depend on the bill type and have to exist before OpenBill runs, since
    // OpenBill looks up the order label in Head.
    form->Head->Load(billType);
    form->Head->Layout();
    form->SetupBillGridMode(billType);
    form->OpenBill(billType, billId, state, action);
    if (!form->FKeepOpen)
        return nullptr;
    // Assigned after OpenBill, so opening a stored bill cannot start an import through this
    // callback.
    form->Head->OnOrderPicked = [form] { form->TakeRequiredParts(); };
    if (repairOrderId != 0) {
        form->Head->FillFromRepairOrder(repairOrderId);
        // Should filling the header already have fired OnOrderPicked, this second call does no
        // harm: TakeRequiredParts returns as soon as it finds a row with goods.
        form->TakeRequiredParts();
    }
    form->ShowInMdiArea();
    return form;
}

void InstallPartsBills()
{
    using namespace ycb::bills;
    // The stock family's own opener turns auto-parts items into its standard window; installed
    // first, it runs after the pass-through below, which takes them to the variant.
    InstallStockChangeBills();
    // A second wrap would capture the wrapper itself as previous and lengthen the chain, so the
    // flag allows one wrap per run of the program.
    static bool wrapped = false;
    if (!wrapped) {
        wrapped = true;
        NewBillProc = [previous = NewBillProc](QObject* client, int billType, int variant) {
            if (variant == 1 && GetBillFamily(billType) == BillFamily::StockChange)
                return OpenBillByType_QX(client, billType, 0, QLatin1Char('B'), QLatin1Char('E'), 1, {});
            return previous(client, billType, variant);
        };
    }
    // State 'D' passes through and any other letter becomes 'B', so this window is opened with one
    // of those two. The callback is copied into a std::function, empty when the request has none,
    // which the opener tests before using it.
    RegisterPartsVariantOpener(BillFamily::StockChange, [](const BillOpenRequest& r) {
        OpenStockChangeBill_QP(r.billType, r.billId, r.state == QLatin1Char('D') ? QLatin1Char('D') : QLatin1Char('B'), r.mode,
                               r.onChange ? std::function<void()>(r.onChange) : std::function<void()>());
    });
    InstallTradePartsBills();
    TfrmBillManage_QX::Hooks().openStockBill = [](int billType, int repairOrderId, std::function<void()> onSaved) {
        OpenStockChangeBill_QP(billType, 0, QLatin1Char('B'), QLatin1Char('E'), onSaved, repairOrderId);
    };
}

void TfrmBill_QP_StockChange::tbInputRepairClick()
{
    // The framework's line import does the rest: the repair-goods item lends it its way in.
    m_repairImport = RepairImport::Issued;
    tbInputBuyInClick(306);
    m_repairImport = RepairImport::None;
}

void TfrmBill_QP_StockChange::TakeRequiredParts()
{
    // Lines are taken over for an issue bill that names an order and is not opened with mode 'I'.
    // One row with goods is enough to stop, so lines already entered are neither replaced nor
    // doubled.
    if (BillType != 141 || Record().QXBillID == 0 || OpenMode == QLatin1Char('I'))
        return;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (RowHasWare(r))
            return;
    // Lines the bill starts with are no import the summary should name.
    TExEdit* summary = findChild<TExEdit*>(QStringLiteral("base_edit"));
    const QString before = summary ? summary->text() : QString();
    m_repairImport = RepairImport::Required;
    tbInputBuyInClick(306);
    m_repairImport = RepairImport::None;
    if (summary)
        summary->setText(before);
}

bool TfrmBill_QP_StockChange::SelectSourceRows()
{
    if (m_repairImport == RepairImport::None)
        return TPartsBillForm_QP<TfrmBillStockChange>::SelectSourceRows();
    // The required parts are taken without showing a list. The issued parts are shown for ticking,
    // and a result of 1 means the user confirmed and the hand-over grid is filled.
    if (m_repairImport == RepairImport::Required)
        return TakeRequiredPartsList_QX(Record().QXBillID, SourceRowsPick.grid, GetCompanyID());
    return ShowIssuedPartsList_QX(Record().QXBillID, QStringLiteral("XCD"), SourceRowsPick.grid, GetCompanyID()) == 1;
}

void TfrmBill_QP_StockChange::ImportSourceRow(TStringExGrid* grid, ycb::bills::BillRows& rows, const QVariantList& values,
                                              int row)
{
    TPartsBillForm_QP<TfrmBillStockChange>::ImportSourceRow(grid, rows, values, row);
    if (m_repairImport == RepairImport::None)
        return;
    // FillFromWare comes first because it puts in the default account class; the class handed over
    // with the line then replaces it. The four cells from kHandOverAccount hold code, name, id and
    // letter, in that order. With an empty or zero id the default class stays.
    Parts->FillFromWare(row);
    const int classId = values.value(kHandOverAccount + 2).toInt();
    if (classId > 0)
        Parts->SetClass(row, classId, values.value(kHandOverAccount).toString(), values.value(kHandOverAccount + 1).toString(),
                        values.value(kHandOverAccount + 3).toString());
}
