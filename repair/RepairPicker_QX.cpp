/*
 * Runs the modal picker for auto-repair master data and bills, from loading pages off the server
 * to turning marked rows into pick records. SelectBasic_QX is the way in: it hands kind 'W' to the
 * general goods picker and runs the dialog for the others. RunPicker loads the first page before
 * showing anything, and shows the window only when no record could be taken automatically. The
 * linked grid behind the visible one holds each row's IndexID in column 1 and its mark in column
 * 2, and that id joins a grid row to its dataset record.
 */
#include "repair/RepairPicker_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/BasicInfoList_QX.h"
#include "repair/RepairFilters.h"
#include "repair/RepairResult_QX.h"

#include <QAction>
#include <cstring>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace pickerqx {

// A column: its caption and the dataset column it shows; a leading '@' names a derived text.
struct PickColumn {
    const char* caption;
    const char* field;
};

// What the picker needs to know about one kind: the window caption, the number its add and view
// rights are checked under, and the columns, shown in this order from grid column 1 on.
struct PickKind {
    char kind;
    const char* caption;
    int right;
    std::vector<PickColumn> columns;
};

const std::vector<PickKind>& pickKinds()
{
    // Built once on first use. kindOf hands out pointers into this vector, so it must never change
    // afterwards.
    static const std::vector<PickKind> kinds{
        {'J', "维修项目选择框", 803, {{"项目编号", "CodeName"}, {"项目全名", "LongName"}}},
        {'D', "维修项目选择框", 319,
         {{"项目编号", "rCodeName"}, {"项目全名", "rLongName"}, {"账类代码", "acCodeName"}, {"账类名称", "acLongName"},
          {"工种", "WorkTypeName"}, {"工作项目进程", "RepairStep"}}},
        {'F', "会员免费项目选择框", 323,
         {{"项目编号", "rCodeName"}, {"项目全名", "rLongName"}, {"免费类别", "@FreeType"}, {"已免次数", "AlreadyQuantity"},
          {"会员次数", "CardQuantity"}, {"最近免费时间", "LastDate"}}},
        {'Q', "故障代码选择框", 804, {{"故障编号", "CodeName"}, {"故障全名", "LongName"}}},
        {'4', "维修套餐选择框", 807, {{"套餐编号", "CodeName"}, {"套餐全名", "LongName"}}},
        {'V', "账类代码选择框", 806,
         {{"账类代码", "CodeName"}, {"账类全名", "LongName"}, {"CIW代码", "AccountCode"}, {"零件价格公式", "Formula"}}},
        {'X', "附加项目选择框", 805,
         {{"附加代码", "CodeName"}, {"附加全名", "LongName"}, {"类别代码", "PlusCode"}, {"规格型号", "WareType"},
          {"单位", "Unit"}, {"成本单价", "CostPrice"}, {"加价率", "AddRate"}, {"售价", "Price"}, {"备注", "Memo"},
          {"该项目可印", "PrintItemEnable"}, {"该项数值可印", "PrintTimeEnable"}, {"该项单价可印", "PrintPriceEnable"}}},
        {'Y', "车辆选择框", 809,
         {{"档案号", "CodeName"}, {"车牌号", "LongName"}, {"识别号", "VINNumber"}, {"客户名称", "cLongName"},
          {"联系人", "LinkMan"}, {"地址", "Address"}, {"厂牌", "FactoryName"}, {"车型", "CarTypeName"},
          {"波箱号码", "BoxNo"}, {"波箱型号", "BoxType"}}},
        {'3', "保养标准选择框", 811,
         {{"车系", "CarClassName"}, {"全适用标志", "AllFit"}, {"项目代码", "rCodeName"}, {"项目名称", "rLongName"},
          {"相隔里程", "BreakMileage"}, {"相隔时间", "BreakTime"}, {"首保里程", "FirstMileage"}, {"工时金额", "SumTo"},
          {"工时", "Quantity"}, {"工种", "WorkTypeName"}, {"是否组合项目", "IsPackage"}, {"备注", "Memo"},
          {"执行标准", "@ExeStandard"}}},
        {'I', "代办保险选择框", 817,
         {{"类型", "TypeName"}, {"车主", "ClientName"}, {"被保险人", "InsurePersonName"}, {"识别号", "VINNumber"},
          {"车牌号", "CarPlateNo"}, {"保险金额合计", "InsureSumTo"}, {"折后实交", "InsureDiscountSumTo"},
          {"保险公司", "InsureName"}, {"交强险单号", "ConstInsureNo"}, {"商业保险单号", "BusinessInsureNo"},
          {"业务员", "ServicerName"}, {"联系人", "LinkMan"}}},
        {'N', "保养项目计划及跟踪提醒选择框", 812,
         {{"识别号", "VinNumber"}, {"项目代码", "rCodeName"}, {"项目名称", "rLongName"}, {"计划日期", "PlanDate"},
          {"计划里程", "PlanMileage"}, {"标准里程", "StandMileage"}, {"是否预约", "IsAppoint"}, {"预约人", "pLongName"},
          {"实施日期", "ApplyDate"}, {"实施里程", "ApplyMileage"}, {"实施工单", "Number"}, {"备注", "Memo"}}},
        {'5', "汽修单据选择框", 319,
         {{"工单号", "Number"}, {"识别号", "VINNumber"}, {"自编号", "OwnNumber"}, {"车牌号", "cLongName"},
          {"客户代码", "mCodeName"}, {"客户名称", "mLongName"}, {"车辆进程", "@Step"}}},
        {'A', "派工比例选择框", 823,
         {{"班组名称", "GroupName"}, {"项目", "RepairName"}, {"主修员", "Work1Name"}, {"主修员结算工时比例", "CheckOut1Per"},
          {"主修员考核工时比例", "Examine1Per"}, {"辅修员一", "Work2Name"}, {"辅修员一结算工时比例", "CheckOut2Per"},
          {"辅修员一考核工时比例", "Examine2Per"}, {"辅修员二", "Work3Name"}, {"辅修员二结算工时比例", "CheckOut3Per"},
          {"辅修员二考核工时比例", "Examine3Per"}, {"辅修员三", "Work4Name"}, {"辅修员三结算工时比例", "CheckOut4Per"},
          {"辅修员三考核工时比例", "Examine4Per"}}},
    };
    return kinds;
}

