/*
 * Builds the modal dialog for one vehicle record, in which tables of row definitions from carrows
 * drive the grids, the loading and the saving. makeGrid ties each table to a grid, and the
 * constructor indexes every column name to its grid and row. LoadRecord fills the grids from the
 * caller's list. SaveArguments reads them back by column name, and SaveRecord checks two required
 * entries before sending it all in one server call. Names stand in the visible grid while their
 * ids stand on the same row of a linked twin grid, so code that changes a picked name must keep
 * both in step.
 */
#include "repair/BasicInfoCar_QX.h"

#include "bills/entry/pictures/uBasicPicture.h"
#include "controls/edit/ExEdit.h"
#include "controls/edit/GridHelper.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/InplaceEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/CarGridRows.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace carqx {

// The row numbers of the grids the handlers name.
constexpr int kPlateRow = 3;
// Row 0 is the header, so number n means the nth entry of that grid's carrows table: 6 here is the
// sixth entry of basic2. Inserting or moving a table entry means changing these numbers too, along
// with the bare row numbers in SetupGridColumns and PickerButtonClick.
constexpr int kCreatorRow = 6;
constexpr int kOwnerCodeRow = 1;
constexpr int kOwnerNameRow = 2;
constexpr int kInsurerRow = 8;
constexpr int kAgentRow = 19;
constexpr int kReceiverRow = 20;
constexpr int kRepairDiscountRow = 4;
constexpr int kPartDiscountRow = 5;

// The row tables leave optional names, such as idColumn, as null pointers; those come back as an
// empty string.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace carqx

using namespace carqx;

// The order matters: pages first, then the grids on them, then the column index built from
// m_grids.
TfrmBasicInfoCar_QX::TfrmBasicInfoCar_QX(QWidget* parent) : TfrmBaseEditForm_QX(parent)
{
    setObjectName(QStringLiteral("frmBasicInfoCar_QX"));
    setWindowTitle(QStringLiteral("汽修基本信息--维修车辆录入框"));
    resize(782, 500);
    SQLDataSet.ProviderName = QStringLiteral("QueryProvider2");

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(ClientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    // Gives each page a horizontal layout. makeGrid looks for one to place its grid, and the
    // static_casts on the transfer and photo pages rely on it.
    auto tab = [this](const char* name, const char* caption) {
        auto* w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, QString::fromUtf8(caption));
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(2);
        return w;
    };
    TabSheetBasic = tab("TabSheetBasic", "车辆资料");
    TabSheetClient = tab("TabSheetClient", "车主资料");
    TabSheetLinkMan = tab("TabSheetLinkMan", "联系人资料");
    TabSheetServe = tab("TabSheetServe", "服务资料");
    TabSheetSell = tab("TabSheetSell", "销售资料");
    TabSheetSale = tab("TabSheetSale", "过户资料");
    TabSheetMember = tab("TabSheetMember", "会员资料");
    TabSheetPhoto = tab("TabSheetPhoto", "图文资料");

    BasicGrid1 = makeGrid("BasicGrid1", TabSheetBasic, carrows::basic1(), 375);
    BasicGrid2 = makeGrid("BasicGrid2", TabSheetBasic, carrows::basic2(), 0);
    MasterManGrid1 = makeGrid("MasterManGrid1", TabSheetClient, carrows::owner1(), 359);
    MasterManGrid2 = makeGrid("MasterManGrid2", TabSheetClient, carrows::owner2(), 0);
    LinkManGrid1 = makeGrid("LinkManGrid1", TabSheetLinkMan, carrows::contact1(), 375);
    LinkManGrid2 = makeGrid("LinkManGrid2", TabSheetLinkMan, carrows::contact2(), 0);
    ServiceGrid1 = makeGrid("ServiceGrid1", TabSheetServe, carrows::service1(), 250);
    ServiceGrid2 = makeGrid("ServiceGrid2", TabSheetServe, carrows::service2(), 0);
    ServiceGrid3 = makeGrid("ServiceGrid3", TabSheetServe, carrows::service3(), 250);
    SellGrid1 = makeGrid("SellGrid1", TabSheetSell, carrows::sell1(), 375);
    SellGrid2 = makeGrid("SellGrid2", TabSheetSell, carrows::sell2(), 0);
    {
        // The transfer tab: a caption strip over the three read-only grids.
        auto* row = static_cast<QHBoxLayout*>(TabSheetSale->layout());
        const char* names[] = {"SaleGrid1", "SaleGrid2", "SaleGrid3"};
        const char* captions[] = {"第一次过户", "第二次过户", "第三次过户"};
        TStringExGrid** grids[] = {&SaleGrid1, &SaleGrid2, &SaleGrid3};
        for (int i = 0; i < 3; ++i) {
            auto* column = new QWidget(TabSheetSale);
            auto* v = new QVBoxLayout(column);
            v->setContentsMargins(0, 0, 0, 0);
            v->addWidget(new QLabel(QString::fromUtf8(captions[i]), column));
            row->addWidget(column, i == 1 ? 1 : 0);
            *grids[i] = makeGrid(names[i], column, carrows::transfer(i), i == 1 ? 0 : 250);
            v->addWidget(*grids[i]);
            (*grids[i])->SetReadOnly(true);
        }
    }
    MemberGrid = makeGrid("MemberGrid", TabSheetMember, carrows::member(), 0);

    imgCar = new QLabel(TabSheetPhoto);
    imgCar->setObjectName(QStringLiteral("imgCar"));
    imgCar->setFrameShape(QFrame::Panel);
    imgCar->setFrameShadow(QFrame::Raised);
    imgCar->setFixedSize(398, 339);
    imgCar->setScaledContents(true);
    imgCar->setAlignment(Qt::AlignCenter);
    imgCar->setCursor(Qt::PointingHandCursor);
    imgCar->installEventFilter(this);
    static_cast<QHBoxLayout*>(TabSheetPhoto->layout())->addWidget(imgCar, 0, Qt::AlignLeft | Qt::AlignTop);

    // Maps each column name to its grid and row, so that argValue can find a value without knowing
    // the layout. Table index r becomes grid row r + 1 because of the header row. An id column
    // points to the same row as its name and is also marked in m_isId, which sends the lookup to
    // the twin grid. If a name occurs twice, the later entry replaces the earlier one.
    for (const GridSpec& g : m_grids) {
        for (int r = 0; r < int(g.rows->size()); ++r) {
            const TCarRowDef& d = (*g.rows)[r];
            m_cellOf.insert(text(d.column), {g.grid, r + 1});
            if (d.idColumn) {
                m_cellOf.insert(text(d.idColumn), {g.grid, r + 1});
                m_isId.insert(text(d.idColumn), true);
            }
        }
    }
    // Comes last so that the grids and the column index exist before any set-up code runs.
    FormCreate();
}

