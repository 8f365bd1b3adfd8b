// The production template editor: a product, the warehouse its components leave and the one
// the products enter, and per component the quantity one set takes; kept by the server through
// its template method, and turned into a draft production bill for a number of sets.
#include "bills/production/uBill_ProdTemplet.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/framework/BillRow.h"
#include "bills/framework/BillWareLookup.h"
#include "bills/framework/BillSummary.h"
#include "bills/production/ProductionCalls.h"
#include "bills/production/ProductionCosts.h"
#include "bills/trade/SellBuyPayload.h"
#include "bills/trade/TradeCalls.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/EditInputBox.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BaseRecord.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "core/util/XlsxSheet.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

using ycb::production::TemplateCallArgs;
using ycb::production::TemplateRowArgs;
using ycb::production::TemplateSaveArgs;
using ycb::production::TemplateSaveResult;

namespace {

// The pickers and the goods lookup get this value where a bill type is expected. The draft made
// from a template does not use it: it is stored as type 135.
constexpr int kTemplateBillType = -100;
const char* const kTplCaption = "生产模板--配料单";

// Used for refusals with the stop icon. OK is the one button, so the answer is not looked at.
void templetError(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), text, QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

void templetHint(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

double templetNumber(const QString& text) { return ParseFloat(text); }

// The first row of a lookup through the server's SQL, or false.
bool templetFirstRow(TClientDataSet& ds, const QString& sql)
{
    // On success the data set stays open at the rows found, and the caller reads on from there.
    return ycb::bills::PrepareTradeSQL(ds, sql) >= 0 && ds.Active() && !ds.IsEmpty();
}

// The goods a workbook row names, by barcode, else code (looked up by the server, no window),
// else name (through the picker, which asks when the name is not enough). False skips the row.
bool findImportedGoods(const QString& barcode, const QString& code, const QString& name, ycb::TBaseRecord& w)
{
    // A barcode takes precedence over the code: when both are given and the barcode is unknown,
    // the row is skipped without trying the code. The name counts only when both are empty.
    const QString key = !barcode.isEmpty() ? barcode : code;
    if (!key.isEmpty()) {
        QList<ycb::TBaseRecord> found;
        if (!ycb::bills::LoadWareIntoRow(kTemplateBillType, QString(), key, QString(), 1, found) || found.isEmpty())
            return false;
        // When the lookup finds several goods, the first one is taken without asking.
        w = found.first();
        return true;
    }
    if (name.isEmpty())
        return false;
    ycb::TBaseArray picks;
    // This call can open the picker, so an import of rows that carry names alone may stop for the
    // user. Cancelling skips the row.
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('2'), name, QStringLiteral("00000"), QString(), kTemplateBillType, 0, picks)
        || picks.isEmpty())
        return false;
    w = picks.first();
    return true;
}

// The goods' stock in a warehouse of the login company, all batches together.
double templetStockOf(const QString& ware, const QString& stock)
{
    // A component picked before the out warehouse is chosen gets a stock of 0, without a query.
    if (ware.isEmpty() || stock.isEmpty())
        return 0;
    TClientDataSet ds;
    if (!templetFirstRow(ds, QStringLiteral("select Quantity from AAAAAEY where WareID = %1 and StockID = %2 and CompanyID = %3")
                                 .arg(QuotedSql(ware), QuotedSql(stock), QuotedSql(GetCompanyID()))))
        return 0;
    // The table may hold several rows for one goods and warehouse; rows of 6 and 4 give 10.
    double sum = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        sum += ds.FieldByName(QStringLiteral("Quantity")).AsFloat();
    return sum;
}

} // namespace

// The reference allows the chooser to be replaced, for example by a test. It is one object for all
// windows, so a replacement lasts until it is set back.
std::function<QString(QWidget*)>& TfrmBillProdTemplet::ImportFileChooser()
{
    // A cancelled dialog returns an empty name, on which nExcelToInputClick does nothing.
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("Microsoft Excel 2013(*.xlsx)"));
    };
    return chooser;
}

// The function answers 1 to save and 2 to close without saving; closeEvent takes any other value
// as staying. Like the file chooser it is shared by all windows.
std::function<int(QWidget*)>& TfrmBillProdTemplet::SaveQuestion()
{
    static std::function<int(QWidget*)> ask = [](QWidget* parent) {
        return AskYesNoCancel(parent, QStringLiteral("提示"), QStringLiteral("当前单据未保存！要保存吗？"));
    };
    return ask;
}

// One data set is made here and reused for the header and the rows of a template, so whoever uses
// it closes it before the next read.
TfrmBillProdTemplet::TfrmBillProdTemplet(QWidget* parent) : TfrmBaseForm(parent), m_query(std::make_unique<TClientDataSet>())
{
    // The window is destroyed once it has closed. Code that keeps a pointer to it beyond that
    // needs a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBillProdTemplet"));
    FormStyle = fsMDIChild;
    buildControls();
    FormCreate();
    setWindowTitle(QString::fromUtf8(kTplCaption));
}

// Defined here because the data set is held by a unique_ptr, which needs the complete type to
// delete it.
TfrmBillProdTemplet::~TfrmBillProdTemplet() = default;

