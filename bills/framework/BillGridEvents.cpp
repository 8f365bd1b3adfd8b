// The base bill form's handlers around its detail grid: the colour/size grid-mode switch, the
// barcode cells of the modes, header labels renamed by the user, the stock columns, the sort by
// goods group and the column layout of the window that is activated.
#include "bills/framework/BaseBillForm.h"

#include "bills/entry/checks/uBillCheckScarcityWare.h"
#include "bills/entry/checks/uEditBillDefaultConfig.h"
#include "controls/edit/ExEdit.h"

#include "bills/framework/BillColorSize.h"
#include "bills/framework/BillGridColumns.h"
#include "bills/framework/BillGridModeConvert.h"
#include "bills/framework/BillRowMerge.h"
#include "bills/framework/BillWareLookup.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/LookSettings.h"
#include "forms/MessageForm.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace gridevents_detail {

// Double clicks on the header labels and the activation of the window.
class GridEventsFilter : public QObject {
public:
    // The form is both the parent and the watched object: Qt deletes the filter with the form, so
    // form_ needs no check for a deleted window.
    explicit GridEventsFilter(TfrmBaseBillForm* form) : QObject(form), form_(form) {}

protected:
    // Handles three events: a double click on a label, a mouse release on the voucher number and
    // the activation of the form. Only a double click that was handled returns true and stops
    // there; the other two go on to their receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The voucher number is left out because a click on it already opens the voucher; without
        // this test a double click would also offer to rename it.
        if (event->type() == QEvent::MouseButtonDblClick && watched != form_->lblVoucherNo) {
            if (auto* label = qobject_cast<QLabel*>(watched)) {
                // A label the family gives a double click of its own (现金 on the account label)
                // keeps it; any other is renamed.
                if (static_cast<QObject*>(form_)->eventFilter(watched, event))
                    return true;
                // Reached only after the form's own eventFilter has declined the event. That call
                // goes through QObject because eventFilter is public there, whatever access the
                // form's override has.
                form_->AllLabelDBClick(label);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && watched == form_->lblVoucherNo) {
            form_->bbVoucherClick(); // the voucher number opens the voucher as 凭证 does
        } else if (event->type() == QEvent::WindowActivate && watched == form_) {
            // One column layout serves every bill window: the activated one lays out its own.
            if (ycb::bills::IsColorSizeProfile())
                form_->ApplyColorSizeLayout(form_->GridMode);
            maximiseByTheWorkstationsRule();
        }
        return false;
    }

    // An activated MDI window is maximised again when the workstation keeps its windows
    // maximised or the screen is narrower than 1024 pixels.
    void maximiseByTheWorkstationsRule() const
    {
        // Null when the form is not held by an MDI sub-window; there is then nothing to maximise.
        QMdiSubWindow* sub = form_->SubWindow();
        if (!sub || sub->isMaximized())
            return;
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The width is that of the primary screen in Qt's device-independent pixels, so 1023
        // maximises and 1024 does not. Without a screen only the workstation's setting decides.
        if (LookSettings().AutoMaxWindows || (screen && screen->geometry().width() < 1024))
            sub->showMaximized();
    }

private:
    TfrmBaseBillForm* form_;
};

// Column numbers as Cell, SetCell and SetGridCell take them. Calls that want a position in the
// grid, such as GridCol, SetCol and GetColWidths, first need GetColByColIndex, which can give a
// negative result.
constexpr int kGridEventsQty = 17;
constexpr int kGridEventsStock = 3;
constexpr int kGridEventsBarcode = 6;
constexpr int kGridEventsStockQty = 48;
constexpr int kGridEventsVirtualQty = 49;

// The transfer types count from the second warehouse.
bool fromSecondStock(int billType)
{
    // For these four types the stock lookup falls back on StockID2, for every other type on
    // StockID.
    return billType == 136 || billType == 137 || billType == 222 || billType == 223;
}

QString tellGridEvent(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
    return answer;
}

} // namespace gridevents_detail

