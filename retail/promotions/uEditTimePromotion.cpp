// The timed promotion scheme editor: header and goods lines of one scheme or template, read
// with the scheme list's SQL and stored by the server's scheme method in one call, so that a
// failed save never leaves a scheme without its lines. Quantities are kept in base units and
// shown in the line's unit.
#include "retail/promotions/uEditTimePromotion.h"

#include "bills/framework/TimePromotions.h"

#include "bills/entry/lines/uSelectPrePrice.h"
#include "bills/framework/BillWareLookup.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/BaseRecord.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "core/util/XlsxSheet.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

using namespace promocol;

namespace promoedit {

// The least number of grid rows, the caption row included, so a short scheme still offers empty
// rows to fill.
constexpr int kMinRows = 18;
// One format serves the display, the reading of stored times and the saving, so the three have to
// change together.
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// Shows a message with a single button; the answer is required by the call and ignored.
void warn(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("系统提示"), text, QStringLiteral("myok"), answer, QStringLiteral("j"));
}

// The prices of the unit MU when it has a row among the goods' units, else the goods' B.
QString unitPriceColumns()
{
    QStringList prices;
    for (const char* p : {"IntoPrice", "PriceRetail", "prepPrice1", "prepPrice2", "prepPrice3", "prepPrice4", "prepPrice5", "prepPrice6"})
        prices << QStringLiteral("CASE WHEN IsNull(MU.UnitRowNumber,0) > 0 THEN IsNull(MU.%1,0) ELSE IsNull(B.%1,0)  END %1")
                      .arg(QLatin1String(p));
    return prices.join(QStringLiteral(", "));
}

// True only when the query ran, the data set is open and it holds a row, so callers may read
// fields straight after it.
bool firstRow(TClientDataSet& ds, const QString& sql) { return PrepareSQLInto(ds, sql) >= 0 && ds.Active() && !ds.IsEmpty(); }

// A goods a workbook row names: by barcode, else code (looked up by the server, no window),
// else name (through the picker). False skips the row.
bool findSheetGoods(const QString& barcode, const QString& code, const QString& name, ycb::TBaseRecord& w)
{
    // The barcode beats the code when both are filled. A key that finds nothing skips the row
    // without trying the name, which is used only when both keys are empty.
    const QString key = !barcode.isEmpty() ? barcode : code;
    if (!key.isEmpty()) {
        QList<ycb::TBaseRecord> found;
        if (!ycb::bills::LoadWareIntoRow(0, QString(), key, QString(), 1, found) || found.isEmpty())
            return false;
        w = found.first();
        return true;
    }
    if (name.isEmpty())
        return false;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), QLatin1Char('2'), name, QStringLiteral("00000"), QString(), 0, 0x01, picks) || picks.isEmpty())
        return false;
    w = picks.first();
    return true;
}

} // namespace promoedit

using namespace promoedit;

// Hands out a reference to the stored function, so a caller can replace the file dialog with one
// that simply returns a path. The filter text is cut at the first '|' because Qt takes the pattern
// from the parentheses and does not use that separator.
std::function<QString(QWidget*)>& TfrmEditTimePromotion::ImportFileChooser()
{
    static std::function<QString(QWidget*)> chooser = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                            QStringLiteral("Microsof Excel 2013(*.xlsx)|*.xlsx").section(u'|', 0, 0));
    };
    return chooser;
}

TfrmEditTimePromotion::TfrmEditTimePromotion(QWidget* parent) : TfrmBaseForm(parent), m_query(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("frmEditTimePromotion"));
    buildControls();
    FormCreate();
}

// Defined here, where TClientDataSet is a complete type, as the unique_ptr member needs for
// deleting it.
TfrmEditTimePromotion::~TfrmEditTimePromotion() = default;