void TfrmBillProdTemplet::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Toolbar = new QToolBar(this);
    layout->addWidget(Toolbar);
    // The actions carry object names, and their handlers take no arguments, so the menu, the
    // keyboard and code can run the same command by triggering the action.
    auto item = [this](const char* name, const QString& caption, void (TfrmBillProdTemplet::*slot)()) {
        QAction* a = Toolbar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    tbDel = item("tbDel", QStringLiteral("删除"), &TfrmBillProdTemplet::tbDelClick);
    tbDraft = item("tbDraft", QStringLiteral("生成草稿"), &TfrmBillProdTemplet::tbDraftClick);
    TBItem1 = item("TBItem1", QStringLiteral("另存为"), &TfrmBillProdTemplet::TBItem1Click);
    tbSave = item("tbSave", QStringLiteral("保存"), &TfrmBillProdTemplet::tbSaveClick);
    tbExit = item("tbExit", QStringLiteral("退出"), &TfrmBillProdTemplet::tbExitClick);

    auto* header = new QWidget(this);
    auto* grid = new QGridLayout(header);
    // The button opens the full list without regard to the typed text. Enter, double click and the
    // checks on leaving the box are handled by eventFilter, which knows these three boxes by their
    // pointers.
    auto pickerEdit = [this, header](const char* name) {
        auto* e = new TExEdit(header);
        e->setObjectName(QString::fromLatin1(name));
        e->Button().SetVisible(true);
        e->OnButtonClick = [this, e](QObject*) { PickHeader(e, false); };
        e->installEventFilter(this);
        return e;
    };
    edtBillName = new QLineEdit(header);
    edtBillName->setObjectName(QStringLiteral("edtBillName"));
    // The server refuses longer names, so the box does not let one be typed.
    edtBillName->setMaxLength(100);
    edtBillName->installEventFilter(this);
    edtWareName = pickerEdit("edtWareName");
    edtinputStock = pickerEdit("edtinputStock");
    edtOutputStock = pickerEdit("edtOutputStock");
    edtQuantity = new TExEdit(header);
    edtQuantity->setObjectName(QStringLiteral("edtQuantity"));
    edtQuantity->setAlignment(Qt::AlignRight);
    // A set count of 0 is refused by GenerateDraft, so a number has to be typed or worked out
    // before a draft can be made.
    edtQuantity->setText(QStringLiteral("0"));
    edtQuantity->installEventFilter(this);
    bbMaxQuantity = new QPushButton(QStringLiteral("最大生产数量"), header);
    bbMaxQuantity->setObjectName(QStringLiteral("bbMaxQuantity"));
    connect(bbMaxQuantity, &QPushButton::clicked, this, [this] { bbMaxQuantityClick(); });
    auto label = [header](const QString& text) { return new QLabel(text, header); };
    grid->addWidget(label(QStringLiteral("模板名称")), 0, 0);
    grid->addWidget(edtBillName, 0, 1);
    grid->addWidget(label(QStringLiteral("生产商品")), 0, 2);
    grid->addWidget(edtWareName, 0, 3);
    grid->addWidget(label(QStringLiteral("入库仓库")), 1, 0);
    grid->addWidget(edtinputStock, 1, 1);
    grid->addWidget(label(QStringLiteral("出库仓库")), 1, 2);
    grid->addWidget(edtOutputStock, 1, 3);
    grid->addWidget(label(QStringLiteral("此次生产数量")), 2, 0);
    grid->addWidget(edtQuantity, 2, 1);
    grid->addWidget(bbMaxQuantity, 2, 2);
    layout->addWidget(header);

    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The link grid runs parallel to the visible one and holds the IDs behind each row: goods,
    // stored row, costing mode and unit. Whatever clears or moves a visible row has to do the same
    // there.
    MainGrid->SetCreateLinkGrid(true);
    layout->addWidget(MainGrid, 1);
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { MainGridKeyDown(key); };
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnButtonClick = [this](QObject*) { MainGridDblClick(); };
    // The event gives the position on the screen, while the rest of the form works with the
    // column's own index. The two can differ, so the position is translated; outside the column
    // range it is passed on as it is.
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        const TGridCol* c = col >= 0 && col < MainGrid->ColCount() ? MainGrid->GridCol(col) : nullptr;
        MainGridSelectCell(c ? c->ColIndex : col, row);
    };
    // The text at the start of an edit is kept so that opening a cell and leaving it unaltered is
    // no change. A flag that is already set stays set, whatever is edited afterwards.
    MainGrid->OnGetEditText = [this](QObject*, int, int, QString& value) { m_editBegin = value; };
    MainGrid->OnSetEditText = [this](QObject*, int, int, const QString& value) { SetModified(Modified || value != m_editBegin); };
    GridPopupMenu = new QMenu(this);
    nMenuDeleteRow = GridPopupMenu->addAction(QStringLiteral("删除当前行　Delete"));
    nMenuDeleteRow->setObjectName(QStringLiteral("nMenuDeleteRow"));
    connect(nMenuDeleteRow, &QAction::triggered, this, [this] { nMenuDeleteRowClick(); });
    nExcelToInput = GridPopupMenu->addAction(QStringLiteral("从EXCEL导入"));
    nExcelToInput->setObjectName(QStringLiteral("nExcelToInput"));
    connect(nExcelToInput, &QAction::triggered, this, [this] { nExcelToInputClick(); });

    bbSave = new QPushButton(QStringLiteral("保存"), this);
    bbSave->setObjectName(QStringLiteral("bbSave"));
    // The button goes through the toolbar action, so both follow the same path and the same
    // enabled state.
    connect(bbSave, &QPushButton::clicked, this, [this] {
        if (tbSave->isEnabled())
            tbSave->trigger();
    });
    layout->addWidget(bbSave, 0, Qt::AlignRight);
}

void TfrmBillProdTemplet::setupGridColumns()
{
    using namespace tplcol;
    // The row count comes from a system parameter. A missing one gives 50, and so does one that is
    // zero, negative or not a number; with the heading row the grid then has 51 rows.
    const int capacity = GetSysParam(QStringLiteral("BillRowCount"), QStringLiteral("50")).toInt();
    const QStringList captions{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("条码"),
                               QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("单位"), QStringLiteral("配套数量"),
                               QStringLiteral("库存数量"), QStringLiteral("长度"), QStringLiteral("宽度"), QStringLiteral("高度"),
                               QStringLiteral("颜色　"), QStringLiteral("自定义1"), QStringLiteral("自定义2"), QStringLiteral("备注")};
    std::vector<int> readOnly(Count, 0), shown(Count, 1), none(Count, 0);
    // These cells come from the goods record or the stock table, so the user cannot type into
    // them. Code and Name stay open because their text is what the picker searches for.
    for (int c : {Barcode, Standard, Type, Unit, Stock})
        readOnly[size_t(c)] = 1;
    MainGrid->SetupGridCols(Count, QStringList(), captions, {}, shown, none, readOnly, none);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    MainGrid->SetRowCount((capacity > 0 ? capacity : 50) + 1);
    for (int c : {Code, Name})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetControlType(ctButton);
    for (int c : {PerSet, Stock})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetDataTypePro(dpQuantity);
    for (int c : {Length, Width, Height})
        MainGrid->GridCol(MainGrid->GetColByColIndex(c))->SetDataTypePro(dpPrice);
    // Equal row counts let one row number address both grids without a range check for each.
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        link->SetColCount(5);
        link->SetRowCount(MainGrid->RowCount());
    }
    MainGrid->LoadColCustom(QString());
}