// Returns null for a kind without an entry. The dialog then shows two plain columns without
// filling them, and keeps adding and viewing disabled.
const PickKind* kindOf(QChar kind)
{
    for (const PickKind& k : pickKinds())
        if (QLatin1Char(k.kind) == kind)
            return &k;
    return nullptr;
}

QString fieldText(const TClientDataSet& ds, const QString& name)
{
    const TField* f = ds.FindField(name);
    // A missing column and a null value both read as empty text, so a table entry naming a column
    // the dataset lacks gives an empty cell.
    return f && !f->IsNull() ? f->AsString() : QString();
}
QString fieldText(const TClientDataSet& ds, const char* name)
{
    return fieldText(ds, QString::fromLatin1(name));
}
double fieldNumber(const TClientDataSet& ds, const QString& name)
{
    return ParseFloat(fieldText(ds, name));
}

QString cellText(QChar kind, const TClientDataSet& ds, const char* field)
{
    // Plain names are read straight from the dataset. An '@' name needs its own branch below that
    // turns codes into words; without one its cells stay empty.
    if (field[0] != '@')
        return fieldText(ds, field);
    const QLatin1String what(field + 1);
    if (what == QLatin1String("FreeType"))
        return GetFreeCountTypeName_QX(ParseInt(fieldText(ds, "FreeType")));
    if (what == QLatin1String("Step"))
        return GetBillStepName_QX(ParseInt(fieldText(ds, "BillType")), ParseInt(fieldText(ds, "BillStep")));
    // 0, 1 and 2 become the three wordings for by mileage, by time and whichever comes first.
    // Another value leaves the cell empty.
    if (what == QLatin1String("ExeStandard")) {
        const QString v = fieldText(ds, "ExeStandard").trimmed();
        if (v == QLatin1String("0"))
            return QStringLiteral("按里程");
        if (v == QLatin1String("1"))
            return QStringLiteral("按时间");
        if (v == QLatin1String("2"))
            return QStringLiteral("按先到为准");
        return {};
    }
    Q_UNUSED(kind);
    return {};
}

// Where a pick's code, name and extra code come from, by kind.
struct PickFields {
    // Up to four kind letters and the terminating zero that strchr in fillPick depends on; "D3NF"
    // fills the array exactly.
    char kinds[5];
    const char* code;
    const char* name;
    const char* extra;
};
// A kind not listed here, such as 'A', gets no code or name and relies on the switch in fillPick
// alone. A null extra leaves ExtraCode untouched.
const PickFields kPickFields[] = {
    {"4JQ", "CodeName", "LongName", nullptr},
    {"V", "CodeName", "LongName", "AccountCode"},
    {"D3NF", "rCodeName", "rLongName", nullptr},
    {"I", "ClientCode", "ClientName", nullptr},
    {"X", "CodeName", "LongName", "PlusCode"},
    {"Y", "CodeName", "LongName", nullptr},
    {"5", "OwnNumber", "Number", "CarID"},
};

