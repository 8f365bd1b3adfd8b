/*
 * Shows off-book stock that the user walks through by goods class. LoadData settles the kind and
 * collection type, FetchRows gets the rows of all classes in one server call, and ShowLevel then
 * picks those of one parent class from GridTemp, so moving up or down needs no further request. A
 * change of type, partner or company posts a refresh, and RefreshMessage fetches again and returns
 * to the same class. ShowLevel also puts each row's IDs into the link grid, where OpenRow, the
 * ledger and the stock check find the row they act on.
 */
#include "queries/stock/uQueryStockReplace.h"

#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/stock/uQueryInvoiceWareDetail.h"
#include "queries/stock/uQueryOutAccountStockChecked.h"
#include "queries/stock/uSelectCheckedType.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Columns of the link grid: ShowLevel writes them and linkCell reads them, so both sides depend on
// these numbers.
enum : int { rlSelfID = 1, rlNodeSum = 2, rlParentID = 3, rlLinkCount = 4 };
// The order must match the captions in DefineColumns and the cells array in ShowLevel, since both
// are indexed by these positions.
enum : int { rcRowNo = 0, rcCode, rcName, rcStandard, rcWareType, rcArea, rcUnit, rcQuantity, rcReferQty, rcColCount };
const QString kConsumableType = QStringLiteral("9999999995");

void offBookSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

} // namespace

TfrmQueryStockReplace::TfrmQueryStockReplace(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryStockReplace"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("账外库存业务库存状况"));
    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("单位名称："), pnlTitle));
    EditClient = new TExEdit(pnlTitle);
    EditClient->setObjectName(QStringLiteral("EditClient"));
    EditClient->setReadOnly(true);
    EditClient->Button().SetVisible(true);
    conditions->addWidget(EditClient);
    conditions->addWidget(new QLabel(QStringLiteral("类型选择："), pnlTitle));
    cmClientInfos = new QComboBox(pnlTitle);
    cmClientInfos->setObjectName(QStringLiteral("cmClientInfos"));
    conditions->addWidget(cmClientInfos);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, conditions);
    EditClient->OnButtonClick = [this](QObject*) { EditClientButtonClick(); };
    connect(EditClient, &QLineEdit::returnPressed, cmClientInfos, [this] { cmClientInfos->setFocus(); });
    // Choosing an item, the same one too, takes its type and refreshes.
    connect(cmClientInfos, &QComboBox::activated, this, [this](int i) {
        // The index must have a partner in TypeIDs, because the combo box holds only the names.
        if (i < 0 || i >= TypeIDs.size())
            return;
        TypeID = TypeIDs[i];
        OffBookTypeName() = cmClientInfos->itemText(i);
        PostRefresh();
    });
    tbSelect = ToolItem(QStringLiteral("tbSelect"));
    tbSelect->setText(QStringLiteral("选择"));
    tbDetail = ToolItem(QStringLiteral("tbDetail"));
    tbDetail->setText(QStringLiteral("明细账"));
    tbQuery = ToolItem(QStringLiteral("tbQuery"));
    tbQuery->setText(QStringLiteral("库存列表"));
    for (QAction* a : {tbSelect, tbDetail, tbQuery, ToolItem(QStringLiteral("tbRefresh"))})
        a->setVisible(true);
    connect(tbSelect, &QAction::triggered, this, [this] { OpenRow(); });
    connect(tbDetail, &QAction::triggered, this, &TfrmQueryStockReplace::tbDetailClick);
    connect(tbQuery, &QAction::triggered, this, &TfrmQueryStockReplace::tbQueryClick);
    LoadCompanySelector(QString());
    // Connected after the selector is filled, so that filling it cannot post a refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
}

void TfrmQueryStockReplace::DefineColumns()
{
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    QueryTitle = windowTitle();
    // An empty ClientID is what FetchRows sends as long as no partner has been picked.
    ClientID.clear();
    const QString captions[rcColCount] = {QStringLiteral("序号"), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格"),
                                          QStringLiteral("型号"), QStringLiteral("产地"),     QStringLiteral("单位"),     QStringLiteral("数量"),
                                          QStringLiteral("参考数量")};
    DefColCount = rcColCount;
    for (int i = 0; i < rcColCount; ++i) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = captions[i];
    }
    Columns[rcQuantity].ColDataType = Columns[rcReferQty].ColDataType = dpQuantity;
    Columns[rcReferQty].ColSystem = !SysOption(24);
    LinkColCount = rlLinkCount;
    TfrmBaseQueryForm::DefineColumns();
}