// Call it once, after the labels, MainGrid, pnlBottom, TBToolbar1 and tbInputBill exist: it
// attaches to the labels it finds at that moment and uses the others at once. A second call would
// install a second filter and another set of mode buttons.
void TfrmBaseBillForm::InstallGridEvents()
{
    using gridevents_detail::GridEventsFilter;
    auto* filter = new GridEventsFilter(this);
    installEventFilter(filter);
    // Labels without an object name are skipped because that name is part of the key under which a
    // new text is stored; unnamed ones would all share one key. The four named labels cannot be
    // renamed either.
    for (QLabel* label : findChildren<QLabel*>())
        if (!label->objectName().isEmpty() && label != lblCaption && label != lblAuditingPic && label != lblStatus
            && label != lblSummary)
            label->installEventFilter(filter);
    // The grid is entered when the focus comes from another control of this window: not from its
    // own cell editor, nor back from a dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Qt passes a null `old` when the application regains the focus from another program, so
        // coming back to the grid that way does not count as entering it.
        if (!MainGrid || !now || !old || (now != MainGrid && !MainGrid->isAncestorOf(now)))
            return;
        if (old == MainGrid || MainGrid->isAncestorOf(old) || old->window() != now->window())
            return;
        MainGridEnter();
    });

    // `slot` is a reference to the form's own pointer, so assigning b.slot in the loop sets
    // sbStandardGrid and the others, even though the table is const.
    struct ModeButton {
        QToolButton*& slot;
        const char* name;
        const char16_t* hint;
    };
    // The order is the grid mode: the first entry gets tag 1, the last tag 4. sbStandardGridClick
    // lists the buttons in the same order, so both must change together.
    const ModeButton buttons[] = {{sbStandardGrid, "sbStandardGrid", u"合并数量模式"},
                                  {sbMoreSizeGrid, "sbMoreSizeGrid", u"尺码多列模式"},
                                  {sbMoreColorGrid, "sbMoreColorGrid", u"颜色多列模式"},
                                  {sbColorSzieGrid, "sbColorSzieGrid", u"颜色尺码明细模式"}};
    auto* bottom = qobject_cast<QHBoxLayout*>(pnlBottom->layout());
    const bool apparel = ycb::bills::IsColorSizeProfile();
    int tag = 0;
    for (const ModeButton& b : buttons) {
        b.slot = new QToolButton(pnlBottom);
        b.slot->setObjectName(QLatin1String(b.name));
        b.slot->setText(QString::fromUtf16(b.hint));
        b.slot->setToolTip(QString::fromUtf16(b.hint));
        // The tag is raised here, before it is used as insert position (tag - 1, so 0 to 3) and
        // copied into the click handler. Moving this line down would give the buttons the wrong
        // modes.
        b.slot->setProperty(TagProperty, ++tag);
        // The buttons are made in every profile and merely hidden outside the colour/size one, so
        // the pointers are set either way.
        b.slot->setVisible(apparel);
        if (bottom)
            bottom->insertWidget(tag - 1, b.slot);
        connect(b.slot, &QToolButton::clicked, this, [this, tag] { sbStandardGridClick(tag); });
    }

    tbQuantityCol = new QAction(QStringLiteral("库存数量"), this);
    tbQuantityCol->setObjectName(QStringLiteral("tbQuantityCol"));
    tbQuantityCol->setShortcut(QKeySequence(QStringLiteral("Alt+T")));
    // This context fires the shortcut while the focus is inside a widget that owns the action. The
    // form therefore gets the action too, by addAction below; on the toolbar alone Alt+T would not
    // work from the grid.
    tbQuantityCol->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(tbQuantityCol, &QAction::triggered, this, [this] { tbQuantityColClick(); });
    tbClassGroupSort = new QAction(QStringLiteral("按分组排序"), this);
    tbClassGroupSort->setObjectName(QStringLiteral("tbClassGroupSort"));
    connect(tbClassGroupSort, &QAction::triggered, this, [this] { tbClassGroupSortClick(); });
    // A handler set earlier is kept, so a window that wants its own must assign it before this
    // call.
    if (!MainGrid->OnClickMenuEvent)
        MainGrid->OnClickMenuEvent = [this](QObject* item, bool& allowed) { MainGridClickMenuEvent(item, allowed); };
    // The trading window makes 默认单头 and 库存检查 among its own items.
    if (!tbDefaultBill) {
        tbDefaultBill = new QAction(QStringLiteral("默认单头"), this);
        tbDefaultBill->setObjectName(QStringLiteral("tbDefaultBill"));
        connect(tbDefaultBill, &QAction::triggered, this, [this] { tbDefaultBillClick(); });
        TBToolbar1->insertAction(tbInputBill, tbDefaultBill);
    }
    if (!tbCheckQty) {
        tbCheckQty = new QAction(QStringLiteral("库存检查"), this);
        tbCheckQty->setObjectName(QStringLiteral("tbCheckQty"));
        tbCheckQty->setShortcut(QKeySequence(QStringLiteral("Alt+Q")));
        tbCheckQty->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(tbCheckQty, &QAction::triggered, this, [this] { tbCheckQtyClick(); });
        TBToolbar1->insertAction(tbInputBill, tbCheckQty);
        addAction(tbCheckQty);
    }
    // Each insertAction puts its item directly before tbInputBill, so the order of the calls is
    // the order on the toolbar: when all four are made here, 默认单头, 库存检查, 库存数量, 按分组排序.
    TBToolbar1->insertAction(tbInputBill, tbQuantityCol);
    TBToolbar1->insertAction(tbInputBill, tbClassGroupSort);
    addAction(tbQuantityCol);
}