// The kind's fields of a pick from the current record.
void fillPick(QChar kind, const TClientDataSet& ds, TBaseRecord_QX& rec)
{
    auto text = [&](const char* name) { return fieldText(ds, name); };
    // Both bounds matter. strchr also finds the terminating zero, so a null kind would match every
    // entry, and a character above 127 could be cut down to a listed letter by the cast to char.
    for (const PickFields& f : kPickFields)
        if (kind.unicode() > 0 && kind.unicode() < 128 && std::strchr(f.kinds, char(kind.unicode()))) {
            rec.CodeName = text(f.code);
            rec.LongName = text(f.name);
            if (f.extra)
                rec.ExtraCode = text(f.extra);
        }
    switch (kind.unicode()) {
    case 'F':
        rec.RepairID = ParseInt(text("RepairID"));
        rec.FreeType = ParseInt(text("FreeType"));
        rec.AlreadyQuantity = ParseFloat(text("AlreadyQuantity"));
        rec.CardQuantity = ParseFloat(text("CardQuantity"));
        rec.LastDate = text("LastDate");
        break;
    case 'Y':
        // For a car, SelfID carries the id of its client; the car's own id is in IndexID.
        rec.SelfID = text("ClientID");
        break;
    case '5':
        rec.ServiceType = text("ServiceType");
        break;
    case 'A': {
        // The system parameter chooses between two sets of percentages: zero returns the CheckOut
        // columns, another number the Examine columns. Ids and names are the same in both cases.
        const bool examine = ParseInt(GetSysParam(QStringLiteral("Repair_Sum_Allot_Mode"), QString())) != 0;
        QString* ids[] = {&rec.Work1ID, &rec.Work2ID, &rec.Work3ID, &rec.Work4ID};
        QString* names[] = {&rec.Work1Name, &rec.Work2Name, &rec.Work3Name, &rec.Work4Name};
        double* pers[] = {&rec.Work1Per, &rec.Work2Per, &rec.Work3Per, &rec.Work4Per};
        // Index 0 reads Work1ID, Work1Name and CheckOut1Per or Examine1Per, and index 3 reads the
        // columns numbered 4.
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i + 1);
            *ids[i] = fieldText(ds, QStringLiteral("Work%1ID").arg(n));
            *names[i] = fieldText(ds, QStringLiteral("Work%1Name").arg(n));
            *pers[i] = fieldNumber(ds, (examine ? QStringLiteral("Examine%1Per") : QStringLiteral("CheckOut%1Per")).arg(n));
        }
        break;
    }
    default:
        break;
    }
}

const QColor kMarkColour(254, 233, 254);
// The tag in the linked grid is what decides whether a row is marked. The colour and the tick only
// show it to the user.
const QString kMarkTag = QStringLiteral("Selected");
const QString kTick = QStringLiteral("√");

} // namespace pickerqx