QString TfrmBillProdTemplet::cell(int col, int row) const { return MainGrid->GetGridCell(col, row); }
void TfrmBillProdTemplet::setCell(int col, int row, const QString& text) { MainGrid->SetGridCell(col, row, text); }
// Without a link grid every row reads as having no goods, and setLink does nothing.
QString TfrmBillProdTemplet::link(int col, int row) const
{
    return MainGrid->LinkGrid() ? MainGrid->LinkGrid()->Cells(col, row) : QString();
}
void TfrmBillProdTemplet::setLink(int col, int row, const QString& text)
{
    if (MainGrid->LinkGrid())
        MainGrid->LinkGrid()->SetCells(col, row, text);
}

// The row number cell is the mark of a used row: loading, picking and importing write it, and
// clearing the row removes it. Saving and drafting go by this mark.
bool TfrmBillProdTemplet::RowUsed(int row) const { return !cell(tplcol::RowNo, row).trimmed().isEmpty(); }

// Counting starts below the heading row and allows for gaps, since a deleted row may stay empty
// between used ones.
int TfrmBillProdTemplet::usedRowCount() const
{
    int n = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        n += RowUsed(r) ? 1 : 0;
    return n;
}

// The flag and both save buttons are set together, so saving is offered just while there is
// something to save.
void TfrmBillProdTemplet::SetModified(bool value)
{
    Modified = value;
    tbSave->setEnabled(value);
    bbSave->setEnabled(value);
}

// ---------------------------------------------------------------------------------------------
// Opening, loading and saving

bool TfrmBillProdTemplet::ShowTemplate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The columns and rows must exist before LoadTemplate writes into them.
    setupGridColumns();
    SetModified(false);
    m_editBegin.clear();
    m_rememberedRow = -1;
    m_rememberedCode.clear();
    m_restoreEnabled = true;
    const bool loaded = LoadTemplate();
    // The cursor is put back before the result is looked at, so a failed load does not leave the
    // wait cursor on.
    QApplication::restoreOverrideCursor();
    if (!loaded)
        return false;
    // The load itself is no change.
    connect(edtBillName, &QLineEdit::textChanged, this, [this] { SetModified(true); });
    connect(edtWareName, &QLineEdit::textChanged, this, [this] { SetModified(true); });
    return true;
}

// The header read passes the template in number and the row read passes it in templateId; the
// argument not needed is 0. The rows go into the given data set and the result code is returned.
int TfrmBillProdTemplet::readTemplate(const QString& part, const QVariant& number, const QVariant& templateId, TClientDataSet* into)
{
    TemplateCallArgs a;
    a.op = QStringLiteral("R");
    a.part = part;
    a.number = number;
    a.templateId = templateId;
    return ycb::production::SrvProductionTemplate(a, into);
}

bool TfrmBillProdTemplet::LoadTemplate()
{
    // Any mode but W starts an empty template. It is marked as changed at once so that the save
    // commands are enabled.
    if (Mode != QLatin1String("W")) {
        SetModified(true);
        return true;
    }
    SetModified(false);
    TClientDataSet& q = *m_query;
    readTemplate(QStringLiteral("Master"), OpenedTemplateID, 0, &q);
    for (q.First(); q.Active() && !q.Eof(); q.Next()) {
        // The result is searched for the opened ID instead of trusting that its first row is the
        // right one.
        if (q.FieldByName(QStringLiteral("ID")).AsString() != OpenedTemplateID.trimmed())
            continue;
        TemplateID = int(q.FieldByName(QStringLiteral("ID")).AsInteger());
        // PLongName is the template's own name, while LongName is that of the product.
        edtBillName->setText(q.FieldByName(QStringLiteral("PLongName")).AsString());
        edtWareName->setText(q.FieldByName(QStringLiteral("LongName")).AsString());
        WareID = q.FieldByName(QStringLiteral("WareId")).AsString();
        OutStockID = q.FieldByName(QStringLiteral("StockId")).AsString();
        edtOutputStock->setText(q.FieldByName(QStringLiteral("SLongName")).AsString());
        InStockID = q.FieldByName(QStringLiteral("StockId2")).AsString();
        edtinputStock->setText(q.FieldByName(QStringLiteral("S2LongName")).AsString());
        edtQuantity->setText(q.FieldByName(QStringLiteral("MakeQuantity")).AsString());
        break;
    }
    // The data set serves the row read next, so it is closed in between.
    q.Close();
    const int code = readTemplate(QStringLiteral("Detail"), 0, OpenedTemplateID, &q);
    if (!ShowResultCodeMessage(code))
        return false;
    int row = 1;
    // The loop also ends at the last grid row, so it cannot write beyond the grid when the
    // template has more rows than that.
    for (q.First(); q.Active() && !q.Eof() && row < MainGrid->RowCount(); q.Next(), ++row) {
        auto s = [&](const char* f) { return q.FieldByName(QString::fromLatin1(f)).AsString(); };
        auto n = [&](const char* f) { return RoundByKindText(dkQuantity, q.FieldByName(QString::fromLatin1(f)).AsFloat()); };
        // Rows are numbered from 1 without gaps, whatever gaps the grid had when the template was
        // saved. The number also marks the row as used.
        setCell(tplcol::RowNo, row, QString::number(row));
        setCell(tplcol::Code, row, s("CodeName"));
        setCell(tplcol::Name, row, s("LongName"));
        setCell(tplcol::Barcode, row, s("BarCode"));
        setCell(tplcol::Standard, row, s("Standard"));
        setCell(tplcol::Type, row, s("WareType"));
        setCell(tplcol::Unit, row, s("UnitName"));
        setCell(tplcol::PerSet, row, n("Quantity"));
        setCell(tplcol::Stock, row, n("StockQty"));
        setCell(tplcol::Length, row, s("FigureLength"));
        setCell(tplcol::Width, row, s("FigureWidth"));
        setCell(tplcol::Height, row, s("FigureHeight"));
        setCell(tplcol::Color, row, s("FigureColor"));
        setCell(tplcol::Custom1, row, s("FigureCustom1"));
        setCell(tplcol::Custom2, row, s("FigureCustom2"));
        setCell(tplcol::Memo, row, s("Memo"));
        // The IDs go to the link grid. The row ID lets a later save rewrite the same stored row;
        // the costing mode and the unit are needed for the draft's lines.
        setLink(tplcol::LinkWare, row, s("WareId"));
        setLink(tplcol::LinkRowId, row, s("ID"));
        setLink(tplcol::LinkCosting, row, s("CostingMode"));
        setLink(tplcol::LinkUnit, row, s("UnitID"));
    }
    q.Close();
    return true;
}