TfrmBasicInfoCar_QX::~TfrmBasicInfoCar_QX() = default;

// Creates one grid with its helper and handlers and records them in m_grids. A width of 0 means
// the grid stretches to share the free space; any other width is fixed. Only the address of `rows`
// is kept, so the table must outlive the form; a temporary vector must not be passed.
TStringExGrid* TfrmBasicInfoCar_QX::makeGrid(const char* name, QWidget* parent, const std::vector<TCarRowDef>& rows,
                                            int width)
{
    auto* grid = new TStringExGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        grid->setFixedWidth(width);
    // The transfer grids sit in a column with a vertical layout, so this cast gives null for them
    // and the constructor adds them itself.
    if (auto* row = qobject_cast<QHBoxLayout*>(parent->layout()))
        row->addWidget(grid, width > 0 ? 0 : 1);
    auto* helper = new TGridHelper(this);
    helper->setObjectName(QString::fromLatin1(name) + QStringLiteral("Helper"));
    grid->OnKeyDown = [this, grid](QObject*, int& key, Qt::KeyboardModifiers) { GridKeyDown(grid, key); };
    grid->OnKeyPress = [this, grid](QObject*, QChar& key) { GridKeyPress(grid, key); };
    grid->OnSelectCell = [this, grid](QObject*, int col, int row, bool&) { GridSelectCell(grid, col, row); };
    grid->OnButtonClick = [this, grid](QObject*) { PickerButtonClick(grid); };
    grid->OnDblClick = [this, grid](QObject*) { PickerButtonClick(grid); };
    // Leaving the grid altogether selects no further cell in it, so a rate typed last would miss
    // the check in GridSelectCell without this handler.
    if (grid->objectName() == QLatin1String("ServiceGrid1"))
        grid->OnExit = [this, grid](QObject*) { ClampDiscountRate(grid); };
    if (grid->objectName() == QLatin1String("BasicGrid1") || grid->objectName() == QLatin1String("MasterManGrid1")) {
        // The rows the save requires carry red captions.
        grid->OnDrawCell = [grid](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
            const bool required = col == 0
                                  && (grid->objectName() == QLatin1String("BasicGrid1")
                                          ? row == kPlateRow
                                          : row == kOwnerCodeRow || row == kOwnerNameRow);
            if (!required)
                return;
            // The cell is filled again before the caption is drawn in red, so that nothing painted
            // there earlier shows through.
            p.fillRect(rect, p.brush().style() == Qt::NoBrush ? grid->palette().window() : p.brush());
            p.setPen(Qt::red);
            p.drawText(rect.adjusted(2, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, grid->Cells(0, row));
        };
    }
    helper->OnLoadData = [this](QObject* sender, TStringExGrid* g, TExComboBox* combo) { AllHelperLoadData(sender, g, combo); };
    helper->SetGrid(grid);
    // The value column takes the width the caption column leaves.
    grid->installEventFilter(this);
    m_grids.push_back({grid, helper, &rows});
    return grid;
}

// Accepts a grid or its helper, since the callbacks pass either one. Returns null for any other
// object, such as the picture label that shares the event filter.
const TfrmBasicInfoCar_QX::GridSpec* TfrmBasicInfoCar_QX::specOf(const QObject* grid) const
{
    for (const GridSpec& g : m_grids)
        if (g.grid == grid || g.helper == grid)
            return &g;
    return nullptr;
}

QString TfrmBasicInfoCar_QX::Cell(TStringExGrid* grid, int row) { return grid->GetGridCell(1, row); }
// The twin grid holds the id that belongs to the visible text on the same row. It exists only once
// SetupGridColumns has asked for it; before that, reading gives an empty string and SetTwinCell
// does nothing.
QString TfrmBasicInfoCar_QX::TwinCell(TStringExGrid* grid, int row)
{
    return grid->LinkGrid() ? grid->LinkGrid()->GetGridCell(1, row) : QString();
}
void TfrmBasicInfoCar_QX::SetCell(TStringExGrid* grid, int row, const QString& text)
{
    grid->SetGridCell(1, row, text);
    // The cell editor standing on the row would write its old text back when the cell is left.
    if (TInplaceEdit* e = grid->InplaceEditor(); e && grid->Row() == row && grid->GetCurColIndex() == 1)
        e->SetTextSilently(text);
}
void TfrmBasicInfoCar_QX::SetTwinCell(TStringExGrid* grid, int row, const QString& text)
{
    if (grid->LinkGrid())
        grid->LinkGrid()->SetGridCell(1, row, text);
}

// Sizes each grid and its twin from the row table, writes the captions and attaches the cell
// editors. It then enters the starting values, which LoadRecord overwrites if it runs afterwards,
// because that writes every row.
void TfrmBasicInfoCar_QX::SetupGridColumns()
{
    for (const GridSpec& g : m_grids) {
        TStringExGrid* grid = g.grid;
        // Must come before LinkGrid() is used below, as the twin is dereferenced there without a
        // test.
        grid->SetCreateLinkGrid(true);
        grid->SetColCount(2);
        grid->SetRowCount(int(g.rows->size()) + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->DrawZebra = false;
        TStringExGrid* twin = grid->LinkGrid();
        twin->SetColCount(2);
        twin->SetRowCount(grid->RowCount());
        for (int r = 0; r < int(g.rows->size()); ++r) {
            const TCarRowDef& d = (*g.rows)[r];
            grid->SetGridCell(0, r + 1, text(d.caption));
            if (d.idCaption)
                twin->SetGridCell(0, r + 1, text(d.idCaption));
            // A letter outside the switch leaves kind at -1, and the row then gets no special
            // editor.
            int kind = -1;
            switch (d.editor) {
            case 'B':
            case 'E':
                kind = TGridHelper::ekDetail;
                break;
            case 'C':
                kind = TGridHelper::ekCheck;
                break;
            case 'S':
                kind = TGridHelper::ekList;
                break;
            case 'L':
                kind = TGridHelper::ekGrid;
                break;
            case 'D':
                kind = TGridHelper::ekDate;
                break;
            default:
                break;
            }
            if (kind >= 0)
                g.helper->AddCellEditor(1, r + 1, kind, d.editor == 'L' || d.editor == 'B' || d.editor == 'E', etString);
        }
        grid->SetColWidths(0, 120);
    }
    // The starting plate is remembered because SaveRecord treats a plate still equal to it as not
    // filled in.
    DefaultPlate = GetSysParam(QStringLiteral("QX_Default_Register_ID"), QString());
    SetCell(BasicGrid1, kPlateRow, DefaultPlate);
    SetCell(BasicGrid2, 11, QStringLiteral("A"));
    SetCell(ServiceGrid1, 7, QStringLiteral("02"));
}

// Starts on the first value cell of the first page. The editor is opened only when the grid may be
// changed, so view mode shows the cell without one.
void TfrmBasicInfoCar_QX::FormShow()
{
    TfrmBaseEditForm_QX::FormShow();
    PageControl1->setCurrentWidget(TabSheetBasic);
    if (BasicGrid1->isEnabled()) {
        BasicGrid1->setFocus();
        BasicGrid1->SetRow(1);
        BasicGrid1->SetCol(1);
        if (!BasicGrid1->ReadOnly())
            BasicGrid1->ShowEditor();
    }
}

// Disabling the picture label also turns off its mouse actions, because eventFilter tests
// isEnabled() before it acts on a press.
void TfrmBasicInfoCar_QX::SetViewOnly()
{
    for (const GridSpec& g : m_grids)
        g.grid->SetReadOnly(true);
    imgCar->setEnabled(false);
}

// Moves the caller's list to ListRecNo and copies that record into the grids, ids into the twins
// and texts into the visible cells. ListDataSet must be set, and it must have every column named
// in the row tables, including those of the read-only transfer grids. Null fields become empty
// cells.
bool TfrmBasicInfoCar_QX::LoadRecord()
{
    ListDataSet->SetRecNo(ListRecNo);
    auto value = [this](const char* column) {
        const TField& f = ListDataSet->FieldByName(text(column)); // a missing column raises
        return f.IsNull() ? QString() : f.AsString();
    };
    for (const GridSpec& g : m_grids) {
        for (int r = 0; r < int(g.rows->size()); ++r) {
            const TCarRowDef& d = (*g.rows)[r];
            if (d.idColumn)
                SetTwinCell(g.grid, r + 1, value(d.idColumn));
            SetCell(g.grid, r + 1, value(d.column));
        }
    }
    imgCar->clear();
    // Clears the kept bytes together with the picture; pictureBytes prefers them to the pixmap, so
    // the two must always change together.
    imgCar->setProperty("ycbPictureBytes", QByteArray());
    if (EditMode == QLatin1Char('M')) {
        const TField& f = ListDataSet->FieldByName(QStringLiteral("CarImage"));
        const QByteArray bytes = f.IsNull() ? QByteArray() : f.Value().toByteArray();
        if (!bytes.isEmpty()) {
            const QImage picture = PictureFromBytes(bytes);
            if (!picture.isNull()) {
                imgCar->setPixmap(QPixmap::fromImage(picture));
                // The stored bytes are kept as they came, so a picture the user leaves alone goes
                // back unchanged instead of being encoded again from the pixmap.
                imgCar->setProperty("ycbPictureBytes", bytes);
            }
        }
    }
    return true;
}

// Reads one column from wherever the index says it stands: the twin grid for an id, the visible
// grid otherwise. Type 'i' gives an integer, 'n' a floating-point number and any other letter the
// text itself. The column must occur in one of the row tables, which the assertion checks.
QVariant TfrmBasicInfoCar_QX::argValue(const QString& column, char type) const
{
    const auto it = m_cellOf.constFind(column);
    Q_ASSERT(it != m_cellOf.constEnd());
    const QString t = m_isId.contains(column) ? TwinCell(it->first, it->second) : Cell(it->first, it->second);
    switch (type) {
    case 'i':
        return ParseInt(t);
    case 'n':
        return ParseFloat(t);
    default:
        return t;
    }
}

// An empty result means there is no picture, and SaveArguments then sends a null value in its
// place.
QByteArray TfrmBasicInfoCar_QX::pictureBytes() const
{
    if (imgCar->pixmap().isNull())
        return {};
    // A JPEG keeps its own bytes; any other picture goes as a bitmap file.
    const QByteArray own = imgCar->property("ycbPictureBytes").toByteArray();
    if (!own.isEmpty())
        return own;
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    imgCar->pixmap().toImage().save(&buffer, "BMP");
    return bmp;
}

// Builds six argument lists: the basic record first, then owner, contact, service, sales and
// member. The values are matched by position, so adding, dropping or moving a row in these tables
// changes what is sent. The transfer rows are not among them, as their grids are only for display.
std::vector<QVariantList> TfrmBasicInfoCar_QX::SaveArguments() const
{
    const QString user = GetUserID(), company = GetCompanyID();
    std::vector<QVariantList> calls;
    // The basic record: the plate before the VIN, each code before its name.
    QVariantList basic{user, company, RecordID, QStringLiteral("00000")};
    // Listed by name because the order sent differs from the order on screen. These 26 follow the
    // four leading values, so they take indexes 4 to 29 and ExhaustQty takes 30.
    static const char* const basicColumns[] = {
        "CodeName", "LongName", "VINNumber", "CarTypeCode", "CarTypeName", "FactoryCode", "FactoryName",
        "BrandCode", "BrandName", "OwnNumber", "EngineNo", "EngineName", "EngineClass", "EngineType",
        "EngineOrderNo", "BoxNo", "BoxType", "GradeType", "CarClassCode", "CarClassName", "CarKindCode",
        "CarKindName", "CarYearCode", "CarYearName", "CarColorCode", "CarColorName"};
    for (const char* c : basicColumns)
        basic << argValue(text(c), 't');
    basic << argValue(QStringLiteral("ExhaustQty"), 'n');
    // Each row of basic2 adds one argument, as text: the id from the twin for 'd', the visible
    // cell otherwise.
    for (const TCarRowDef& d : carrows::basic2())
        basic << argValue(text(d.sent == 'd' ? d.idColumn : d.column), 't');
    basic << argValue(QStringLiteral("ClientID"), 't');
    const QByteArray picture = pictureBytes();
    basic << (picture.isEmpty() ? QVariant() : QVariant(picture));
    basic << QString() << 0 << 0;
    calls.push_back(basic);

    // The other five: their grids' rows in order, ids in place of their names.
    const std::vector<const std::vector<TCarRowDef>*> groups[] = {
        {&carrows::owner1(), &carrows::owner2()},
        {&carrows::contact1(), &carrows::contact2()},
        {&carrows::service1(), &carrows::service2(), &carrows::service3()},
        {&carrows::sell1(), &carrows::sell2()},
        {&carrows::member()},
    };
    for (const auto& group : groups) {
        QVariantList args{user, company, RecordID};
        for (const auto* rows : group)
            for (const TCarRowDef& d : *rows) {
                // The `sent` letter decides how a row travels: '-' leaves it out, 'd' sends the id
                // in place of the name, and any other letter is handed to argValue as the type.
                if (d.sent == '-')
                    continue;
                args << (d.sent == 'd' ? argValue(text(d.idColumn), 't') : argValue(text(d.column), d.sent));
            }
        args << 0;
        calls.push_back(args);
    }
    return calls;
}

// Returns true when the record is stored or the mode is view, where there is nothing to store. On
// a missing entry or a server refusal it tells the user and returns false.
bool TfrmBasicInfoCar_QX::SaveRecord()
{
    if (EditMode == QLatin1Char('R'))
        return true;
    QString answer;
    const QString plate = Cell(BasicGrid1, kPlateRow);
    if (IsBlank(plate) || plate == DefaultPlate) {
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("请填写车牌号码！"), QStringLiteral("myok"), answer);
        // The page is brought forward before the focus is set, because a grid on a hidden page
        // cannot take the keyboard.
        PageControl1->setCurrentWidget(TabSheetBasic);
        BasicGrid1->setFocus();
        BasicGrid1->SetRow(kPlateRow);
        return false;
    }
    // Tests the owner's id and not the visible text, so an owner that was typed but never picked
    // does not pass.
    if (IsBlank(TwinCell(MasterManGrid1, kOwnerCodeRow))) {
        ShowMessageForm(QStringLiteral("警告！"), QStringLiteral("请选择车主信息！"), QStringLiteral("myok"), answer);
        PageControl1->setCurrentWidget(TabSheetClient);
        MasterManGrid1->setFocus();
        MasterManGrid1->SetRow(kOwnerCodeRow);
        return false;
    }
    // The six groups go in one call that the server carries out in one transaction: a group it
    // refuses leaves no part of the vehicle stored.
    QVariantList args{GetUserID(), GetCompanyID()};
    // Wrapping the list in a QVariant adds it as one nested element; streaming the list itself
    // would splice its values into args.
    for (const QVariantList& call : SaveArguments())
        args << QVariant(call);
    args << 0 << 0 << 0;
    const QVariantList reply = CallServerByName(QStringLiteral("SrvSaveCarWhole"), args);
    const int code = ResultCode(reply);
    if (code < 0) {
        ShowSaveError(code);
        return false;
    }
    // The request holds 2 + 6 + 3 = 11 values: user and company at 0 and 1, the groups at 2 to 7,
    // and three zeros at 8 to 10. The record's id is read at index 9, the place of the second
    // zero.
    RecordID = reply.value(9).toInt();
    return true;
}

// Fills the drop-down when it is needed, according to the current row's editor letter. 'L' shows a
// reference list through m_lookup, or no data set when the list could not be had; 'S' offers two
// fixed choices.
void TfrmBasicInfoCar_QX::AllHelperLoadData(QObject* sender, TStringExGrid* grid, TExComboBox* combo)
{
    const GridSpec* g = specOf(sender);
    if (!g || !combo)
        return;
    const int row = grid->Row();
    if (row < 1 || row > int(g->rows->size()))
        return;
    const TCarRowDef& d = (*g->rows)[row - 1];
    if (d.editor == 'L') {
        TClientDataSet* list = LoadBasicInfo_QX(text(d.list));
        m_lookup.SetData(list);
        combo->SetDataSet(list ? &m_lookup : nullptr);
        combo->ColText = text(d.listCol);
    } else if (d.editor == 'S') {
        if (QListWidget* box = combo->GetDropListBox()) {
            box->clear();
            box->addItems({QStringLiteral("男"), QStringLiteral("女")});
        }
    }
}

// Serves the cell button, a double click and Enter alike, so it sorts out for itself whether the
// current row has a picker. Cancelling the selection changes nothing, and only the first record
// picked is used.
void TfrmBasicInfoCar_QX::PickerButtonClick(TStringExGrid* grid)
{
    const GridSpec* g = specOf(grid);
    if (!g || grid->ReadOnly())
        return;
    const bool owner = grid == MasterManGrid1 && (grid->Row() == kOwnerCodeRow || grid->Row() == kOwnerNameRow);
    const bool creator = grid == BasicGrid2 && grid->Row() == kCreatorRow;
    const bool service = grid == ServiceGrid1
                         && (grid->Row() == kInsurerRow || grid->Row() == kAgentRow || grid->Row() == kReceiverRow);
    if (!owner && !creator && !service)
        return;
    const int row = grid->Row();
    const char kind = (*g->rows)[row - 1].editor;
    const QString current = Cell(grid, row);
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char(kind), QLatin1Char('0'), IsBlank(current) ? QString() : current, QStringLiteral("00000"),
                     QString(), 0, 0, picks)
        || picks.isEmpty())
        return;
    const ycb::TBaseRecord& pick = picks.front();
    if (!owner) {
        // Name and id are written together; GridSelectCell blanks a name whose twin id is missing.
        SetCell(grid, row, pick.LongName);
        SetTwinCell(grid, row, pick.SelfID);
        return;
    }
    SetCell(grid, kOwnerCodeRow, pick.CodeName);
    SetCell(grid, kOwnerNameRow, pick.LongName);
    // The owner's id is kept on the code row only, and both SaveRecord and GridSelectCell look for
    // it there.
    SetTwinCell(grid, kOwnerCodeRow, pick.SelfID);
    TClientInfoRecord c;
    // If the contact query fails, the owner picked above stays and the other cells keep their
    // contents.
    if (!LoadPartnerContact(pick.SelfID, c))
        return;
    // One contact value can feed several cells on the owner and contact pages; Telephone, for
    // example, goes to six. Empty values are copied as well, so details of a previously picked
    // owner do not linger. The entries hold references into `c`, which must live until the loop
    // below ends.
    const struct {
        TStringExGrid* grid;
        int row;
        const QString& value;
    } copies[] = {
        {MasterManGrid1, 7, c.Telephone}, {MasterManGrid1, 8, c.Telephone}, {MasterManGrid2, 5, c.Telephone},
        {MasterManGrid2, 15, c.Telephone}, {LinkManGrid1, 4, c.Telephone},  {LinkManGrid2, 5, c.Telephone},
        {MasterManGrid1, 6, c.MovePhone}, {LinkManGrid1, 3, c.MovePhone},   {MasterManGrid2, 6, c.Faxes},
        {LinkManGrid2, 6, c.Faxes},       {MasterManGrid2, 7, c.EMail},     {LinkManGrid2, 7, c.EMail},
        {MasterManGrid1, 11, c.Address},  {LinkManGrid1, 6, c.Address},     {MasterManGrid1, 10, c.Postalcode},
        {LinkManGrid1, 7, c.Postalcode},  {MasterManGrid1, 17, c.HTTP},     {LinkManGrid1, 14, c.HTTP},
        {MasterManGrid2, 14, c.LongName}, {LinkManGrid1, 1, c.LongName},
    };
    for (const auto& copy : copies)
        SetCell(copy.grid, copy.row, copy.value);
}