// Builds the widgets and connects them but loads nothing; Prepare does that. A filter passed in is
// not owned and must live as long as the dialog, while a default one is kept in m_ownFilter.
// kPickAllowAdd is added to the caller's options, so hiding the add button is left to the kind and
// the deploy mode.
TfrmSelectBasic_QX::TfrmSelectBasic_QX(QChar kind, TBasicFilter* filter, quint16 options, const QString& extraCondition,
                                       QWidget* parent)
    : QDialog(parent), m_kind(kind), m_options(options | kPickAllowAdd), m_filter(filter), m_extra(extraCondition),
      m_data(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("frmSelectBasic_QX"));
    setWindowTitle(QStringLiteral("选择汽修基础信息"));
    m_data->ProviderName = QStringLiteral("BasicProvider");
    // When on, each edit of the search text searches at once, and Enter in the edit takes the
    // current row instead of searching.
    m_liveSearch = SysOption(15);
    if (!m_filter) {
        m_ownFilter = CreateBasicFilter(kind);
        m_filter = m_ownFilter.get();
    }
    auto* layout = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    tbSelect = ToolBar->addAction(QStringLiteral("选择"));
    tbAdd = ToolBar->addAction(QStringLiteral("增加"));
    tbEdit = ToolBar->addAction(QStringLiteral("查看"));
    tbLast = ToolBar->addAction(QStringLiteral("前一张"));
    tbLast->setToolTip(QStringLiteral("查看前一张单据"));
    tbNext = ToolBar->addAction(QStringLiteral("后一张"));
    tbNext->setToolTip(QStringLiteral("查看后一张单据"));
    tbExit = ToolBar->addAction(QStringLiteral("退出"));
    layout->addWidget(ToolBar);
    auto* bar = new QHBoxLayout;
    cbxFilter = new QComboBox(this);
    cbxFilter->setObjectName(QStringLiteral("cbxFiltr"));
    cbxFilter->addItems({QStringLiteral("按编号过滤"), QStringLiteral("按全名过滤")});
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtFiltrValue"));
    auto* search = new QPushButton(QStringLiteral("查询"), this);
    search->setObjectName(QStringLiteral("btnSearch"));
    // Push buttons in a dialog are auto-default, so Enter would press this one. Enter is given its
    // meaning in eventFilter and in the grid's key handler instead.
    search->setAutoDefault(false);
    bar->addWidget(cbxFilter);
    bar->addWidget(edtValue, 1);
    bar->addWidget(search);
    layout->addLayout(bar);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetCreateLinkGrid(true);
    MainGrid->SetFixedRows(1);
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    layout->addWidget(MainGrid, 1);
    if (m_filter)
        m_filter->FillFilterCombo(*cbxFilter, *edtValue);
    connect(search, &QPushButton::clicked, this, [this] { Search(); });
    connect(tbSelect, &QAction::triggered, this, [this] { tbSelectClick(); });
    connect(tbAdd, &QAction::triggered, this, [this] { tbAddClick(); });
    connect(tbEdit, &QAction::triggered, this, [this] { tbEditClick(); });
    connect(tbLast, &QAction::triggered, this, [this] { LoadPickerPage(0); });
    connect(tbNext, &QAction::triggered, this, [this] { LoadPickerPage(2); });
    connect(tbExit, &QAction::triggered, this, &QDialog::reject);
    // textEdited fires for the user's typing only, not for setText. Presets therefore start no
    // search, and typedIntoGrid has to start its own.
    connect(edtValue, &QLineEdit::textEdited, this, [this] {
        if (m_liveSearch)
            Search();
    });
    edtValue->installEventFilter(this);
    cbxFilter->installEventFilter(this);
    MainGrid->OnDblClick = [this](QObject*) { tbSelectClick(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            tbSelectClick();
        } else if (key == Qt::Key_Space && (m_options & kPickMulti)) {
            key = 0;
            ToggleMark(MainGrid->Row());
        }
    };
    // A printable character typed in the grid is moved to the search edit. Space is left out, as
    // it toggles the mark of the current row when several picks are allowed.
    MainGrid->OnKeyPress = [this](QObject*, QChar& ch) {
        if (ch.isPrint() && ch != QLatin1Char(' ')) {
            typedIntoGrid(ch);
            ch = QChar();
        }
    };
    // A right click on a data row closes the dialog without a pick, and one on the heading does
    // nothing. When several picks are allowed, a left click toggles the mark only in column 0 or
    // with Ctrl held, so plain clicks leave the marks alone.
    MainGrid->OnMouseDown = [this](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
        const QPoint cell = MainGrid->MouseToCell(x, y);
        if (button == Qt::RightButton) {
            if (cell.y() >= MainGrid->FixedRows())
                reject();
            return;
        }
        if (button != Qt::LeftButton || !(m_options & kPickMulti) || cell.y() < MainGrid->FixedRows())
            return;
        if (cell.x() == 0 || (mods & Qt::ControlModifier))
            ToggleMark(cell.y());
    };
    resize(640, 460);
}

TfrmSelectBasic_QX::~TfrmSelectBasic_QX() = default;

int TfrmSelectBasic_QX::RecordCount() const
{
    return m_data->Active() ? m_data->RecordCount() : 0;
}

void TfrmSelectBasic_QX::defineColumns()
{
    const pickerqx::PickKind* pk = pickerqx::kindOf(m_kind);
    const int n = pk ? int(pk->columns.size()) : 2;
    MainGrid->SetColCount(n + 1);
    // With several picks allowed column 0 is not fixed; it then shows the ticks and takes the
    // clicks that toggle them.
    MainGrid->SetFixedCols((m_options & kPickMulti) ? 0 : 1);
    MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
    for (int c = 0; c < n; ++c)
        MainGrid->GridCol(c + 1)->SetCaption(pk ? QString::fromUtf8(pk->columns[size_t(c)].caption)
                                                : QStringList{QStringLiteral("编号"), QStringLiteral("名称")}[c]);
    // Row number, IndexID and mark need columns 0 to 2 of the linked grid. A wider one is not cut
    // down.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(qMax(3, link->ColCount()));
}

// Loads one page into the dataset and the grid. Mode 0 comes from the previous button, 2 from the
// next button, and 1 is used for a search or a reload. Returns false when the server answers with
// a negative code.
bool TfrmSelectBasic_QX::LoadPickerPage(int mode)
{
    MainGrid->ClearAllRows();
    // This drops the ids and marks of the old page. Marks do not carry over when the page turns,
    // and after a failed load no row can still point to an old record.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->ClearAllRows();
    // With ids 41 to 60 on show, mode 2 sends 60 and the other modes send 41. Search sets both ids
    // to 0 beforehand, so its anchor is 0.
    const qint64 anchor = mode == 2 ? m_lastIndexId : m_firstIndexId;
    QString condition;
    if (m_filter)
        m_filter->BuildFilterSQL(cbxFilter->currentIndex(), edtValue->text(), condition);
    int code = 0;
    m_data->Close();
    PullPrepared(AttachToServer(*m_data), m_data->ProviderName, [&] {
        // The code is stored as well as returned, so that the test after the call can tell one
        // failure from another.
        code = SrvRepairRecords(m_kind, anchor, mode, m_extra + condition);
        return code;
    });
    if (code < 0) {
        // This one code is passed over without a message; other failures are reported first.
        // Either way the grid is left with its heading and one empty row.
        if (code != -109)
            ShowBillResultMessageQX(code);
        m_data->Close();
        MainGrid->SetRowCount(2);
        return false;
    }
    // The order has to be set before the grid is filled, because fillKindGrid takes the ids of the
    // first and last record as the anchors for paging.
    m_data->SetIndexFieldNames(QStringLiteral("IndexID"));
    fillKindGrid();
    return true;
}