// Checks the window, stores the template and tells the owner. It neither clears nor closes the
// window; that is left to the callers, who act on the result. In a mode other than A and W nothing
// is stored and the result is true.
bool TfrmBillProdTemplet::SaveTemplate(const QString& givenName)
{
    if (Mode == QLatin1String("A") || Mode == QLatin1String("W")) {
        // A name from the save-as command takes the place of the one in the box, which stays as it
        // was.
        const QString name = givenName.isEmpty() ? edtBillName->text() : givenName;
        if (name.trimmed().isEmpty()) {
            templetError(QStringLiteral("没有指定模板名称！"));
            return false;
        }
        if (edtWareName->text().trimmed().isEmpty()) {
            templetError(QStringLiteral("没有指定生产商品！"));
            return false;
        }
        if (usedRowCount() == 0) {
            templetError(QStringLiteral("没有指定配料信息！"));
            return false;
        }
        if (!storeTemplate(name))
            return false;
    }
    // The callback comes after the store, so an owner that reloads its list finds the new state. A
    // refused save returns earlier and does not reach it.
    if (OnTemplateChanged)
        OnTemplateChanged();
    return true;
}

bool TfrmBillProdTemplet::storeTemplate(const QString& name)
{
    m_query->Close();
    TemplateSaveArgs a;
    a.op = Mode;
    // With ID 0 a new template is added. In save-as the window still knows the opened ID, but the
    // mode decides and it is not sent as the template's.
    a.templateId = Mode == QLatin1String("W") ? TemplateID : 0;
    a.wareId = WareID;
    a.name = name;
    a.stockId = OutStockID;
    a.stockId2 = InStockID;
    a.makeQuantity = templetNumber(edtQuantity->text());
    // Empty rows are passed over, so gaps in the grid are not stored.
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (!RowUsed(r))
            continue;
        TemplateRowArgs row;
        // A window opened without a template ID has no stored rows to rewrite.
        row.rowId = OpenedTemplateID.isEmpty() ? 0 : link(tplcol::LinkRowId, r).trimmed().toInt();
        row.wareId = link(tplcol::LinkWare, r);
        row.perSet = templetNumber(cell(tplcol::PerSet, r));
        row.length = templetNumber(cell(tplcol::Length, r));
        row.width = templetNumber(cell(tplcol::Width, r));
        row.height = templetNumber(cell(tplcol::Height, r));
        row.color = cell(tplcol::Color, r);
        row.custom1 = cell(tplcol::Custom1, r);
        row.custom2 = cell(tplcol::Custom2, r);
        row.memo = cell(tplcol::Memo, r);
        a.rows << row;
    }
    // The header and all rows travel in one call, so a refused row leaves the stored template as
    // it was. Separate calls would need undoing here.
    const TemplateSaveResult saved = ycb::production::SrvProductionTemplateSave(a);
    // A duplicate name has its own message and puts the cursor back into the name box, so it is
    // dealt with before the general result codes.
    if (saved.code == -1001) {
        templetError(QStringLiteral("模板名称重复，请重新指定！"));
        if (edtBillName->isVisible())
            edtBillName->setFocus();
        return false;
    }
    if (!ShowResultCodeMessage(saved.code)) {
        // When an existing template is rewritten and the server names the refused row, a second
        // message follows the general one.
        if (Mode == QLatin1String("W") && saved.refusedRow > 0) {
            QString answer;
            ShowMessageForm(QString(), QStringLiteral("Wrong"), QStringLiteral("myok"), answer);
        }
        return false;
    }
    return true;
}