void TfrmBaseBillForm::MainGridEnter()
{
    // The cell's text before editing: the row's recalculation compares against it.
    SuspendRecalc = false;
    TakeGridCell();
}

// `tag` is the wanted grid mode, 1 to 4. Both refusals come before anything is changed, so a
// refused switch leaves the mode, the rows and the buttons as they were.
void TfrmBaseBillForm::sbStandardGridClick(int tag)
{
    using gridevents_detail::tellGridEvent;
    QToolButton* const buttons[] = {sbStandardGrid, sbMoreSizeGrid, sbMoreColorGrid, sbColorSzieGrid};
    if (tag < 1 || tag > 4 || !MainGrid || !ycb::bills::IsColorSizeProfile())
        return;
    if (tag == 3) {
        TClientDataSet ds;
        // One row is enough to refuse mode 3: it is a goods record with NodeSum 0 and no entry in
        // AAAACIA, and its name goes into the message. A query that fails or finds nothing lets
        // the switch go on.
        if (PrepareSQLInto(ds, QStringLiteral("select Top 1 LongName from AAAAAFT where NodeSum =0 And Not SelfID In "
                                              "(select WareID from AAAACIA)"))
                >= 0
            && ds.Active() && !ds.IsEmpty()) {
            ds.First();
            tellGridEvent(QStringLiteral("提示"), QStringLiteral("要使用颜色多列模式，必须所有商品资料选入颜色，[")
                                                    + ds.FieldByName(QStringLiteral("LongName")).AsString()
                                                    + QStringLiteral("]颜色为空."));
            return;
        }
    }
    if (GridMode == 1 && tag != 1) {
        // Leaving mode 1 needs a quantity on every row with goods. A cell of 0 or one that parses
        // to zero stops the switch at the first such row, while -5 passes because the absolute
        // value is compared.
        for (int row = 1; row < MainGrid->RowCount(); ++row)
            if (RowHasWare(row) && std::abs(ParseFloat(Cell(gridevents_detail::kGridEventsQty, row))) < ycb::bills::kZero) {
                const QToolButton* b = buttons[tag - 1];
                tellGridEvent(QStringLiteral("提示"), QStringLiteral("选择商品后立刻切换") + (b ? b->toolTip() : QString())
                                                        + QStringLiteral("，请先录入数量！"));
                return;
            }
    }
    // Choosing the current mode converts nothing but still refreshes the buttons, the quantity
    // column and the barcodes.
    if (tag != GridMode) {
        if (findChild<QWidget*>(QStringLiteral("MainGrid2")))
            GridMode = tag; // a window of two grids lays out its own lines
        else
            ycb::bills::ChangeBillGridMode(*this, tag, RowCellsReader);
    }
    // From here on GridMode is read instead of `tag`, so the disabled button is that of the mode
    // the form is actually in.
    for (int k = 0; k < 4; ++k)
        if (buttons[k])
            buttons[k]->setEnabled(k + 1 != GridMode);
    if (GridMode == 1) {
        // In mode 1 the quantity column becomes read-only and current; a negative position means
        // the grid has no such column.
        const int qty = MainGrid->GetColByColIndex(gridevents_detail::kGridEventsQty);
        if (qty >= 0) {
            MainGrid->GridCol(qty)->EditReadOnly = true;
            MainGrid->SetCol(qty);
        }
    }
    FillRowBarcodes(MainGrid, BillRows);
}