// Creates the controls and connects them; no scheme is read here. The grid is set up last with
// empty rows, and loadScheme sets it up again when a scheme has lines to show.
void TfrmEditTimePromotion::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    Toolbar = new QToolBar(this);
    layout->addWidget(Toolbar);
    tbSave = Toolbar->addAction(QStringLiteral("保存"));
    tbSave->setObjectName(QStringLiteral("tbSave"));
    connect(tbSave, &QAction::triggered, this, [this] { tbSaveClick(); });
    tbCXExcelToInput = Toolbar->addAction(QStringLiteral("导入"));
    tbCXExcelToInput->setObjectName(QStringLiteral("tbCXExcelToInput"));
    tbCXExcelToInput->setToolTip(QStringLiteral("从Excel 导入"));
    connect(tbCXExcelToInput, &QAction::triggered, this, [this] { tbCXExcelToInputClick(); });
    tbExit = Toolbar->addAction(QStringLiteral("退出"));
    tbExit->setObjectName(QStringLiteral("tbExit"));
    connect(tbExit, &QAction::triggered, this, [this] { reject(); });

    auto* header = new QWidget(this);
    auto* g = new QGridLayout(header);
    // Each of these fields gets the form as event filter, which is how Enter moves to the next
    // field and how leaving edtDefDiscount is noticed.
    auto line = [header, this](const char* name, const QString& text = QString()) {
        auto* e = new QLineEdit(text, header);
        e->setObjectName(QString::fromLatin1(name));
        e->installEventFilter(this);
        return e;
    };
    // A picker field shows a name, while the id lives in the form's StockID, ClientID or HandID.
    // The button opens the selection without using the typed text as an Enter search would.
    auto picker = [header, this](const char* name) {
        auto* e = new TExEdit(header);
        e->setObjectName(QString::fromLatin1(name));
        e->Button().SetVisible(true);
        e->OnButtonClick = [this, e](QObject*) { PickHeader(e, false); };
        e->installEventFilter(this);
        return e;
    };
    auto tick = [header](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, header);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    edtBillNumber = line("edtBillNumber");
    edtBillNumber->setMaxLength(250);
    edtBillDate = line("edtBillDate");
    edtBillDate->setReadOnly(true);
    StockEdit = picker("StockEdit");
    Client_Edit = picker("Client_Edit");
    HandEdit = picker("HandEdit");
    MemoEdit = line("MemoEdit");
    MemoEdit->setMaxLength(250);
    StartDateDTP = new QDateEdit(header);
    StartDateDTP->setObjectName(QStringLiteral("StartDateDTP"));
    EndDateDTP = new QDateEdit(header);
    EndDateDTP->setObjectName(QStringLiteral("EndDateDTP"));
    for (QDateEdit* d : {StartDateDTP, EndDateDTP}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    StartTimeDTP = new QTimeEdit(header);
    StartTimeDTP->setObjectName(QStringLiteral("StartTimeDTP"));
    EndTimeDTP = new QTimeEdit(header);
    EndTimeDTP->setObjectName(QStringLiteral("EndTimeDTP"));
    StartTimeCheck = tick("StartTimeCheck", QString());
    EndTimeCheck = tick("EndTimeCheck", QString());
    for (QTimeEdit* t : {StartTimeDTP, EndTimeDTP}) {
        t->setDisplayFormat(kTimeFormat);
        t->installEventFilter(this);
    }
    // A cleared tick box stands for the start of the day.
    for (auto [check, time] : {std::pair{StartTimeCheck, StartTimeDTP}, std::pair{EndTimeCheck, EndTimeDTP}}) {
        check->setChecked(true);
        // The lambda copies the pointer into a capture of its own, since a structured binding
        // cannot be captured by plain name before C++20. Ticking the box again enables the field
        // but leaves it at 00:00:00, because the earlier time is not kept.
        connect(check, &QCheckBox::toggled, this, [time = time](bool on) {
            time->setEnabled(on);
            if (!on)
                time->setTime(QTime(0, 0, 0));
        });
    }
    edtConsumeSumTo = line("edtConsumeSumTo", QStringLiteral("0"));
    edtLargessSumTo = line("edtLargessSumTo", QStringLiteral("0"));
    edtDefDiscount = line("edtDefDiscount", QStringLiteral("1"));
    edtOrderNo = line("edtOrderNo", QStringLiteral("0"));
    edtOrderNo->setMaxLength(30);
    cbxIsActivities = tick("cbxIsActivities", QStringLiteral("速采铺"));
    cbxIsWebShop = tick("cbxIsWebShop", QStringLiteral("速采商城"));
    cbxIsExclusive = tick("cbxIsExclusive", QStringLiteral("单独使用"));
    cbxIsNotSpecial = tick("cbxIsNotSpecial", QStringLiteral("特价商品不适用"));
    cbxIsPresentAdd = tick("cbxIsPresentAdd", QStringLiteral("赠送叠加"));

    auto label = [header](const QString& text) { return new QLabel(text, header); };
    int r = 0;
    // Places a caption and its field side by side in the current row: col 1 takes layout columns 2
    // and 3. It captures r by reference, so each ++r below moves the following pairs down.
    auto pair = [&](int col, const QString& caption, QWidget* w) {
        g->addWidget(label(caption), r, col * 2);
        g->addWidget(w, r, col * 2 + 1);
    };
    pair(0, QStringLiteral("促销名称"), edtBillNumber);
    pair(1, QStringLiteral("录单日期"), edtBillDate);
    pair(2, QStringLiteral("经手人"), HandEdit);
    ++r;
    pair(0, QStringLiteral("促销仓库"), StockEdit);
    pair(1, QStringLiteral("促销单位"), Client_Edit);
    pair(2, QStringLiteral("附加说明"), MemoEdit);
    ++r;
    pair(0, QStringLiteral("开始日期"), StartDateDTP);
    pair(1, QStringLiteral("结束日期"), EndDateDTP);
    ++r;
    auto timeBox = [header](QCheckBox* c, QTimeEdit* t) {
        auto* w = new QWidget(header);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(c);
        h->addWidget(t, 1);
        return w;
    };
    pair(0, QStringLiteral("开始时间"), timeBox(StartTimeCheck, StartTimeDTP));
    pair(1, QStringLiteral("结束时间"), timeBox(EndTimeCheck, EndTimeDTP));
    ++r;
    pair(0, QStringLiteral("合计消费"), edtConsumeSumTo);
    pair(1, QStringLiteral("赠送金额"), edtLargessSumTo);
    // Column 4 is the first one right of the second pair, so the currency word stands just after
    // the amount given off.
    g->addWidget(label(QStringLiteral("元")), r, 4);
    ++r;
    pair(0, QStringLiteral("整单折扣"), edtDefDiscount);
    pair(1, QStringLiteral("序号"), edtOrderNo);
    ++r;
    int c = 0;
    for (QCheckBox* b : {cbxIsActivities, cbxIsWebShop, cbxIsExclusive, cbxIsNotSpecial, cbxIsPresentAdd})
        g->addWidget(b, r, c++);
    ++r;
    g->addWidget(label(QStringLiteral("提示:单位和仓库不选则为全部促销。")), r, 0, 1, 6);
    layout->addWidget(header);

    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    // The companion grid holds the ids, names and unit rate behind each visible row. It must be
    // asked for before setupGrid, which sizes it; without it Link returns empty text and no row
    // counts as goods.
    MainGrid->SetCreateLinkGrid(true);
    layout->addWidget(MainGrid, 1);
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { MainGridKeyDown(key); };
    MainGrid->OnDblClick = [this](QObject*) { MainGridDblClick(); };
    MainGrid->OnButtonClick = [this](QObject*) { MainGridDblClick(); };
    // The cell being left is checked before the new position is stored. The position is kept as
    // the column's own ColIndex, not its place on the screen, because LeaveCell compares it with
    // Code, Name and Discount.
    MainGrid->OnSelectCell = [this](QObject*, int col, int row, bool&) {
        if (m_cellCol >= 0 && m_cellRow >= 0)
            LeaveCell(m_cellCol, m_cellRow);
        const TGridCol* gc = col >= 0 && col < MainGrid->ColCount() ? MainGrid->GridCol(col) : nullptr;
        m_cellCol = gc ? gc->ColIndex : col;
        m_cellRow = row;
    };
    MainGrid->installEventFilter(this);
    GridPopupMenu = new QMenu(this);
    nMenuInsertRow = GridPopupMenu->addAction(QStringLiteral("插入行"));
    nMenuInsertRow->setObjectName(QStringLiteral("nMenuInsertRow"));
    connect(nMenuInsertRow, &QAction::triggered, this, [this] { nMenuInsertRowClick(); });
    nMenuDeleteRow = GridPopupMenu->addAction(QStringLiteral("删除行"));
    nMenuDeleteRow->setObjectName(QStringLiteral("nMenuDeleteRow"));
    connect(nMenuDeleteRow, &QAction::triggered, this, [this] { nMenuDeleteRowClick(); });
    MainGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MainGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { GridPopupMenu->popup(MainGrid->mapToGlobal(p)); });
    setupGrid(kMinRows);
}