// Texts, IDs and accepted names are emptied together. An accepted name left behind could return to
// its box on losing the focus, and an ID left behind would be saved without a visible name.
void TfrmBillProdTemplet::ClearTemplate()
{
    edtBillName->clear();
    edtWareName->clear();
    edtinputStock->clear();
    edtOutputStock->clear();
    WareID.clear();
    InStockID.clear();
    OutStockID.clear();
    m_acceptedWare.clear();
    m_acceptedIn.clear();
    m_acceptedOut.clear();
    edtQuantity->setText(QStringLiteral("0"));
    // Both grids are cleared, because a goods ID left in the link grid would make a row that looks
    // empty count as taken for multiple picks and imports.
    MainGrid->ClearAllRows();
    if (MainGrid->LinkGrid())
        MainGrid->LinkGrid()->ClearAllRows();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfrmBillProdTemplet::tbSaveClick()
{
    // A refused save keeps everything typed and the buttons enabled, so the user can correct it
    // and try again. The window is emptied only after success.
    SetModified(!SaveTemplate());
    if (!Modified)
        ClearTemplate();
}

void TfrmBillProdTemplet::TBItem1Click()
{
    QString name;
    // A result other than 1 means the box was not confirmed, and then nothing changes.
    if (InputTextBox(2, QStringLiteral("另存模板"), QStringLiteral("请输入另存为新模板的名称："), name) != 1)
        return;
    if (name.isEmpty()) {
        templetError(QStringLiteral("保存模板失败！\r\n必须指定模板名称，且不能与当前已有的模板名称重复！"));
        return;
    }
    // Mode A makes storeTemplate add a new template instead of rewriting the opened one.
    Mode = QStringLiteral("A");
    if (SaveTemplate(name)) {
        // The flag is cleared first, or closing would ask about saving what has just been stored.
        Modified = false;
        tbExit->trigger();
    }
}

// Empties the current row and leaves the rows below where they are; closing the gap is the job of
// nMenuDeleteRowClick.
void TfrmBillProdTemplet::tbDelClick()
{
    const int row = MainGrid->Row();
    if (!RowUsed(row))
        return;
    MainGrid->ClearRow(row);
    if (MainGrid->LinkGrid())
        MainGrid->LinkGrid()->ClearRow(row);
    // The remembered code is dropped, or the next cell change would write it back into the row
    // just cleared.
    m_rememberedRow = -1;
    m_rememberedCode.clear();
    SetModified(true);
}

// Moves the used rows below up and skips empty ones, so other gaps further down close as well.
// With row 3 empty and rows 4 and 5 used, removing row 2 puts 4 into 2 and 5 into 3, and clears
// everything from 4 on.
void TfrmBillProdTemplet::removeGridRow(int row)
{
    TStringExGrid* l = MainGrid->LinkGrid();
    int to = row;
    for (int from = row + 1; from < MainGrid->RowCount(); ++from) {
        if (!l || l->Cells(tplcol::LinkWare, from).isEmpty())
            continue;
        // Cells are copied by position in both grids, so a component's IDs, its stored row ID
        // among them, move with its visible text.
        for (int c = 0; c < MainGrid->ColCount(); ++c)
            MainGrid->SetCells(c, to, MainGrid->Cells(c, from));
        for (int c = 0; c < l->ColCount(); ++c)
            l->SetCells(c, to, l->Cells(c, from));
        ++to;
    }
    for (int r = to; r < MainGrid->RowCount(); ++r) {
        MainGrid->ClearRow(r);
        if (l)
            l->ClearRow(r);
    }
    // The moved rows keep their numbers in their own order.
    for (int r = row; r < to; ++r)
        setCell(tplcol::RowNo, r, QString::number(r));
}

void TfrmBillProdTemplet::nMenuDeleteRowClick()
{
    const int row = MainGrid->Row();
    // Row 0 holds the headings and must not be overwritten by the rows moving up.
    if (row < 1)
        return;
    removeGridRow(row);
    m_rememberedRow = -1;
}

void TfrmBillProdTemplet::bbMaxQuantityClick()
{
    std::vector<std::pair<double, double>> rows;
    // Every row is passed on, the empty ones too: a row with no quantity per set does not limit
    // the result. Taking 2 of 10 and 1.5 of 20 allows 5 and 13.33 sets, so 5 is written.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        rows.emplace_back(templetNumber(cell(tplcol::PerSet, r)), templetNumber(cell(tplcol::Stock, r)));
    edtQuantity->setText(RoundByKindText(dkQuantity, ycb::production::MaxProducibleSets(rows)));
}

void TfrmBillProdTemplet::tbExitClick() { close(); }

void TfrmBillProdTemplet::closeEvent(QCloseEvent* event)
{
    // Once closing has been accepted, a second close event asks nothing. Without a change the
    // window closes at once.
    if (!m_closing && Modified) {
        switch (SaveQuestion()(this)) {
        case 1:
            // When the save is refused the window stays open, so what was typed is not lost with
            // it.
            if (!SaveTemplate()) {
                event->ignore();
                return;
            }
            break;
        case 2:
            break;
        default:
            event->ignore();
            return;
        }
    }
    m_closing = true;
    TfrmBaseForm::closeEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Header and grid entry

void TfrmBillProdTemplet::pickHeaderRecord(TExEdit* edit, const ycb::TBaseRecord& rec)
{
    // The ID, the accepted name and the text are set together. The accepted name is what
    // eventFilter puts back when later typing is left without a pick.
    if (edit == edtWareName) {
        WareID = rec.SelfID;
        m_acceptedWare = rec.LongName;
    } else if (edit == edtinputStock) {
        InStockID = rec.SelfID;
        m_acceptedIn = rec.LongName;
    } else {
        OutStockID = rec.SelfID;
        m_acceptedOut = rec.LongName;
    }
    edit->setText(rec.LongName);
}

// With byTypedText the picker searches for what the box holds; without it the text is ignored. A
// cancelled pick leaves the box and its ID untouched.
void TfrmBillProdTemplet::PickHeader(TExEdit* edit, bool byTypedText)
{
    // P asks for goods and K for warehouses; the product box is the one that holds goods.
    const QChar kind = edit == edtWareName ? QLatin1Char('P') : QLatin1Char('K');
    const quint16 flags = byTypedText || edit == edtWareName ? 0x27 : 0x01;
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, byTypedText ? QLatin1Char(' ') : QLatin1Char('0'), byTypedText ? edit->text() : QString(), QString(),
                     QString(), kTemplateBillType, flags, picks)
        || picks.isEmpty())
        return;
    pickHeaderRecord(edit, picks.first());
    // The focus moves on after Enter, so the header can be filled from the keyboard. After a
    // button or double click it stays where it is.
    if (byTypedText)
        if (QWidget* next = nextHeaderControl(edit))
            next->setFocus();
}

QWidget* TfrmBillProdTemplet::nextHeaderControl(QWidget* w) const
{
    if (w == edtBillName)
        return edtWareName;
    if (w == edtWareName)
        return edtinputStock;
    if (w == edtinputStock)
        return edtOutputStock;
    if (w == edtOutputStock)
        return edtQuantity;
    return MainGrid;
}