void TfrmBaseBillForm::FillRowBarcodes(TStringExGrid* grid, ycb::bills::BillRows& rows)
{
    if (!grid || !ycb::bills::IsColorSizeProfile())
        return;
    // Grid row n belongs to rows[n], and row 0 is the heading, so both start at 1. The shorter of
    // the two ends the loop.
    for (int row = 1; row < grid->RowCount() && size_t(row) < rows.size(); ++row) {
        const ycb::bills::BillRow& r = rows[size_t(row)];
        if (r.SelfID.isEmpty())
            continue;
        // Mode 4 fills the cells from the row's goods, colour and size IDs; the other modes write
        // the row's stored barcode. Rows without a SelfID keep their cells.
        if (GridMode == 4)
            ycb::bills::FillColorSizeCells(r.SelfID, r.ColorID, r.SizeID, grid, row);
        else
            grid->SetGridCell(gridevents_detail::kGridEventsBarcode, row, r.BarCode);
    }
}

void TfrmBaseBillForm::AllLabelDBClick(QLabel* label)
{
    if (!label)
        return;
    QString text = label->text();
    if (InputTextBox(2, QStringLiteral("标签_") + label->toolTip(), QStringLiteral("请输入新标签的名称："), text) != 1)
        return;
    // The key joins form class, bill type and label name, as in TfrmBaseBillForm_136_lblX, so the
    // same label can have another text for each bill type. Changing a class or object name gives a
    // key that no longer matches the stored one.
    const QString key = QString::fromLatin1(metaObject()->className()) + QLatin1Char('_') + QString::number(BillType)
                        + QLatin1Char('_') + label->objectName();
    WriteLabelIni(key, text.trimmed(), QStringLiteral("BillLabelConfig"));
    label->setText(text);
}

void TfrmBaseBillForm::tbQuantityColClick()
{
    using namespace gridevents_detail;
    const int pos = MainGrid->GetColByColIndex(kGridEventsStockQty);
    // A column of width 0 counts as hidden. The check comes first so that no stock is looked up
    // for figures nobody would see.
    if (pos < 0 || MainGrid->GetColWidths(pos) <= 0) {
        tellGridEvent(QStringLiteral("错误"), QStringLiteral("表格中没有配置显示库存数量列，请先点配置按扭显示此列!"),
                      QStringLiteral("stop"));
        return;
    }
    const QString formStock = fromSecondStock(BillType) ? StockID2 : StockID;
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowHasWare(row))
            continue;
        ycb::bills::BillRow& r = BillRows[size_t(row)];
        // An empty row warehouse is filled from the header and stays in the row, so this command
        // changes the bill's lines as well as the display. It must precede the lookup, which reads
        // r.StockID; a row with its own warehouse keeps it.
        if (r.StockID.isEmpty() && !formStock.isEmpty()) {
            r.StockID = formStock;
            SetCell(kGridEventsStock, row, ycb::GetLongNameByID(QStringLiteral("AAAAAEO"), formStock));
        }
        double stock = 0, available = 0;
        ycb::bills::GetWareStockQuantities(r.SelfID, r.StockID, r.PositionID, r.WareNumber, 0, BillID, r.UnitRate, stock,
                                           available);
        SetCell(kGridEventsStockQty, row, RoundByKindText(dkQuantity, stock));
        SetCell(kGridEventsVirtualQty, row, RoundByKindText(dkQuantity, available));
    }
}