// Defines the columns and the row count, header row included. The captions follow the order of the
// column constants, so a new column needs its caption at the same place, and ImportFromFile
// depends on the order of the promotion columns too.
void TfrmEditTimePromotion::setupGrid(int rows)
{
    QStringList captions{QStringLiteral("行号"), QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("单位"),
                         QStringLiteral("零售价")};
    for (int i = 1; i <= 6; ++i)
        captions << QStringLiteral("售价%1").arg(i);
    captions << QStringLiteral("促销售价1") << QStringLiteral("促销零售价") << QStringLiteral("促销折扣") << QStringLiteral("购买数量")
             << QStringLiteral("赠送数量") << QStringLiteral("只送一次") << QStringLiteral("当日促销数量");
    std::vector<int> readOnly(Count, 0), shown(Count, 1), none(Count, 0);
    // Columns 5 to 10 are the six ordinary selling prices. They and the retail price are shown for
    // comparison and come from the goods' records, so they cannot be typed.
    for (int col : {int(RowNo), int(Retail), 5, 6, 7, 8, 9, 10})
        readOnly[size_t(col)] = 1;
    MainGrid->SetupGridCols(Count, QStringList(), captions, {}, shown, none, readOnly, none);
    MainGrid->SetFixedCols(1);
    MainGrid->SetFixedRows(1);
    MainGrid->SetRowCount(rows);
    // Settings are made by the column's own index and translated to its present place, so they
    // reach the right column even when the places differ.
    auto col = [this](int c) { return MainGrid->GridCol(MainGrid->GetColByColIndex(c)); };
    for (int c : {int(Code), int(Name), int(Unit)})
        col(c)->SetControlType(ctButton);
    // Relies on the price columns standing together, from the goods' retail price through the six
    // selling prices to the two promotion prices.
    for (int c = Retail; c <= PromoRetail; ++c)
        col(c)->SetDataTypePro(dpPrice);
    col(Discount)->SetDataTypePro(dpPrice);
    col(Buy)->SetDataTypePro(dpQuantity);
    col(GiveOnce)->SetControlType(ctCheck);
    col(GiveOnce)->CheckValue = QStringLiteral("1");
    // Both grids have the same number of rows, so a row number means the same goods line in each.
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        link->SetColCount(LinkCount);
        link->SetRowCount(rows);
    }
}

QString TfrmEditTimePromotion::cell(int col, int row) const { return MainGrid->GetGridCell(col, row); }
void TfrmEditTimePromotion::setCell(int col, int row, const QString& text) { MainGrid->SetGridCell(col, row, text); }
// Reads a hidden value of the row, or empty text when there is no companion grid.
QString TfrmEditTimePromotion::Link(int col, int row) const
{
    return MainGrid->LinkGrid() ? MainGrid->LinkGrid()->Cells(col, row) : QString();
}
void TfrmEditTimePromotion::setLink(int col, int row, const QString& text)
{
    if (MainGrid->LinkGrid())
        MainGrid->LinkGrid()->SetCells(col, row, text);
}
// A row counts as goods when it has a hidden goods id, whatever its visible cells say. Saving,
// renumbering and the duplicate check all go by this id.
bool TfrmEditTimePromotion::IsGoodsRow(int row) const { return !Link(LinkWare, row).trimmed().isEmpty(); }