bool TfrmBasicInfoCar_QX::LoadPartnerContact(const QString& selfId, TClientInfoRecord& record)
{
    return LoadPartnerContact_QX(selfId, record);
}

// Returns false only when the query itself fails. An id with no matching row gives true and an
// empty record, and a column that is missing or null gives an empty string.
bool LoadPartnerContact_QX(const QString& selfId, TClientInfoRecord& record)
{
    QString id = selfId;
    // Doubles each apostrophe so that it stays part of the quoted SQL text: A'1 becomes A''1.
    id.replace(QLatin1Char('\''), QStringLiteral("''"));
    TClientDataSet data;
    data.ProviderName = QStringLiteral("QueryProvider2");
    if (PrepareSQLInto(AttachToServer(data), QStringLiteral("SELECT * FROM AAAAABY WHERE SelfID = '") + id
                                                 + QLatin1Char('\''))
        != 0)
        return false;
    record = TClientInfoRecord();
    if (data.Active() && !data.IsEmpty()) {
        data.First();
        auto v = [&data](const char* name) {
            const TField* f = data.FindField(QString::fromLatin1(name));
            return f && !f->IsNull() ? f->AsString() : QString();
        };
        record = {v("CodeName"), v("LongName"), v("Telephone"), v("MovePhone"), v("Address"),
                  v("EMail"),    v("HTTP"),     v("Postalcode"), v("Linkman"),  v("Faxes")};
    }
    return true;
}