void TfrmSelectBasic_QX::fillKindGrid()
{
    const pickerqx::PickKind* pk = pickerqx::kindOf(m_kind);
    const int n = RecordCount();
    TStringExGrid* link = MainGrid->LinkGrid();
    MainGrid->setUpdatesEnabled(false);
    MainGrid->SetRowCount(n + 2);
    // On an empty page both anchors keep their old values, so paging back still starts from the
    // last page that had rows.
    if (n > 0 && pk) {
        int r = 1;
        m_data->First();
        m_firstIndexId = m_data->FieldByName(QStringLiteral("IndexID")).AsInteger();
        for (; !m_data->Eof(); m_data->Next(), ++r) {
            MainGrid->SetCells(0, r, QString::number(r));
            for (size_t c = 0; c < pk->columns.size(); ++c)
                MainGrid->SetCells(int(c) + 1, r, pickerqx::cellText(m_kind, *m_data, pk->columns[c].field));
            // Overwritten on each pass, so after the loop it holds the id of the last record. The
            // linked grid also takes this row's id from it.
            m_lastIndexId = m_data->FieldByName(QStringLiteral("IndexID")).AsInteger();
            if (link) {
                link->SetCells(0, r, QString::number(r));
                link->SetCells(1, r, QString::number(m_lastIndexId));
            }
        }
    }
    // One row goes to the heading and at least one stays empty below the records. With 3 records
    // the grid gets 28 rows, with 40 records 42. The filler rows have no id, which is how the
    // other methods recognise them.
    MainGrid->SetRowCount(qMax(28, n + 2));
    MainGrid->setUpdatesEnabled(true);
    if (n > 0)
        MainGrid->SetRow(1);
}

bool TfrmSelectBasic_QX::Search()
{
    // Without the reset a new search would send the first id of the page now on show as its
    // anchor.
    m_firstIndexId = 0;
    m_lastIndexId = 0;
    return LoadPickerPage(1);
}

// Returns 0 for the heading, for a row outside the linked grid and for a row without a record.
// Callers take 0 to mean there is nothing here to pick.
qint64 TfrmSelectBasic_QX::rowIndexId(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || row < 1 || row >= link->RowCount())
        return 0;
    return ParseInt(link->Cells(1, row));
}

bool TfrmSelectBasic_QX::IsMarked(int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link && row >= 1 && row < link->RowCount() && link->Cells(2, row) == pickerqx::kMarkTag;
}

void TfrmSelectBasic_QX::ToggleMark(int row)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link || rowIndexId(row) == 0)
        return;
    // The number is the part before the tick, so "12√" gives 12 and ticks cannot pile up when a
    // row is marked again.
    const QString number = MainGrid->Cells(0, row).section(pickerqx::kTick, 0, 0).trimmed();
    if (IsMarked(row)) {
        link->SetCells(2, row, QString());
        MainGrid->SetCells(0, row, number);
        MainGrid->SetRowColor(row, palette().color(QPalette::Window));
    } else {
        link->SetCells(2, row, pickerqx::kMarkTag);
        MainGrid->SetCells(0, row, number + pickerqx::kTick);
        MainGrid->SetRowColor(row, pickerqx::kMarkColour);
    }
}

// Reads whichever record the dataset stands on, so the caller has to position it with First or
// Locate beforehand.
TBaseRecord_QX TfrmSelectBasic_QX::pickOfCurrentRecord() const
{
    TBaseRecord_QX rec;
    rec.IndexID = int(m_data->FieldByName(QStringLiteral("IndexID")).AsInteger());
    pickerqx::fillPick(m_kind, *m_data, rec);
    return rec;
}

// Takes the first record without any action by the user and reports whether it did. Prepare calls
// it after loading, and a true result means the window is not shown.
bool TfrmSelectBasic_QX::autoPickSingle()
{
    if (!m_data->Active())
        return false;
    const int n = RecordCount();
    // With kPickFirstAtOnce one or more records are enough. Otherwise there must be exactly one
    // and the search text must not be blank, so a table that merely holds a single record still
    // opens the picker.
    const bool take = (m_options & kPickFirstAtOnce) ? n > 0 : n == 1 && !IsBlank(edtValue->text());
    if (!take)
        return false;
    m_data->First();
    m_chosen = true;
    m_picks = {pickOfCurrentRecord()};
    return true;
}