bool TfrmBillProdTemplet::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<TExEdit*>(watched);
    const bool picker = edit && (edit == edtWareName || edit == edtinputStock || edit == edtOutputStock);
    // For a control that is not one of the three pickers these point at the out warehouse, so they
    // may be used only where picker is true.
    QString* accepted = edit == edtWareName ? &m_acceptedWare : edit == edtinputStock ? &m_acceptedIn : &m_acceptedOut;
    QString* id = edit == edtWareName ? &WareID : edit == edtinputStock ? &InStockID : &OutStockID;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        if (picker) {
            // Enter is consumed here and does not reach the box or the form as well.
            PickHeader(edit, true);
            return true;
        }
        if (watched == edtBillName || watched == edtQuantity) {
            if (QWidget* next = nextHeaderControl(static_cast<QWidget*>(watched)))
                next->setFocus();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (picker) {
            PickHeader(edit, false);
            return true;
        }
        break;
    // The name shown on entry is taken as the accepted one, which also covers names filled in by
    // loading a template.
    case QEvent::FocusIn:
        if (picker)
            *accepted = edit->text();
        break;
    case QEvent::FocusOut:
        if (picker) {
            // An emptied box gives up its ID too. Any other text typed without a pick is replaced
            // by the accepted name: half a name typed over 总仓 turns back into 总仓, so the text and
            // the ID cannot drift apart.
            if (edit->text().trimmed().isEmpty()) {
                edit->clear();
                id->clear();
                accepted->clear();
            } else {
                edit->setText(*accepted);
            }
        }
        break;
    default:
        break;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// Writes what follows from the goods and leaves the quantity per set alone. The link to the stored
// row is also kept, so replacing the goods of a loaded row rewrites that row on saving.
void TfrmBillProdTemplet::fillComponentRow(int row, const ycb::TBaseRecord& rec)
{
    setCell(tplcol::RowNo, row, QString::number(row));
    setCell(tplcol::Code, row, rec.CodeName);
    setCell(tplcol::Name, row, rec.LongName);
    setCell(tplcol::Barcode, row, rec.Barcode);
    setCell(tplcol::Standard, row, rec.Standard);
    setCell(tplcol::Type, row, rec.WareType);
    setCell(tplcol::Unit, row, rec.UnitName);
    // The picker's records carry no stock: it is the out warehouse's.
    setCell(tplcol::Stock, row, RoundByKindText(dkQuantity, templetStockOf(rec.SelfID, OutStockID)));
    setLink(tplcol::LinkWare, row, rec.SelfID);
    setLink(tplcol::LinkCosting, row, QString::number(rec.CostingMode));
}

// In the code and name columns this picks goods for the text; in the others it tidies or refuses
// the quantity per set of a used row.
void TfrmBillProdTemplet::PickComponent(const QString& text)
{
    const int col = MainGrid->GetCurColIndex();
    const int row = MainGrid->Row();
    if (col == tplcol::Code || col == tplcol::Name) {
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('P'), col == tplcol::Code ? QLatin1Char('1') : QLatin1Char('2'), text, QString(), OutStockID,
                         kTemplateBillType, 0x27, picks)
            || picks.isEmpty())
            return;
        SetModified(true);
        // Moving through the grid below raises cell selections. Restoring stays off meanwhile, or
        // the old code could be written over the one just picked.
        m_restoreEnabled = false;
        m_rememberedRow = -1;
        // A single pick replaces whatever the current row holds. Several picks go to free rows
        // from the current one down, so used rows keep their goods: three picks from a free row 2
        // with row 3 used land in 2, 4 and 5. Picks beyond the last row are dropped.
        if (picks.size() == 1) {
            fillComponentRow(row, picks.first());
        } else {
            int k = 0;
            for (int r = row; r < MainGrid->RowCount() && k < picks.size(); ++r) {
                if (!link(tplcol::LinkWare, r).isEmpty())
                    continue;
                MainGrid->SetRow(r);
                fillComponentRow(r, picks[k++]);
            }
        }
        // The quantity per set is what the user has to enter next.
        MainGrid->SetColByColIndex(tplcol::PerSet);
        m_restoreEnabled = true;
        return;
    }
    if (!RowUsed(row))
        return;
    // The quantity is checked whatever other column the cursor is in. A negative one brings a
    // message and stays in the cell for the user to correct.
    const double value = templetNumber(cell(tplcol::PerSet, row));
    if (value >= 0) {
        setCell(tplcol::PerSet, row, RoundByKindText(dkQuantity, value));
        return;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("错误"), QStringLiteral("数量不能为负!"), QStringLiteral("myok"), answer, QStringLiteral("stop"));
}

void TfrmBillProdTemplet::MainGridKeyDown(int& key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The text still in the cell editor has to reach the cell first, because the pick reads
        // the cell.
        if (MainGrid->EditorMode())
            MainGrid->UpdateText();
        // Enter in the stock column goes to the code of the next row, or stays in the last row
        // when there is none below.
        if (MainGrid->GetCurColIndex() == tplcol::Stock) {
            MainGrid->SetRow(std::min(MainGrid->Row() + 1, MainGrid->RowCount() - 1));
            MainGrid->SetColByColIndex(tplcol::Code);
        } else {
            PickComponent(cell(MainGrid->GetCurColIndex(), MainGrid->Row()));
        }
        // Setting the key to 0 marks it as dealt with.
        key = 0;
    } else if (key == Qt::Key_Escape) {
        // Escape goes through the exit action and so through closeEvent, which asks about a
        // changed template.
        tbExit->trigger();
        key = 0;
    } else if (key == Qt::Key_Delete) {
        tbDel->trigger();
        key = 0;
    }
}

void TfrmBillProdTemplet::MainGridDblClick()
{
    const int pos = MainGrid->Col();
    // Double clicks on the columns filled by the form do nothing. The cell buttons arrive here as
    // well.
    if (pos >= 0 && pos < MainGrid->ColCount() && MainGrid->GridCol(pos)->ReadOnly())
        return;
    const int row = MainGrid->Row();
    // On a row that has its goods the picker opens unfiltered, so another one can be chosen. On a
    // free row the text already typed is used for the search.
    PickComponent(link(tplcol::LinkWare, row).isEmpty() ? cell(MainGrid->GetCurColIndex(), row) : QString());
}