// The number of base units in the row's unit, for converting quantities. An empty, zero or
// negative rate, or one below 1, counts as 1, so dividing by the result is possible for every row.
double TfrmEditTimePromotion::rowRate(int row) const
{
    const double r = ParseFloat(Link(LinkRate, row));
    return r > 1 ? r : 1.0;
}

// ---------------------------------------------------------------------------------------------
// Preparing and loading

bool TfrmEditTimePromotion::Prepare()
{
    setWindowTitle(Kind == 1 ? QStringLiteral("促销方案模板") : QStringLiteral("商品促销方案"));
    ClientID.clear();
    ClientName.clear();
    if (Mode == 1) {
        const QDate today = QDate::currentDate();
        StartDateDTP->setDate(today);
        EndDateDTP->setDate(today);
        edtBillDate->setText(today.toString(Qt::ISODate));
        StartTimeDTP->setTime(QTime(0, 0, 0));
        EndTimeDTP->setTime(QTime(23, 59, 59));
        MainGrid->LoadColCustom(QString());
        return true;
    }
    const bool ok = loadScheme();
    // Comes after loadScheme because that sets up the grid columns anew; column settings applied
    // earlier would be replaced.
    MainGrid->LoadColCustom(QString());
    return ok;
}

// Reads the header, then the lines, and returns false when there is no scheme with this Index. It
// writes straight into the controls and the id fields, so it is meant for a form that is not yet
// being edited.
bool TfrmEditTimePromotion::loadScheme()
{
    const QString user = QuotedSql(GetUserID());
    const int index = IndexText.toInt();
    TClientDataSet& q = *m_query;
    if (!firstRow(q, QStringLiteral("SELECT A.*,IsNull(K.LongName,'') StockName, IsNull(C.LongName,'') ClientName, IsNull(E.LongName,'') "
                                    "HandName,IsNull(D.LongName,'') CheckerName from AAAAAFM A Left Join AAAAAMR(%1) C On A.ClientID=C.SelfID "
                                    "Left Join AAAAANN(%1) K On A.StockID=K.SelfID Left Join AAAAAND(%1) E On A.HandID=E.SelfID "
                                    "Left Join AAAAAND(%1) D On A.CheckerID=D.SelfID WHERE A.[Index]=%2")
                         .arg(user)
                         .arg(index)))
        return false;
    // Reads from the current record of the one shared data set. The header values must therefore
    // be taken out before the second query puts the goods lines in their place.
    auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name)).AsString(); };
    edtBillNumber->setText(f("LongName"));
    edtBillDate->setText(f("RecordDate").left(10));
    StockID = f("StockID");
    StockName = f("StockName");
    StockEdit->setText(StockName);
    ClientID = f("ClientID");
    ClientName = f("ClientName");
    Client_Edit->setText(ClientName);
    HandID = f("HandID");
    HandName = f("HandName");
    HandEdit->setText(HandName);
    CheckerName = f("CheckerName");
    MemoEdit->setText(f("Memo"));
    // The first ten characters are the date, so a value stored with a time after it is read as
    // well.
    StartDateDTP->setDate(QDate::fromString(f("BeginDate").left(10), Qt::ISODate));
    EndDateDTP->setDate(QDate::fromString(f("EndDate").left(10), Qt::ISODate));
    // The last eight characters are the time: both "09:00:00" and "2000-01-01 09:00:00" give nine
    // o'clock.
    StartTimeDTP->setTime(QTime::fromString(f("BeginTime").right(8), kTimeFormat));
    EndTimeDTP->setTime(QTime::fromString(f("EndTime").right(8), kTimeFormat));
    edtConsumeSumTo->setText(RoundByKindText(dkAmount, ParseFloat(f("ConsumeSumTo"))));
    edtLargessSumTo->setText(RoundByKindText(dkAmount, ParseFloat(f("LargessSumTo"))));
    edtDefDiscount->setText(RoundByKindText(dkDiscount, ParseFloat(f("DefDiscount"))));
    edtOrderNo->setText(QString::number(ParseInt(f("OrderNo"))));
    cbxIsActivities->setChecked(ParseInt(f("IsActivities")) == 1);
    cbxIsWebShop->setChecked(ParseInt(f("IsWebShop")) == 1);
    cbxIsExclusive->setChecked(ParseInt(f("IsExclusive")) == 1);
    cbxIsNotSpecial->setChecked(ParseInt(f("IsNotSpecial")) == 1);
    cbxIsPresentAdd->setChecked(ParseInt(f("IsPresentAdd")) == 1);

    const QString lines = QStringLiteral("SELECT A.*,IsNull(B.CodeName,'') CodeName, IsNull(B.LongName,'') LongName, IsNull(U.LongName,'') "
                                         "UnitName, %1 From AAAAAFL A Left Join AAAAANV(%2) B On A.WareID=B.SelfID "
                                         "Left Join AAAAAFX MU ON A.WareID = MU.WareID AND A.UnitID=MU.UnitID "
                                         "Left Join AAAAAFN U On A.UnitID=U.SelfID WHERE A.[Index]=%3")
                              .arg(unitPriceColumns(), user)
                              .arg(index);
    if (PrepareSQLInto(q, lines) < 0 || !q.Active()) {
        setupGrid(kMinRows);
        return true;
    }
    // One row more than there are lines, for the captions in row 0: 30 lines make 31 rows, while 5
    // lines still make 18.
    setupGrid(std::max(q.RecordCount() + 1, kMinRows));
    int row = 1;
    for (q.First(); !q.Eof(); q.Next(), ++row) {
        setLink(LinkWare, row, f("WareID"));
        setLink(LinkCode, row, f("CodeName"));
        setLink(LinkName, row, f("LongName"));
        setLink(LinkUnit, row, f("UnitID"));
        setLink(LinkRate, row, f("UnitRate"));
        // Must follow the setLink of LinkRate, which rowRate reads back. A stored quantity of 24
        // with a rate of 12 is shown as 2 below.
        const double rate = rowRate(row);
        setCell(RowNo, row, QString::number(row));
        setCell(Code, row, f("CodeName"));
        setCell(Name, row, f("LongName"));
        setCell(Unit, row, f("UnitName"));
        setCell(Retail, row, RoundByKindText(dkPrice, ParseFloat(f("PriceRetail"))));
        // The temporary byte array lives until the end of the full expression, so the pointer is
        // still valid while f reads the field.
        for (int i = 1; i <= 6; ++i)
            setCell(Sale1 + i - 1, row, RoundByKindText(dkPrice, ParseFloat(f(QStringLiteral("prepPrice%1").arg(i).toLatin1().constData()))));
        setCell(PromoSale, row, RoundByKindText(dkPrice, ParseFloat(f("SalePrice"))));
        setCell(PromoRetail, row, RoundByKindText(dkPrice, ParseFloat(f("RetailPrice"))));
        setCell(Discount, row, RoundByKindText(dkDiscount, ParseFloat(f("Discount"))));
        setCell(GiveOnce, row, QString::number(ParseInt(f("IsGiveOne"))));
        setCell(Buy, row, RoundByKindText(dkQuantity, ParseFloat(f("BuyQuantity")) / rate));
        setCell(Give, row, RoundByKindText(dkQuantity, ParseFloat(f("GiveQuantity")) / rate));
        setCell(DailyLimit, row, RoundByKindText(dkQuantity, ParseFloat(f("FinityQuantity")) / rate));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Header pickers

void TfrmEditTimePromotion::PickHeader(TExEdit* edit, bool byEnter)
{
    const QChar kind = edit == StockEdit ? QLatin1Char('K') : edit == HandEdit ? QLatin1Char('E') : QLatin1Char('B');
    ycb::TBaseArray picks;
    if (!SelectBasic(kind, byEnter ? QLatin1Char('2') : QLatin1Char('0'), edit->text(), QStringLiteral("00000"), QString(), 0, 0x01,
                     picks)
        || picks.isEmpty())
        return;
    // Only the first record is used. Id, name and text are set together, because LeaveHeader later
    // puts the stored name back into the field.
    const ycb::TBaseRecord& r = picks.first();
    if (edit == StockEdit) {
        StockID = r.SelfID;
        StockName = r.LongName;
    } else if (edit == HandEdit) {
        HandID = r.SelfID;
        HandName = r.LongName;
    } else {
        ClientID = r.SelfID;
        ClientName = r.LongName;
    }
    edit->setText(r.LongName);
}

// Keeps the text and the id in step when the focus leaves. An emptied field drops the choice,
// which for warehouse and partner means the promotion holds everywhere. Other typed text is
// replaced by the name last picked, since text alone has no id.
void TfrmEditTimePromotion::LeaveHeader(TExEdit* edit)
{
    QString& id = edit == StockEdit ? StockID : edit == HandEdit ? HandID : ClientID;
    QString& name = edit == StockEdit ? StockName : edit == HandEdit ? HandName : ClientName;
    if (edit->text().trimmed().isEmpty()) {
        id.clear();
        name.clear();
    }
    edit->setText(name);
}

// Writes the scheme's discount into each goods row, over any discount typed there. Zero, a
// negative number or text that parses to no positive number leaves the rows alone.
void TfrmEditTimePromotion::edtDefDiscountExit()
{
    const double d = ParseFloat(edtDefDiscount->text());
    if (d <= 0)
        return;
    const QString text = RoundByKindText(dkDiscount, d);
    edtDefDiscount->setText(text);
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (IsGoodsRow(r))
            setCell(Discount, r, text);
}

// Handles keys, double clicks and loss of focus for the watched fields in one place. Only the key
// and double click branches consume the event; a loss of focus goes on to the base class so the
// field still sees it.
bool TfrmEditTimePromotion::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<TExEdit*>(watched);
    const bool headerPicker = edit && (edit == StockEdit || edit == Client_Edit || edit == HandEdit);
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter in a picker searches for the typed text and then moves on, whether or not
        // something was chosen. Moving on triggers LeaveHeader, which restores the old name after
        // a cancelled search.
        if (enter && headerPicker) {
            PickHeader(edit, true);
            focusNextChild();
            return true;
        }
        // The grid is left out because Enter there means choosing goods or a unit, which
        // MainGridKeyDown handles.
        if (enter && watched != MainGrid && qobject_cast<QWidget*>(watched)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && headerPicker) {
        PickHeader(edit, false);
        return true;
    } else if (event->type() == QEvent::FocusOut) {
        if (headerPicker)
            LeaveHeader(edit);
        else if (watched == edtDefDiscount)
            edtDefDiscountExit();
        else if (watched == MainGrid && m_cellCol >= 0 && m_cellRow >= 0)
            LeaveCell(m_cellCol, m_cellRow);
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Goods lines

bool TfrmEditTimePromotion::FillGoodsRow(int row, const ycb::TBaseRecord& rec)
{
    // The check runs before anything is written, so a refused record leaves the row unchanged. The
    // row itself is skipped, which allows the same goods to be chosen again in its own row.
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (r != row && Link(LinkWare, r) == rec.SelfID) {
            warn(QStringLiteral("商品不能重复设置"));
            return false;
        }
    setCell(RowNo, row, QString::number(row));
    setCell(Code, row, rec.CodeName);
    setCell(Name, row, rec.LongName);
    setCell(Unit, row, rec.UnitName);
    // The picker's records need not carry the prices: those of the goods' unit, from the server.
    TClientDataSet prices;
    const bool found = firstRow(prices, QStringLiteral("SELECT %1 FROM AAAAAFT B LEFT JOIN AAAAAFX MU ON MU.WareID = B.SelfID AND MU.UnitID = %2 "
                                                       "WHERE B.SelfID = %3")
                                            .arg(unitPriceColumns(), QuotedSql(rec.UnitID), QuotedSql(rec.SelfID)));
    // Without a price record the prices become 0, so the row does not keep those of the goods it
    // held before.
    auto price = [&](const char* name) { return found ? prices.FieldByName(QString::fromLatin1(name)).AsFloat() : 0.0; };
    setCell(Retail, row, RoundByKindText(dkPrice, price("PriceRetail")));
    for (int i = 0; i < 6; ++i)
        setCell(Sale1 + i, row, RoundByKindText(dkPrice, price(QStringLiteral("prepPrice%1").arg(i + 1).toLatin1().constData())));
    // A new line starts with the scheme's discount, which can then be changed for this line.
    setCell(Discount, row, RoundByKindText(dkDiscount, ParseFloat(edtDefDiscount->text())));
    setLink(LinkWare, row, rec.SelfID);
    setLink(LinkCode, row, rec.CodeName);
    setLink(LinkName, row, rec.LongName);
    setLink(LinkUnit, row, rec.UnitID);
    // A missing or negative rate is stored as 1, meaning the unit is the base unit.
    setLink(LinkRate, row, RoundByKindText(dkQuantity, rec.UnitRate > 0 ? rec.UnitRate : 1.0));
    return true;
}

// Opens the goods selection for the current row, with the cell's text as the search text and the
// scheme's warehouse passed along. Row 0 holds the captions and is refused.
void TfrmEditTimePromotion::PickGoods(QChar searchMode)
{
    const int row = MainGrid->Row();
    const int col = MainGrid->GetCurColIndex();
    if (row < 1)
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('P'), searchMode, cell(col, row), QStringLiteral("00000"), StockID, 0, 0x27, picks) || picks.isEmpty())
        return;
    // A single choice replaces the current row even if it already has goods. Several choices go
    // only into rows without goods, from the current row down, until the choices or the rows run
    // out. A duplicate is used up without filling its row.
    if (picks.size() == 1) {
        FillGoodsRow(row, picks.first());
    } else {
        int k = 0;
        for (int r = row; r < MainGrid->RowCount() && k < picks.size(); ++r)
            if (!IsGoodsRow(r))
                FillGoodsRow(r, picks[k++]);
    }
    // The remembered cell is moved to the promotion price first, a column LeaveCell does nothing
    // for, so the jump does not run the goods check on the cell just filled.
    m_cellCol = PromoSale;
    m_cellRow = row;
    MainGrid->SetColByColIndex(PromoSale);
}