// Settles Kind and TypeID before fetching, as both go with the later requests. EASY_USE works on
// one fixed type and leaves the type list unfilled; otherwise the list is read and its first type
// is taken. Returns false when there is no type to query or the fetch fails.
bool TfrmQueryStockReplace::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    if (ModeText == QLatin1String("EASY_USE")) {
        Kind = 10;
        TypeID = kConsumableType;
        return FetchRows();
    }
    Kind = 9;
    cmClientInfos->clear();
    TypeIDs.clear();
    TClientDataSet types;
    // A lookup that throws and leaves the dataset inactive counts as an empty type list: the loop
    // below is skipped and the user gets the message.
    try {
        PrepareSQLInto(types, QStringLiteral("SELECT SelfID, LongName FROM AAAAANG(%1) WHERE SelfID <> '00000' AND Deleted = 0")
                                  .arg(QuotedSql(GetUserID())));
    } catch (const std::exception&) {
    }
    // Names and IDs are appended in step, so item i of the combo box belongs to TypeIDs[i].
    for (types.Active() ? types.First() : void(); types.Active() && !types.Eof(); types.Next()) {
        cmClientInfos->addItem(types.FieldByName(QStringLiteral("LongName")).AsString());
        TypeIDs << types.FieldByName(QStringLiteral("SelfID")).AsString();
    }
    if (TypeIDs.isEmpty()) {
        offBookSay(QStringLiteral("库存状况表"), QStringLiteral("代收代付类型未建立，请先建立类型再查询！"));
        return false;
    }
    // Setting the index in code does not emit activated, so the type and its name are taken over
    // by hand here.
    cmClientInfos->setCurrentIndex(0);
    TypeID = TypeIDs.constFirst();
    OffBookTypeName() = cmClientInfos->itemText(0);
    return FetchRows();
}

// Returns false only when the call throws or answers with a negative code; no rows is still a
// success. A failure returns before GridTemp and fetched_ are touched, so the two keep matching
// each other.
bool TfrmQueryStockReplace::FetchRows()
{
    int r = -1;
    try {
        r = PullPrepared(QueryDataSet, QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(1168, {GetUserID(), GetSelectedCompanyID(), 0, ClientID, TypeID, 0}));
        });
    } catch (const std::exception&) {
        r = -1;
    }
    if (r < 0)
        return false;
    GridTemp.clear();
    if (!QueryDataSet.Active())
        return true;
    const auto field = [this](const char* n) { return &QueryDataSet.FieldByName(QString::fromUtf8(n)); };
    TField *nodeSum = field("NodeSum"), *parent = field("ParentID");
    // Every field named at once, so that a reply without one fails here as it always did.
    shownFields_.clear();
    for (const char* n : {"CodeName", "LongName", "Standard", "WareType", "ProducingArea", "UnitName", "数量", "参考数量", "SelfID"})
        shownFields_.push_back(field(n)->Index());
    fetched_ = QueryDataSet.Rows();
    if (!fetched_)
        return true;
    // A level shows a few hundred of the rows: only what finds a row's level is read of them all.
    GridTemp.reserve(QueryDataSet.RecordCount());
    // Record is the row's position in fetched_. Only the parent and NodeSum are read now;
    // ShowLevel reads the other fields through that position.
    for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next())
        GridTemp << Row{parent->AsString(), int(nodeSum->AsInteger()), QueryDataSet.CurrentRow()};
    return true;
}

// Fills the grid with the children of one class, in the order they were fetched, by scanning all
// of GridTemp.
void TfrmQueryStockReplace::ShowLevel(const QString& parentId)
{
    ApplyGridFilter();
    MainGrid->ClearAllRows();
    // Sized for the case that all rows share this parent, plus the heading, and never below two
    // rows: 300 fetched rows give 301, none gives 2. The number really filled goes to
    // filledLevelRows.
    MainGrid->SetRowCount(qMax(2, int(GridTemp.size()) + 1));
    TStringExGrid* link = MainGrid->LinkGrid();
    int row = 0;
    for (const Row& r : GridTemp) {
        if (r.ParentID != parentId)
            continue;
        ++row;
        // k counts the entries of shownFields_, one less than the grid column: text(0) is the code
        // in column 1, number(6) the quantity in column 7. Entry 8 is the goods ID, which goes to
        // the link grid.
        const auto text = [&](int k) { return TField::ValueText(fetched_->cell(r.Record, shownFields_[size_t(k)])); };
        const auto number = [&](int k) {
            double d = 0;
            return fetched_->cellNumber(r.Record, shownFields_[size_t(k)], &d) ? d
                                                                                : TField::ValueFloat(fetched_->cell(r.Record, shownFields_[size_t(k)]));
        };
        // The arrow marks a row with a NodeSum other than 0, a class that can be opened, for
        // example "3 ↓".
        const QString cells[rcColCount] = {QString::number(row) + (r.NodeSum != 0 ? QStringLiteral(" ↓") : QString()), text(0), text(1),
                                           text(2), text(3), text(4), text(5), RoundByKindText(dkQuantity, number(6)),
                                           RoundByKindText(dkQuantity, number(7))};
        for (int c = 0; c < rcColCount; ++c)
            MainGrid->SetGridCell(c, row, cells[c]);
        if (link) {
            link->SetCells(rlSelfID, row, text(8));
            link->SetCells(rlNodeSum, row, QString::number(r.NodeSum));
            link->SetCells(rlParentID, row, r.ParentID);
        }
    }
    // Remembered for ClassUp and for a refresh, which both start from the class on show.
    CurClassID = parentId;
    filledLevelRows = row;
}