// Counts the rows to be picked and, as a side effect, marks the current row when it is needed as
// the pick. collectPicks can then go by the marks alone. Returns 0 when the current row would be
// needed but has no record.
int TfrmSelectBasic_QX::selectedRows()
{
    const int row = MainGrid->Row();
    if (!(m_options & kPickMulti)) {
        if (IsBlank(MainGrid->Cells(0, row)) || rowIndexId(row) == 0)
            return 0;
        if (!IsMarked(row))
            ToggleMark(row);
        return 1;
    }
    int marked = 0;
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        marked += IsMarked(r) ? 1 : 0;
    // Existing marks win over the current row. With rows 2 and 5 marked and the cursor on row 7,
    // the result is 2 and row 7 is not picked.
    if (marked > 0)
        return marked;
    if (rowIndexId(row) == 0)
        return 0;
    ToggleMark(row);
    return 1;
}

void TfrmSelectBasic_QX::collectPicks()
{
    // m_chosen must already be set by the caller. Calling selectedRows a second time does not undo
    // a mark, because it toggles only an unmarked row.
    if (!m_chosen || selectedRows() <= 0)
        return;
    m_picks.clear();
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const qint64 id = rowIndexId(r);
        if (!IsMarked(r) || id == 0)
            continue;
        TBaseRecord_QX rec;
        rec.IndexID = int(id);
        // The dataset's position does not follow the grid, so the record is looked up by id. If it
        // cannot be found, the pick carries its IndexID and nothing else.
        if (m_data->Active() && m_data->Locate(QStringLiteral("IndexID"), id))
            rec = pickOfCurrentRecord();
        m_picks << rec;
    }
    m_chosen = !m_picks.isEmpty();
}

void TfrmSelectBasic_QX::tbSelectClick()
{
    // The current row must hold a record even when other rows are marked.
    if (rowIndexId(MainGrid->Row()) == 0 || selectedRows() <= 0)
        return;
    // Set before the call, since collectPicks returns at once without it and clears it again if
    // nothing was collected.
    m_chosen = true;
    collectPicks();
    accept();
}

void TfrmSelectBasic_QX::tbAddClick()
{
    // The Insert key calls this method directly, past the toolbar, so the state of the button has
    // to be tested here as well.
    if (!tbAdd->isVisible() || !tbAdd->isEnabled())
        return;
    const bool any = RecordCount() > 0;
    // With records loaded the editor gets record number 1 and mode 'A', with none it gets 0 and
    // mode 'F'. The page is reloaded only when the editor reports success.
    if (OpenBasicInfoEdit_QX(any ? 1 : 0, 0, m_kind, any ? QLatin1Char('A') : QLatin1Char('F'), m_data.get()))
        LoadPickerPage(1);
}

void TfrmSelectBasic_QX::tbEditClick()
{
    const int row = MainGrid->Row();
    const qint64 id = rowIndexId(row);
    // Locate does more than test: it moves the dataset to the row's record, so that RecNo() below
    // gives the right number.
    if (!tbEdit->isEnabled() || id == 0 || !m_data->Locate(QStringLiteral("IndexID"), id))
        return;
    const pickerqx::PickKind* pk = pickerqx::kindOf(m_kind);
    const bool modify = pk && CheckRight(pk->right, 3, false);
    OpenBasicInfoEdit_QX(m_data->RecNo(), 0, m_kind, modify ? QLatin1Char('M') : QLatin1Char('R'), m_data.get());
}

// Offers to create a car when the first load failed. It needs kind 'Y', the kPickOfferCar option
// and a plate that the caller preset in a TCarFilter; text typed into the edit does not count.
void TfrmSelectBasic_QX::offerCreateCar()
{
    auto* car = dynamic_cast<TCarFilter*>(m_filter);
    if (m_kind != QLatin1Char('Y') || !(m_options & kPickOfferCar) || !car || IsBlank(car->PlateText))
        return;
    const QString plate = car->PlateText.trimmed();
    QString answer;
    ShowMessageForm(QStringLiteral("提示"),
                    QStringLiteral("系统未找到符合条件的车辆，是否自动创建车辆[") + plate + QStringLiteral("]？"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return;
    QString owner = DefaultCarMasterID();
    // Without a default owner the user picks a partner in the general picker. Cancelling there
    // ends the method before a car is created.
    if (IsBlank(owner)) {
        ycb::TBaseArray partners;
        if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 1,
                         partners)
            || partners.isEmpty())
            return;
        owner = partners.front().SelfID;
    }
    CreateCarByPlate_QX(plate, owner);
    // Loading again lets autoPickSingle, which Prepare calls next, take the new car at once if it
    // is the only match.
    LoadPickerPage(1);
}