// The remembered row is checked against the grid, as -1 stands for nothing remembered.
void TfrmBillProdTemplet::restoreCodeCell()
{
    if (m_rememberedRow > 0 && m_rememberedRow < MainGrid->RowCount())
        setCell(tplcol::Code, m_rememberedRow, m_rememberedCode);
}

void TfrmBillProdTemplet::MainGridSelectCell(int col, int row)
{
    // With whole rows selected there is no single cell being typed into, so there is nothing to
    // remember or restore.
    if (MainGrid->Options().has(goRowSelect))
        return;
    // A code typed and never turned into a pick goes back to the code the cell had.
    if (!m_restoreEnabled) {
        m_rememberedRow = -1;
    } else if (col == tplcol::Code) {
        // Going from the code of row 2 to the code of row 5 first restores row 2 and then
        // remembers row 5. Selecting the same row again keeps the first memory, so text typed
        // meanwhile is not taken for the old code.
        if (m_rememberedRow != row) {
            restoreCodeCell();
            m_rememberedRow = row;
            m_rememberedCode = cell(tplcol::Code, row);
        }
    } else if (m_rememberedRow > 0) {
        restoreCodeCell();
        m_rememberedRow = -1;
    }
    // The quantity is tidied at the grid's current position, which need not be the cell passed in.
    // Rows without a goods name are left alone, so no 0 appears in an empty row.
    const int current = MainGrid->GetCurColIndex();
    const int currentRow = MainGrid->Row();
    if (current == tplcol::PerSet && !cell(tplcol::Name, currentRow).isEmpty())
        setCell(tplcol::PerSet, currentRow, RoundByKindText(dkQuantity, templetNumber(cell(tplcol::PerSet, currentRow))));
    // The delete command is offered only for a row that holds a component, the same condition
    // tbDelClick checks.
    tbDel->setEnabled(RowUsed(row));
}

void TfrmBillProdTemplet::nExcelToInputClick()
{
    // The right is checked before the file dialog opens, so a user without it does not choose a
    // file in vain.
    if (!CheckRight(570, 1, true))
        return;
    const QString file = ImportFileChooser()(this);
    if (!file.isEmpty())
        ImportComponentsFromFile(file);
}