// Limited to the three grids that have picker rows; on their other rows PickerButtonClick returns
// without doing anything.
void TfrmBasicInfoCar_QX::GridKeyDown(TStringExGrid* grid, int& key)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (grid == BasicGrid2 || grid == MasterManGrid1 || grid == ServiceGrid1))
        PickerButtonClick(grid);
}

// Filters typing by the row's definition. Numeric rows take digits, the decimal point and
// backspace (character 8), while rows with editor 'X' take nothing. A key is refused by writing a
// null character back through the reference.
void TfrmBasicInfoCar_QX::GridKeyPress(TStringExGrid* grid, QChar& key)
{
    const GridSpec* g = specOf(grid);
    const int row = grid->Row();
    if (!g || row < 1 || row > int(g->rows->size()))
        return;
    const TCarRowDef& d = (*g->rows)[row - 1];
    const bool digits = d.sent == 'n' || d.sent == 'i';
    if (digits && !(key == QChar(8) || key == QLatin1Char('.') || key.isDigit()))
        key = QChar(0);
    if (d.editor == 'X')
        key = QChar(0);
}

void TfrmBasicInfoCar_QX::GridSelectCell(TStringExGrid* grid, int col, int row)
{
    // A name typed into a picker row without a pick goes again.
    if (grid == BasicGrid2 && IsBlank(TwinCell(grid, kCreatorRow)))
        SetCell(grid, kCreatorRow, QString());
    if (grid == ServiceGrid1)
        for (int r : {kInsurerRow, kAgentRow, kReceiverRow})
            if (IsBlank(TwinCell(grid, r)))
                SetCell(grid, r, QString());
    if (grid == MasterManGrid1 && IsBlank(TwinCell(grid, kOwnerCodeRow))) {
        SetCell(grid, kOwnerCodeRow, QString());
        SetCell(grid, kOwnerNameRow, QString());
    }
    // Must run before LastRow is updated below, because the check applies to the row being left
    // and not the one being entered.
    ClampDiscountRate(grid);
    LastCol = col;
    LastRow = row;
}