// Sets captions, rights and columns, loads the first page and returns true when a pick has already
// been made. The columns must be defined before the load, which fills them.
bool TfrmSelectBasic_QX::Prepare()
{
    const pickerqx::PickKind* pk = pickerqx::kindOf(m_kind);
    // Kinds 'F' and '5' and deploy mode 'm' have no add button at all. For the others it is shown,
    // but enabled only with the right and an edit dialog for the kind.
    const bool addable = (m_options & kPickAllowAdd) && AppInfo().DeployMode != QLatin1Char('m') && m_kind != QLatin1Char('F')
                         && m_kind != QLatin1Char('5');
    tbAdd->setVisible(addable);
    setWindowTitle(pk ? QString::fromUtf8(pk->caption) : QStringLiteral("选择汽修基础信息"));
    tbAdd->setEnabled(pk && CheckRight(pk->right, 2, false) && HasBasicInfoEdit_QX(m_kind));
    tbEdit->setEnabled(pk && CheckRight(pk->right, 3, false) && HasBasicInfoEdit_QX(m_kind));
    defineColumns();
    QString hint;
    // Item 0 is listed as F1, item 1 as F2 and so on, the same mapping that keyPressEvent applies.
    for (int i = 0; i < cbxFilter->count(); ++i)
        hint += QStringLiteral("   F%1  %2   \n").arg(i + 1).arg(cbxFilter->itemText(i));
    cbxFilter->setToolTip(hint);
    edtValue->setToolTip(QStringLiteral("快速定位：在表格处输入查询条件，光标可快速定位到这里，\n")
                         + QString(20, QLatin1Char(' ')) + QStringLiteral("使用左边的功能键介绍进行查询类型选择。"));
    if (!LoadPickerPage(1))
        offerCreateCar();
    return autoPickSingle();
}

bool TfrmSelectBasic_QX::RunPicker()
{
    if (Prepare())
        return true;
    MainGrid->LoadColCustom();
    // Cleared before the window opens, so that leaving it without a choice returns false.
    m_chosen = false;
    ExecModal(*this);
    // The picks were collected before the dialog was accepted, so closing the dataset does not
    // lose them.
    m_data->Close();
    return m_chosen;
}

void TfrmSelectBasic_QX::typedIntoGrid(QChar ch)
{
    m_typedKeys += ch;
    // A lone high surrogate waits for its partner.
    if (ch.isHighSurrogate())
        return;
    const QString typed = IsBlank(m_typedKeys) ? QString(ch) : m_typedKeys.trimmed();
    m_typedKeys.clear();
    // The character is added at the end of the text, and the focus moves along with it, so the
    // keys that follow go straight into the edit. setText does not fire textEdited, which is why
    // the live search is started by hand below.
    edtValue->setText(edtValue->text() + typed);
    edtValue->setFocus();
    edtValue->setCursorPosition(edtValue->text().size());
    if (m_liveSearch)
        Search();
}

void TfrmSelectBasic_QX::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // F1 selects item 0 and F3 item 2. A function key beyond the last item is swallowed without
    // effect.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        const int item = key - Qt::Key_F1;
        if (item < cbxFilter->count())
            cbxFilter->setCurrentIndex(item);
        return;
    }
    if (key == Qt::Key_Insert) {
        tbAddClick();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return; // no default button: Enter belongs to the control that has it
    QDialog::keyPressEvent(e);
}