void TfrmBaseBillForm::MainGridClickMenuEvent(QObject* item, bool& allowed)
{
    if (!item)
        return;
    const QString name = item->objectName();
    // Only these four menu items are checked, against right 6 or 7 of the bill type; for any other
    // item `allowed` keeps the value it came with.
    if (name == QLatin1String("HMenuItem3") || name == QLatin1String("HMenuItem4") || name == QLatin1String("HMenuItem5"))
        allowed = CheckRight(BillType, 6, true);
    else if (name == QLatin1String("HMenuItem10"))
        allowed = CheckRight(BillType, 7, true);
}

void TfrmBaseBillForm::tbDefaultBillClick()
{
    if (EditBillDefaultConfig(BillType))
        ApplyDefaultHeader();
}

void TfrmBaseBillForm::ApplyDefaultHeader()
{
    const TBillDefaults d = ReadBillDefaults(BillType);
    // The family's header edits by name; the windows spell a few of them their own way.
    auto edit = [this](std::initializer_list<const char*> names) -> TExEdit* {
        // The first name found wins, so the order of the list matters: a window with both
        // end_stock_edit and begin_stock_edit shows the second warehouse in end_stock_edit.
        for (const char* n : names)
            if (auto* e = findChild<TExEdit*>(QLatin1String(n)))
                return e;
        return nullptr;
    };
    // An empty stored value is no default: the header keeps what it holds.
    auto take = [&](TBillDefaultField field, QString& id, TExEdit* target, const char* table) {
        const QString& stored = d.Ids[size_t(field)];
        if (stored.isEmpty())
            return;
        // The ID is set even when the window has no matching edit, as `target` may be null; only
        // the visible text depends on it.
        id = stored;
        const QString name = ycb::GetLongNameByID(QString::fromLatin1(table), id);
        if (!name.isEmpty() && target)
            target->setText(name);
    };
    take(bdClient, ClientID, edit({"Client_Edit"}), "AAAAABY");
    take(bdFreight, FreightID, edit({"Freight_Edit"}), "AAAAACL");
    take(bdStock1, StockID, edit({"stock_edit"}), "AAAAAEO");
    take(bdStock2, StockID2, edit({"end_stock_edit", "begin_stock_edit"}), "AAAAAEO");
    take(bdPerson, PersonID, edit({"person_edit"}), "AAAAADG");
    take(bdBranch, projectid, edit({"project_edit"}), "AAAAABS");
    take(bdAccount, AccountID, edit({"Account_edit", "account_edit"}), "AAAAAMF()");
    // The price mode follows the client, so it is read again only when a default client was taken
    // above, and ClientID already holds the new one. A field reading 2 gives 2; a blank or
    // non-numeric one gives -1.
    if (!d.Ids[bdClient].isEmpty()) {
        bool ok = false;
        const int mode = ycb::GetFieldByID(QStringLiteral("AAAAABY"), ClientID, QStringLiteral("ApplyPriceMode")).toInt(&ok);
        ClientPriceMode = ok ? mode : -1;
    }
}

void TfrmBaseBillForm::tbCheckQtyClick()
{
    CheckBillLinesStock(*this);
}

void TfrmBaseBillForm::tbClassGroupSortClick()
{
    // Grid and BillRows are sorted in one call because they are matched by row number; reordering
    // just one would pair lines with the wrong goods.
    ycb::bills::SortBillRowsByGroup(RowGrid(), BillRows);
}