// Replaces a discount rate that is above 1, empty or not a number with 1. So 0.85 stays 0.85,
// while 85 and a blank cell both become 1. It works on LastRow, the row last recorded by
// GridSelectCell.
void TfrmBasicInfoCar_QX::ClampDiscountRate(TStringExGrid* grid)
{
    if (grid != ServiceGrid1 || (LastRow != kRepairDiscountRow && LastRow != kPartDiscountRow))
        return;
    bool ok = false;
    double rate = Cell(grid, LastRow).trimmed().toDouble(&ok);
    if (!ok || rate > 1)
        rate = 1;
    SetCell(grid, LastRow, QString::number(rate, 'g', 15));
}

void TfrmBasicInfoCar_QX::imgCarClick()
{
    ShowBasicPicture(*imgCar, EditMode == QLatin1Char('R'));
}

// Lets the user choose a new picture file. The current picture is replaced only after the new one
// has been decoded, so cancelling or choosing a bad file leaves it as it was.
void TfrmBasicInfoCar_QX::imgCarMouseDown()
{
    if (EditMode == QLatin1Char('R'))
        return;
    const QString file = PickPictureFile(this);
    if (file.isEmpty())
        return;
    QFile f(file);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // The extension alone picks the decoder: .jpg and .jpeg are read as JPEG, anything else as
    // BMP. A PNG file therefore ends in the message below, as does a file that cannot be opened,
    // since its bytes stay empty.
    const bool jpeg = file.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)
                      || file.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
    QImage picture;
    if (!bytes.isEmpty())
        picture.loadFromData(bytes, jpeg ? "JPEG" : "BMP");
    if (picture.isNull()) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), QStringLiteral("不支持这种格式的图片！"), QStringLiteral("myok"), answer,
                        QStringLiteral("stop"));
        return;
    }
    imgCar->setPixmap(QPixmap::fromImage(picture));
    imgCar->setScaledContents(true);
    // For a bitmap the kept bytes are emptied, which makes pictureBytes encode the new pixmap.
    // Otherwise the bytes of an earlier picture would be sent in its place.
    imgCar->setProperty("ycbPictureBytes", jpeg ? bytes : QByteArray());
}