// Handles keys of the search edit and the combo before those widgets see them; returning true
// keeps the key from going further. Enter in the combo moves on to the edit.
bool TfrmSelectBasic_QX::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == cbxFilter && enter) {
        edtValue->setFocus();
        return true;
    }
    if (watched == edtValue) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The arrows move the grid's row while the focus stays in the edit. The limit is the
            // number of records, so the filler rows are not reached; with no records qMax keeps
            // the range valid and the row at 1.
            const int last = qMax(1, RecordCount());
            MainGrid->SetRow(qBound(1, MainGrid->Row() + (key == Qt::Key_Up ? -1 : 1), last));
            return true;
        }
        if (enter) {
            // With live search the rows already match the text, so Enter takes the current one.
            // Without it, or on an empty row, Enter searches.
            if (m_liveSearch && !IsBlank(MainGrid->Cells(0, MainGrid->Row())))
                tbSelectClick();
            else
                Search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

namespace pickerqx {
// Each kind keeps its own window position: for 'J' the width is stored under SELECT_QX_WIDTH_J.
// showEvent and done must build the same keys.
QString positionKey(const char* name, QChar kind)
{
    return QString::fromLatin1(name) + kind;
}
const QString kPositionSection = QStringLiteral("ClientConfig");
} // namespace pickerqx

void TfrmSelectBasic_QX::showEvent(QShowEvent* e)
{
    // The stored position is applied on the first show only, so showing the dialog again does not
    // undo a move by the user. Values not stored yet fall back to the current geometry, and a
    // width or height of 0 or less is replaced by the current one.
    if (!m_placed) {
        m_placed = true;
        auto read = [this](const char* name, int current) {
            return ParseInt(ReadClientIni(pickerqx::positionKey(name, m_kind), QString::number(current),
                                          pickerqx::kPositionSection));
        };
        const QRect g = geometry();
        const int w = read("SELECT_QX_WIDTH_", g.width());
        const int h = read("SELECT_QX_HEIGHT_", g.height());
        setGeometry(read("SELECT_QX_LEFT_", g.x()), read("SELECT_QX_TOP_", g.y()), w > 0 ? w : g.width(),
                    h > 0 ? h : g.height());
    }
    QDialog::showEvent(e);
}

void TfrmSelectBasic_QX::done(int r)
{
    // Accepting and rejecting both pass through here, so the position is saved either way. This
    // has to happen before QDialog::done, which hides the window and would make the test fail.
    if (isVisible()) {
        const QRect g = geometry();
        const std::pair<const char*, int> values[] = {
            {"SELECT_QX_LEFT_", g.x()}, {"SELECT_QX_TOP_", g.y()}, {"SELECT_QX_WIDTH_", g.width()},
            {"SELECT_QX_HEIGHT_", g.height()}};
        for (const auto& [name, value] : values)
            WriteClientIni(pickerqx::positionKey(name, m_kind), QString::number(value), pickerqx::kPositionSection);
    }
    QDialog::done(r);
}

// Restricts account codes, kind 'V', by bill type: 253 allows only 'W' and 254 only 'P'. Other
// kinds and bill types get no restriction.
QString GetSelectBasicFilter_QX(int billType, QChar kind)
{
    if (kind != QLatin1Char('V'))
        return {};
    if (billType == 253)
        return QStringLiteral(" And AccountCode = 'W' ");
    if (billType == 254)
        return QStringLiteral(" And AccountCode = 'P' ");
    return {};
}

bool CreateCarByPlate_QX(const QString& plate, const QString& ownerId)
{
    // The server reads these arguments by position, and the loop counters below are positions
    // counted from 1. The plate is number 6, the owner number 52, and the list ends at 56. Adding
    // or dropping one entry shifts all that follow.
    QVariantList args{GetUserID(), GetCompanyID(), 0, QStringLiteral("00000"), QString(), plate};
    for (int i = 7; i <= 30; ++i)
        args << QString();
    args << 0;
    for (int i = 32; i <= 51; ++i)
        args << QString();
    args << ownerId << QVariant() << QString() << 0 << 0;
    const QVariantList out = CallServer(10169, args);
    return ResultCode(out) == 0;
}

// Opens the right picker for the kind and returns true when at least one record was picked. When
// it returns false because nothing was chosen, `records` keeps what the caller had in it.
bool SelectBasic_QX(QChar kind, TBasicFilter* filter, int option, TBaseArray_QX& records, const QString& extraCondition)
{
    if (kind == QLatin1Char('W')) {
        // Goods take the mode, search text, stock and options from a TPartFilter. Without one the
        // search is empty, the mode is '0' and `option` applies. extraCondition is not used for
        // this kind.
        auto* part = dynamic_cast<TPartFilter*>(filter);
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('P'), part ? part->PickMode : QLatin1Char('0'), part ? part->SearchText : QString(),
                         QStringLiteral("00000"), part ? part->StockID : QString(), 0,
                         quint16(part ? part->PickOption : option), picks)
            || picks.isEmpty())
            return false;
        records.clear();
        // The two pickers use different record types, so the goods fields are copied one by one. A
        // field not named here keeps its default in the result.
        for (const ycb::TBaseRecord& g : picks) {
            TBaseRecord_QX r;
            r.IndexID = g.IndexID;
            r.SelfID = g.SelfID;
            r.CodeName = g.CodeName;
            r.LongName = g.LongName;
            r.Barcode = g.Barcode;
            r.Standard = g.Standard;
            r.WareType = g.WareType;
            r.UnitID = g.UnitID;
            r.UnitName = g.UnitName;
            r.ProducingArea = g.ProducingArea;
            r.CostingMode = g.CostingMode;
            r.IntoPrice = g.IntoPrice;
            r.PrepPrice1 = g.PrepPrice1;
            r.PrepPrice2 = g.PrepPrice2;
            r.PrepPrice3 = g.PrepPrice3;
            r.PriceRetail = g.PriceRetail;
            r.ShopPrice = g.ShopPrice;
            r.AllotPrice = g.AllotPrice;
            r.BuyDiscount = g.BuyDiscount;
            r.SaleDiscount = g.SaleDiscount;
            r.StrictSerial = g.StrictSerial;
            r.ColorID = g.ColorID;
            r.SizeOrder = g.SizeOrder;
            records << r;
        }
        return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmSelectBasic_QX dialog(kind, filter, quint16(option), extraCondition);
    // Restored before the picker runs, otherwise the wait cursor would stay on for as long as the
    // modal window is open.
    QApplication::restoreOverrideCursor();
    if (!dialog.RunPicker())
        return false;
    records = dialog.Picks();
    return !records.isEmpty();
}