// Returns the number of components placed, which is 0 when the sheet cannot be read. Rows whose
// goods is not found are skipped without a message.
int TfrmBillProdTemplet::ImportComponentsFromFile(const QString& fileName)
{
    QList<QStringList> sheet;
    if (!ReadXlsxSheet(fileName, QStringLiteral("Sheet1"), sheet) || sheet.isEmpty())
        return 0;
    const QStringList head = sheet.first();
    // Columns are found by their heading, so their order is free. A missing heading or a short row
    // gives an empty text instead of an error.
    auto column = [&](const QStringList& row, const char* name) {
        const int i = head.indexOf(QString::fromUtf8(name));
        return i >= 0 ? row.value(i).trimmed() : QString();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int target = 1;
    int placed = 0;
    // The first sheet row holds the headings, so the data starts at index 1.
    for (int i = 1; i < sheet.size(); ++i) {
        // Rows that already hold a component keep it: the import fills the free rows.
        while (target < MainGrid->RowCount() && !link(tplcol::LinkWare, target).isEmpty())
            ++target;
        // When no free row is left the import stops, and the rest of the sheet is not read in.
        if (target >= MainGrid->RowCount())
            break;
        const QStringList& r = sheet[i];
        const QString code = column(r, "商品编号"), name = column(r, "商品名称"), barcode = column(r, "条码");
        const double perSet = templetNumber(column(r, "配套数量"));
        ycb::TBaseRecord w;
        if (!findImportedGoods(barcode, code, name, w))
            continue;
        // The grid is written to only once the goods is known, so a skipped sheet row leaves no
        // gap.
        setCell(tplcol::Code, target, w.CodeName);
        setCell(tplcol::Name, target, w.LongName);
        setCell(tplcol::Unit, target, w.UnitName);
        setCell(tplcol::PerSet, target, RoundByKindText(dkQuantity, perSet));
        // The row number makes the row count as used; without it saving and drafting would pass
        // over the component.
        setCell(tplcol::RowNo, target, QString::number(target));
        setLink(tplcol::LinkWare, target, w.SelfID);
        setLink(tplcol::LinkCosting, target, QString::number(w.CostingMode));
        ++target;
        ++placed;
    }
    QApplication::restoreOverrideCursor();
    return placed;
}

// ---------------------------------------------------------------------------------------------
// The draft production bill of the template on the screen

bool TfrmBillProdTemplet::GenerateDraft()
{
    using namespace ycb::bills;
    const QString date = GetBusinessDate().toString(QStringLiteral("yyyy-MM-dd"));
    const double sets = templetNumber(edtQuantity->text());
    const QString user = GetUserID();
    // Operator 00000 is not entered as the handler of the bill, which then has none.
    const QString handler = user == QLatin1String("00000") ? QString() : user;
    // All checks come before the bill header is stored, so a refusal here leaves nothing to take
    // back.
    if (user.isEmpty()) {
        templetHint(QStringLiteral("当前操作员不正确！"));
        return false;
    }
    // It is the first row that must be used, not just any: the summary below is built from its
    // goods. A component in row 2 under an empty row 1 is refused too.
    if (!RowUsed(1)) {
        templetError(QStringLiteral("没有指定配料信息！"));
        return false;
    }
    if (OutStockID.isEmpty()) {
        templetHint(QStringLiteral("请先选择出库仓库！"));
        return false;
    }
    if (InStockID.isEmpty()) {
        templetHint(QStringLiteral("请先选择入库仓库！"));
        return false;
    }
    if (sets <= 0) {
        templetHint(QStringLiteral("生产数量错误！"));
        return false;
    }
    SellBuyHeader h;
    h.userId = user;
    h.companyId = GetCompanyID();
    h.billType = 135;
    h.billState = QLatin1Char('B');
    h.date = date;
    // The bill gets a number only when this option is on, made from the last counter for the
    // prefix and the business date; otherwise it stays empty.
    if (SysOption(13)) {
        const QString prefix = frame::BillNumberPrefix();
        h.number = ycb::FormatBillNumber(frame::LastBillCounter(prefix, 135), frame::BillNumberFormat(135),
                                         QDateTime(GetBusinessDate(), QTime()));
    }
    if (SysOption(33))
        BuildBillSummary(QStringLiteral("00000"), link(tplcol::LinkWare, 1), QString(), h.summary, 0, 135, InStockID, handler);
    h.personId = handler;
    // The bill's first warehouse is the one the components leave, the second the one the products
    // enter.
    h.stockId = OutStockID;
    h.stockId2 = InStockID;
    h.ifcheck = QStringLiteral("1");
    h.shopId = GetShopID();
    h.invoiceTypeIndex = 0;
    h.gridMode = 0;
    m_query->Close();
    // The header goes first because the lines need the bill ID it returns. A negative result is an
    // error, and nothing has to be removed then.
    const int billId = SrvSaveBillMaster(BuildMasterValues(h, false));
    if (billId < 0) {
        templetHint(QStringLiteral("数据库操作失败！"));
        return false;
    }
    LineContext c;
    c.userId = user;
    c.companyId = h.companyId;
    c.billId = billId;
    c.date = date;
    c.billType = 135;
    c.personId = handler;
    // The lines are built for a draft, not for posting, so no stock moves until the bill is posted
    // from its own window.
    c.post = false;
    c.stockGoodsAccount = TradeSystemAccounts().stockGoods;
    // Builds one line for a component or the product. The second warehouse is set in the shared
    // context on each call, because the product line swaps the two warehouses.
    auto line = [&](const QString& ware, const QString& stock, const QString& stock2, double qty, double price, int wareNumber,
                    int costing, const QString& unit, int orientation) {
        BillRow r;
        r.SelfID = ware;
        r.StockID = stock;
        r.Quantity = qty;
        r.Discount = 1;
        r.DiscountPrice = 0;
        r.Price = price;
        // The amount is rounded from quantity times price: 6 at 8 gives 48.
        r.SumTo = RoundByKind(dkAmount, qty * price);
        r.WareNumber = wareNumber;
        r.CostingMode = costing;
        r.UnitID = unit;
        r.UnitRate = 1;
        c.stockId2 = stock2;
        QVariantList v = BuildGoodsLine(c, r, GoodsLineCells(), QString());
        // The orientation passed in replaces the value the general line builder put there: 1001
        // for components, 1002 for the product.
        v[30] = orientation;
        v[34] = 0;
        return v;
    };
    for (int row = 1; row < MainGrid->RowCount(); ++row) {
        if (!RowUsed(row))
            continue;
        const QString ware = link(tplcol::LinkWare, row);
        const int costing = link(tplcol::LinkCosting, row).toInt();
        // The quantity per set is multiplied by the sets: 1.5 for 3 sets gives 4.5.
        const double qty = templetNumber(cell(tplcol::PerSet, row)) * sets;
        double cost = 0;
        // The cost is asked for with a negative quantity because the goods leave the warehouse. It
        // starts at 0 and is filled in by the call.
        SrvCalcOutCost(ware, OutStockID, QString(), -qty, -9999, QString(), costing, cost);
        // Each component is stored by a call of its own, so earlier lines are already in the draft
        // when a later one is refused.
        QList<QVariantList> one{line(ware, OutStockID, InStockID, qty, cost, -9999, costing, link(tplcol::LinkUnit, row), 1001)};
        int failed = -1;
        if (SrvSaveBillLines(one, &failed) < 0) {
            // A draft missing some of its components would produce from too little: none is kept.
            SrvDeleteDraft(billId, 135);
            templetHint(QStringLiteral("数据库操作失败！"));
            return false;
        }
    }
    // The template keeps no unit for the product, so it is looked up in the goods table; without a
    // product ID there is no lookup.
    const QString unit = WareID.isEmpty() ? QString() : ycb::GetFieldByID(QStringLiteral("AAAAAFT"), WareID, QStringLiteral("UnitID"));
    // The product line swaps the warehouses and carries the set count with price 0; its cost is
    // allotted later, in the production window.
    QList<QVariantList> product{line(WareID, InStockID, OutStockID, sets, 0, 0, 0, unit, 1002)};
    int failed = -1;
    const int code = SrvSaveBillLines(product, &failed);
    // The unfinished draft is removed before the message appears, since it already holds all
    // components but no product.
    if (code < 0)
        SrvDeleteDraft(billId, 135);
    if (!ShowResultCodeMessage(code))
        return false;
    // The ID is set only when the draft is complete, so after a refusal it does not point at a
    // deleted bill.
    LastDraftID = billId;
    return true;
}

void TfrmBillProdTemplet::tbDraftClick()
{
    // The refusal has already been shown, so nothing is added here.
    if (!GenerateDraft())
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("生成草稿成功！"), QStringLiteral("myok"), answer, QStringLiteral("information"));
}

// Opens the editor and returns it, or null when the template could not be loaded. The window
// deletes itself on closing, so a caller that keeps the pointer has to guard it.
TfrmBillProdTemplet* ShowProductionTemplate(const QString& mode, const QString& templateId, const std::function<void()>& onChanged)
{
    auto* form = new TfrmBillProdTemplet;
    // Mode and ID must be set before ShowTemplate, which decides by them whether to load a
    // template or start an empty one.
    form->Mode = mode;
    form->OpenedTemplateID = templateId;
    form->OnTemplateChanged = onChanged;
    if (!form->ShowTemplate()) {
        form->deleteLater();
        return nullptr;
    }
    form->FormStyle = TfrmBaseForm::fsMDIChild;
    form->ShowForm();
    return form;
}