// Lets the user change the unit of a goods row and shows that unit's retail price and first
// selling price. Quantities already typed keep their numbers but now count in the new unit: 2
// pieces become 2 boxes, saved as 24 at a rate of 12.
void TfrmEditTimePromotion::PickUnit()
{
    const int row = MainGrid->Row();
    if (!IsGoodsRow(row))
        return;
    int unitNo = 0;
    QString unitId, unitName, barcode;
    double rate = 1, price = 0, retail = 0, cost = 0;
    // The sales side's prices of the unit, as the mode letter 's' asks.
    if (!SelectWareUnit(115, Link(LinkWare, row), ClientID, unitNo, unitId, unitName, rate, price, retail, cost, barcode))
        return;
    setCell(Unit, row, unitName);
    setCell(Retail, row, RoundByKindText(dkPrice, retail));
    setCell(Sale1, row, RoundByKindText(dkPrice, price));
    setLink(LinkUnit, row, unitId);
    setLink(LinkRate, row, RoundByKindText(dkQuantity, rate > 0 ? rate : 1.0));
}

// Checks one cell after editing. It takes the column's own index and ignores the caption row and
// rows that no longer exist, so a remembered position may be passed without testing it first.
void TfrmEditTimePromotion::LeaveCell(int col, int row)
{
    if (row < 1 || row >= MainGrid->RowCount())
        return;
    if (col == Code || col == Name) {
        // The name decides for both columns: clearing the name removes the line, while clearing
        // only the code brings the old code back.
        if (cell(Name, row).trimmed().isEmpty()) {
            MainGrid->ClearRow(row); // and its companion row
            return;
        }
        // Typed text never replaces a picked goods.
        setCell(Code, row, Link(LinkCode, row));
        setCell(Name, row, Link(LinkName, row));
    } else if (col == Discount) {
        // A discount is a factor, 0.9 for ten percent off. A value outside -1 to 1, such as 90
        // typed for 90 percent, is set to 0.
        const double d = ParseFloat(cell(Discount, row));
        if (d > 1 || d < -1)
            setCell(Discount, row, QStringLiteral("0"));
    }
}