// The rows are fetched once and walked by class here.
int TfrmQueryStockReplace::FillGrid()
{
    ShowLevel(CurClassID);
    return filledLevelRows;
}

// Leaves the type list and the current class alone; when the fetch fails, the grid stays as it is.
void TfrmQueryStockReplace::RefreshMessage()
{
    if (FetchRows())
        ShowLevel(CurClassID);
}

// Gives an empty string on the heading row or without a link grid, which callers take as "no row
// chosen".
QString TfrmQueryStockReplace::linkCell(int col) const
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int r = MainGrid->Row();
    return link && r > 0 ? link->Cells(col, r).trimmed() : QString();
}

// Goes down into a class, or opens the ledger when NodeSum is "0", that is for a goods.
void TfrmQueryStockReplace::OpenRow()
{
    const QString id = linkCell(rlSelfID), nodeSum = linkCell(rlNodeSum);
    if (id.isEmpty())
        return;
    if (nodeSum != QLatin1String("0")) {
        ShowLevel(id);
        MainGrid->SetRow(1);
        return;
    }
    tbDetailClick();
}

void TfrmQueryStockReplace::ClassUp()
{
    if (CurClassID == QLatin1String("00000"))
        return;
    // A class ID grows by five characters per level, so cutting the last five gives the parent:
    // "0000100002" leads to "00001". An ID of five characters or fewer leads to the root "00000".
    ShowLevel(CurClassID.size() < 6 ? QStringLiteral("00000") : CurClassID.left(CurClassID.size() - 5));
}

// Escape climbs one class and Enter opens the row; neither key is passed on to the base form.
void TfrmQueryStockReplace::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ClassUp();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        OpenRow();
        return;
    }
    TfrmBaseQueryForm::keyPressEvent(e);
}

void TfrmQueryStockReplace::tbDetailClick()
{
    const QString id = linkCell(rlSelfID);
    if (id.isEmpty())
        return;
    // Works on copies, so that cancelling the dialog leaves the stored period unchanged.
    QString start = StartDateText, end = EndDateText;
    if (!SelectDateRange(QStringLiteral("请选择明细发生期间："), start, end, false))
        return;
    StartDateText = start;
    EndDateText = end;
    if (!ShowOffBookWareDetail(id, start, end, TypeID, ClientID, Kind, GetSelectedCompanyID()))
        offBookSay(QStringLiteral("库存状况表"), QStringLiteral("无该类商品明细！"));
}

void TfrmQueryStockReplace::tbQueryClick()
{
    const int r = MainGrid->Row();
    const QString name = r > 0 ? MainGrid->GetGridCell(rcName, r) : QString();
    bool whole = true;
    if (!SelectCheckScope(name, whole))
        return;
    // The whole stock is asked for with an empty ID and name, otherwise the current row's ID and
    // name limit the list. The two cases differ in their message when nothing is found.
    if (whole) {
        if (!ShowOffBookStockCheck(QString(), QString(), TypeID, ClientID, Kind, GetSelectedCompanyID()))
            offBookSay(QStringLiteral("商品盘点"), QStringLiteral("代收代付库存无商品！"), QStringLiteral("info"));
    } else if (!ShowOffBookStockCheck(linkCell(rlSelfID), name, TypeID, ClientID, Kind, GetSelectedCompanyID())) {
        offBookSay(QStringLiteral("商品盘点"), QStringLiteral("代收代付库存无该类商品！"), QStringLiteral("info"));
    }
}

void TfrmQueryStockReplace::EditClientButtonClick()
{
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks, 0, QString(), QString(), QString(),
                     GetSelectedCompanyID())
        || picks.isEmpty())
        return;
    EditClient->setText(picks[0].LongName);
    // A partner with a blank name clears ClientID, which lifts the partner condition. Cancelling
    // the selection returns earlier and keeps the old partner.
    ClientID = EditClient->text().trimmed().isEmpty() ? QString() : picks[0].SelfID.trimmed();
    PostRefresh();
}

bool ShowOffBookStock(int rightNo, const QString& modeText, const QString& focusId)
{
    // The form deletes itself on close, which can happen during ShowQuery; the QPointer then turns
    // null instead of dangling. ModeText has to be set first, because LoadData reads it.
    QPointer<TfrmQueryStockReplace> w = new TfrmQueryStockReplace;
    w->ModeText = modeText;
    w->ShowQuery(rightNo, focusId, QString(), QStringLiteral("00000"));
    if (!w || !w->isVisible())
        return false;
    w->LoadClassTree(QStringLiteral("00000"), QLatin1Char('P'), QString());
    return true;
}