// Watches the grids for size changes and the picture label for clicks. Grid events are passed on
// after the column is adjusted; a press on the enabled label ends here.
bool TfrmBasicInfoCar_QX::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        if (const GridSpec* g = specOf(watched); g && g->grid == watched) {
            // Room for the frame and a vertical scroll bar.
            const int room = g->grid->width() - g->grid->GetColWidths(0) - 24;
            // With a caption column of 120, a grid 375 wide gets 375 - 120 - 24 = 231. One 250
            // wide would get 106 and is raised to the minimum of 150.
            g->grid->SetColWidths(1, qMax(150, room));
        }
    if (watched == imgCar && event->type() == QEvent::MouseButtonPress && imgCar->isEnabled()) {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton)
            imgCarMouseDown();
        else if (m->button() == Qt::LeftButton)
            imgCarClick();
        return true;
    }
    return TfrmBaseEditForm_QX::eventFilter(watched, event);
}

// Runs the dialog modally and returns whether it saved. `dataSet` is only borrowed, but loading
// moves its current record to recNo.
bool ShowCarEdit(int recNo, int copyFlag, QChar mode, TClientDataSet* dataSet)
{
    return OpenEditDialog_QX<TfrmBasicInfoCar_QX>(recNo, copyFlag, mode, dataSet);
}