// Enter opens the goods selection or the unit selection, with one search mode for the code column
// and another for the name column. Setting key to 0 marks the key as used; in other columns it is
// left for the grid.
void TfrmEditTimePromotion::MainGridKeyDown(int& key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const int col = MainGrid->GetCurColIndex();
    if (col == Code || col == Name) {
        PickGoods(col == Code ? QLatin1Char('1') : QLatin1Char('2'));
        key = 0;
    } else if (col == Unit) {
        PickUnit();
        key = 0;
    }
}

// Serves the double click and the cell button alike, with the mode that the header pickers use for
// their button.
void TfrmEditTimePromotion::MainGridDblClick()
{
    const int col = MainGrid->GetCurColIndex();
    if (col == Code || col == Name)
        PickGoods(QLatin1Char('0'));
    else if (col == Unit)
        PickUnit();
}

// The new row is added at the bottom, wherever the cursor stands. The companion grid must grow
// with it, or the new row would have no place for its goods id; the import uses this method as
// well.
void TfrmEditTimePromotion::nMenuInsertRowClick()
{
    MainGrid->SetRowCount(MainGrid->RowCount() + 1);
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetRowCount(MainGrid->RowCount());
}

// Row numbers are stored as text, so the goods rows that moved up have to be numbered again.
void TfrmEditTimePromotion::nMenuDeleteRowClick()
{
    const int row = MainGrid->Row();
    if (row < 1)
        return;
    MainGrid->DeleteRow(row);
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (IsGoodsRow(r))
            setCell(RowNo, r, QString::number(r));
}

// ---------------------------------------------------------------------------------------------
// Saving

bool TfrmEditTimePromotion::tbSaveClick()
{
    // Mode 2 shows a scheme without letting it be saved, and no message appears.
    if (Mode == 2)
        return false;
    // A click on a tool button does not take the focus by default, so the cell still being edited
    // would otherwise miss its check, for example a discount of 90.
    if (m_cellCol >= 0 && m_cellRow >= 0)
        LeaveCell(m_cellCol, m_cellRow);
    // Both the id and the text are tested, since a field just emptied keeps its id until the focus
    // leaves it.
    if (HandID.trimmed().isEmpty() || HandEdit->text().trimmed().isEmpty()) {
        warn(QStringLiteral("请选择经手人"));
        HandEdit->setFocus();
        return false;
    }
    // Equal dates pass, which makes a promotion of one day possible.
    if (StartDateDTP->date() > EndDateDTP->date()) {
        warn(QStringLiteral("开始日期不能大于结束日期"));
        return false;
    }
    ycb::promotions::TimePromotionScheme s;
    // Index 0 asks for a new scheme; any other mode overwrites the one that was loaded.
    s.Index = Mode == 1 ? 0 : IndexText.toInt();
    s.Kind = Kind;
    s.LongName = edtBillNumber->text().trimmed();
    s.RecordDate = edtBillDate->text().trimmed();
    s.ClientID = ClientID;
    s.StockID = StockID;
    s.HandID = HandID;
    s.BeginDate = StartDateDTP->date().toString(Qt::ISODate);
    s.EndDate = EndDateDTP->date().toString(Qt::ISODate);
    s.BeginTime = StartTimeDTP->time().toString(kTimeFormat);
    s.EndTime = EndTimeDTP->time().toString(kTimeFormat);
    s.Memo = MemoEdit->text().trimmed();
    s.ConsumeSumTo = ParseFloat(edtConsumeSumTo->text());
    s.LargessSumTo = ParseFloat(edtLargessSumTo->text());
    s.DefDiscount = ParseFloat(edtDefDiscount->text());
    s.OrderNo = ParseInt(edtOrderNo->text());
    // The flags are passed by position, so this order is part of the agreement with
    // SaveTimePromotion.
    s.Flags = {cbxIsActivities->isChecked(), cbxIsWebShop->isChecked(), cbxIsExclusive->isChecked(), cbxIsNotSpecial->isChecked(),
               cbxIsPresentAdd->isChecked()};
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        if (!IsGoodsRow(r))
            continue;
        // Quantities are shown in the line's unit and stored in base units, the reverse of
        // loadScheme: buy 2 at a rate of 12 is saved as 24. Prices and the discount are stored as
        // shown.
        const double rate = rowRate(r);
        ycb::promotions::TimePromotionLine l;
        l.WareID = Link(LinkWare, r);
        l.SalePrice = ParseFloat(cell(PromoSale, r));
        l.RetailPrice = ParseFloat(cell(PromoRetail, r));
        l.Discount = ParseFloat(cell(Discount, r));
        l.BuyQuantity = ParseFloat(cell(Buy, r)) * rate;
        l.GiveQuantity = ParseFloat(cell(Give, r)) * rate;
        l.IsGiveOne = ParseInt(cell(GiveOnce, r));
        l.FinityQuantity = ParseFloat(cell(DailyLimit, r)) * rate;
        l.UnitID = Link(LinkUnit, r);
        l.UnitRate = ParseFloat(Link(LinkRate, r));
        s.Lines << l;
    }
    const int result = ycb::promotions::SaveTimePromotion(s);
    // A failed save keeps the editor open with what was typed.
    if (result < 1)
        return false;
    // The result is the scheme's Index. It is kept in the form, and Saved is set before accept
    // ends the dialog, because ShowTimePromotionEditor returns that flag and not the dialog's
    // result.
    IndexText = QString::number(result);
    Saved = true;
    accept();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Import and keys

void TfrmEditTimePromotion::tbCXExcelToInputClick()
{
    if (!CheckRight(570, 1, true))
        return;
    const QString file = ImportFileChooser()(this);
    if (!file.isEmpty())
        ImportFromFile(file);
}

// Reads the goods lines from Sheet1 and returns how many were placed, or 0 if the sheet cannot be
// read or is empty. Filling starts at row 1, so lines already in the grid are replaced from the
// top. Nothing is saved until the user does so.
int TfrmEditTimePromotion::ImportFromFile(const QString& fileName)
{
    QList<QStringList> sheet;
    if (!ReadXlsxSheet(fileName, QStringLiteral("Sheet1"), sheet) || sheet.isEmpty())
        return 0;
    const QStringList head = sheet.first();
    // Finds a column by its caption in the first row, so the order of columns in the workbook is
    // free. present tells a missing column from an empty cell, which would otherwise both come
    // back as empty text.
    auto column = [&](const QStringList& row, const char* name, bool* present = nullptr) {
        const int i = head.indexOf(QString::fromUtf8(name));
        if (present)
            *present = i >= 0;
        return i >= 0 ? row.value(i).trimmed() : QString();
    };
    // Each override must be undone once, so the loop below must not return early, or the wait
    // cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int target = 1, placed = 0;
    // The captions stand in the order of the grid columns from PromoSale on, because the loop adds
    // k to that column. A new entry needs its grid column at the same place and a higher loop
    // bound.
    const char* const values[] = {"促销售价1", "促销零售价", "促销折扣", "购买数量", "赠送数量", "只送一次", "当日促销数量"};
    for (int i = 1; i < sheet.size(); ++i) {
        const QStringList& r = sheet[i];
        ycb::TBaseRecord w;
        if (!findSheetGoods(column(r, "条码"), column(r, "商品编号"), column(r, "商品名称"), w))
            continue;
        // A sheet longer than the grid gets rows added.
        if (target >= MainGrid->RowCount())
            nMenuInsertRowClick();
        // A refused duplicate does not move target on, so the next sheet row uses the same grid
        // row and no gap appears.
        if (!FillGoodsRow(target, w))
            continue;
        // A column missing from the sheet leaves the cell alone, so the discount set by
        // FillGoodsRow remains. An empty cell in a column that exists clears it.
        for (int k = 0; k < 7; ++k) {
            bool present = false;
            const QString v = column(r, values[k], &present);
            if (present)
                setCell(PromoSale + k, target, v);
        }
        ++target;
        ++placed;
    }
    QApplication::restoreOverrideCursor();
    return placed;
}

// Escape is kept from the base class, where a dialog would close at once, and asks about saving
// instead. Answer 1 saves and closes only if the save succeeds, 2 closes without saving, and any
// other answer returns to the form.
void TfrmEditTimePromotion::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        TfrmBaseForm::keyPressEvent(event);
        return;
    }
    const int answer = SaveQuestion()(this);
    if (answer == 1)
        tbSaveClick();
    else if (answer == 2)
        reject();
}

// Kept as a replaceable function like the file chooser, so the question can be answered without a
// dialog. A replacement must return the same numbers that keyPressEvent tests.
std::function<int(QWidget*)>& TfrmEditTimePromotion::SaveQuestion()
{
    static std::function<int(QWidget*)> ask = [](QWidget* parent) {
        return AskYesNoCancel(parent, QStringLiteral("系统提示"), QStringLiteral("是否保存才编辑的信息？"));
    };
    return ask;
}

// Opens the editor as a modal dialog and returns true only if a scheme was saved. The fields are
// set before Prepare, which reads them. For a new scheme index is not used to load anything, and
// for the other modes a scheme that cannot be read means that no dialog appears.
bool ShowTimePromotionEditor(int mode, int kind, int index)
{
    TfrmEditTimePromotion f;
    f.Mode = mode;
    f.Kind = kind == 1 ? 1 : 0;
    f.IndexText = QString::number(index);
    if (!f.Prepare() && mode != 1)
        return false;
    ExecModal(f);
    return f.Saved;
}
