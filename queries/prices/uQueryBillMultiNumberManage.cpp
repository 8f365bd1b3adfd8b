/*
 * The window lists goods with the codes a partner uses for them, loaded from the server one class
 * level at a time. Mode S manages the codes: choosing a partner loads the root, opening a class
 * goes down a level, and opening goods edits its code. Mode SL is a list for a partner handed in
 * by the caller, with neither partner choice nor editing. LoadLevel fills the visible grid and a
 * link grid with the IDs and counts that the other actions read for the current row. ClassLevel
 * and ClassStack hold the way back up, so they have to change together with the loaded level.
 */
#include "queries/prices/uQueryBillMultiNumberManage.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/DataModule.h"
#include "masterdata/select/uSelectBasic.h"
#include "queries/prices/uEditWareNumbers.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace {

constexpr int kSrvWareCodeLevels = 1157;
// Counts the heading row, so a short or empty list still shows 27 lines.
constexpr int kCodeGridRows = 28;
// The order is that of grid columns 1 to 6 and must match the cells written in LoadLevel.
const char* const kCodeCaptions[] = {"商品编号", "商品名称", "规格", "型号", "单位", "产地"};

// A data module that does not exist yet counts as offline, so the buttons can be updated before it
// is there.
bool codesOffline()
{
    return !DataModule1 || !DataModule1->IsOnline;
}

// A field missing from the reply reads as an empty text, which toInt() then turns into 0. A row
// without NodeSum is therefore handled as goods and not as a class.
QString codeField(const TClientDataSet& ds, const char* name)
{
    const TField* f = ds.FindField(QLatin1String(name));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

TfrmQueryBillMultiNumberManage::TfrmQueryBillMultiNumberManage(const QString& mode, QWidget* parent)
    : TfrmBaseQueryForm(parent), Mode(mode)
{
    setObjectName(QStringLiteral("frmQueryBillMultiNumberManage"));
    // The window frees itself on closing, which is why the Show functions below hold it in a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    QueryOptions = 0;
    // Levels that have not been visited point to the root, so going up finds a usable ID in the
    // stack.
    ClassStack.fill(QStringLiteral("00000"));
    UseToolItems(*this, {{"tbList", "列表", [this] { tbListClick(); }},
                         {"tbEdit", "修改", [this] { tbEditClick(); }},
                         {"tbCopy", "复制", [this] { tbCopyClick(); }}});
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("客户名称："), pnlTitle));
    edtClient = new QLineEdit(pnlTitle);
    edtClient->setObjectName(QStringLiteral("edtClient"));
    edtClient->setReadOnly(true);
    edtClient->installEventFilter(this);
    btnClient = new QToolButton(pnlTitle);
    btnClient->setObjectName(QStringLiteral("btnClient"));
    btnClient->setText(QStringLiteral("..."));
    bar->addWidget(edtClient);
    bar->addWidget(btnClient);
    bar->addStretch();
    if (auto* l = qobject_cast<QBoxLayout*>(pnlTitle->layout()))
        l->addLayout(bar);
    connect(btnClient, &QToolButton::clicked, this, [this] { PickClient(); });
    MainGrid->OnSelectCell = [this](QObject*, int, int row, bool&) {
        // The cell is selected after this: the buttons follow the row asked for.
        const bool onRow = row >= 1 && !MainGrid->Cells(0, row).isEmpty();
        // UpdateButtons reads the grid's current row, which is still the old one at this moment,
        // so the state is worked out here from the row passed in.
        if (QAction* edit = ToolItem(QStringLiteral("tbEdit")))
            edit->setEnabled(onRow && !codesOffline());
    };
}

// The link grid runs parallel to the main grid. Its columns are 1 goods or class ID, 2 parent, 3
// level index, 4 number of children and 5 our own code. Without a link grid the text is empty, and
// callers take that as no row.
QString TfrmQueryBillMultiNumberManage::linkCell(int col, int row) const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    return link ? link->Cells(col, row).trimmed() : QString();
}

void TfrmQueryBillMultiNumberManage::DefineColumns()
{
    const bool list = Mode == QLatin1String("SL");
    QueryTitle = list ? QStringLiteral("单商品多编号列表") : QStringLiteral("单商品多编号管理");
    for (int i = 1; i <= 6; ++i) {
        ClearColumnDef(i);
        Columns[size_t(i)].ColCaption = QString::fromUtf8(kCodeCaptions[i - 1]);
    }
    // Seven counts the row number column 0 along with the six captions. The counts and captions
    // are set before the base class call, which builds on them.
    DefColCount = 7;
    LinkColCount = 6;
    TfrmBaseQueryForm::DefineColumns();
    // The list mode has a partner already and nothing to change.
    edtClient->setEnabled(!list);
    btnClient->setEnabled(!list);
    // The copy button is missing from this list on purpose, as it stays available in both modes.
    for (const char* name : {"tbList", "tbEdit"})
        if (QAction* a = ToolItem(QLatin1String(name)))
            a->setVisible(!list);
}

void TfrmQueryBillMultiNumberManage::UpdateButtons()
{
    const bool list = Mode == QLatin1String("SL");
    const int row = MainGrid->Row();
    if (QAction* edit = ToolItem(QStringLiteral("tbEdit")))
        edit->setEnabled(!list && !codesOffline() && row >= 1 && !MainGrid->Cells(0, row).isEmpty());
    if (QAction* copy = ToolItem(QStringLiteral("tbCopy")))
        copy->setEnabled(!codesOffline());
}

// Replaces the grid with the children of `parent`. CurParent is remembered even if the call fails,
// so a later reload asks for the same level again.
void TfrmQueryBillMultiNumberManage::LoadLevel(const QString& parent)
{
    CurParent = parent;
    MainGrid->ClearAllRows();
    // Without a chosen partner, or with the root ID in its place, the server gets the wildcard %
    // instead of an ID.
    const QString partner = ClientID.trimmed().isEmpty() || ClientID == QLatin1String("00000") ? QStringLiteral("%") : ClientID;
    setUpdatesEnabled(false);
    int code = -1;
    try {
        // The server call is passed as a function so that PullPrepared can run it together with
        // fetching the rows. An exception from either ends as -1 and leads to the empty grid
        // below.
        code = PullPrepared(AttachToServer(QueryDataSet), QStringLiteral("QueryProvider"), [&] {
            return ResultCode(CallServer(kSrvWareCodeLevels, {GetUserID(), GetCompanyID(), partner, parent, QString(), Mode, 0}));
        });
    } catch (const std::exception&) {
        code = -1;
    }
    const bool manage = Mode == QLatin1String("S");
    int rows = 0;
    int focusRow = 0;
    if (code >= 0 && QueryDataSet.Active()) {
        // One row is added for the heading: 5 records keep the 28 rows, 40 records give 41.
        MainGrid->SetRowCount(std::max(kCodeGridRows, QueryDataSet.RecordCount() + 1));
        TStringExGrid* link = MainGrid->LinkGrid();
        for (QueryDataSet.First(); !QueryDataSet.Eof(); QueryDataSet.Next()) {
            const int r = ++rows;
            const int nodeSum = codeField(QueryDataSet, "NodeSum").toInt();
            const QString own = codeField(QueryDataSet, "CodeName"), theirs = codeField(QueryDataSet, "CodeName1");
            MainGrid->SetCells(0, r, QString::number(r) + (manage && nodeSum > 0 ? QStringLiteral(" ↓") : QString()));
            // The partner's code has priority and our own code fills the gap. Since this column
            // may show either, our own code is also kept in link column 5 for the edit dialog.
            MainGrid->SetCells(1, r, theirs.isEmpty() ? own : theirs);
            MainGrid->SetCells(2, r, codeField(QueryDataSet, "LongName"));
            MainGrid->SetCells(3, r, codeField(QueryDataSet, "Standard"));
            MainGrid->SetCells(4, r, codeField(QueryDataSet, "WareType"));
            MainGrid->SetCells(5, r, codeField(QueryDataSet, "Unit1"));
            MainGrid->SetCells(6, r, codeField(QueryDataSet, "ProducingArea"));
            if (link) {
                link->SetCells(1, r, codeField(QueryDataSet, "SelfID"));
                link->SetCells(2, r, codeField(QueryDataSet, "ParentID"));
                link->SetCells(3, r, codeField(QueryDataSet, "NodeIndex"));
                link->SetCells(4, r, QString::number(nodeSum));
                link->SetCells(5, r, own);
            }
            if (!FilterValue.isEmpty() && codeField(QueryDataSet, "SelfID") == FilterValue)
                focusRow = r;
        }
        // Stored after a successful load, so a failed one does not replace the ID that ClassUp
        // returns to. The caller must have set ClassLevel beforehand.
        if (manage)
            ClassStack[size_t(ClassLevel)] = parent;
    } else {
        MainGrid->SetRowCount(kCodeGridRows);
    }
    // Reached from both branches; without it the window would stay frozen after a failed load.
    setUpdatesEnabled(true);
    if (focusRow > 0)
        MainGrid->SetRow(focusRow);
    UpdateButtons();
}

void TfrmQueryBillMultiNumberManage::PickClient()
{
    if (Mode != QLatin1String("S"))
        return;
    ycb::TBaseArray picks;
    if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QString(), QString(), 0, 0, picks) || picks.isEmpty())
        return;
    ClientID = picks.first().SelfID.trimmed();
    ClientName = picks.first().LongName;
    edtClient->setText(ClientName);
    // The level is reset before loading, because LoadLevel writes the root ID into the stack entry
    // of the current level.
    ClassLevel = 1;
    LoadLevel(QStringLiteral("00000"));
}

void TfrmQueryBillMultiNumberManage::OpenRow()
{
    const int row = MainGrid->Row();
    if (Mode != QLatin1String("S") || row < 1 || linkCell(1, row).isEmpty())
        return;
    // A count of children above 0 means a class, which is opened; goods have none and go to the
    // edit dialog. The limit keeps the index into ClassStack at 6 or below.
    if (linkCell(4, row).toInt() > 0) {
        if (ClassLevel < 6)
            ++ClassLevel;
        LoadLevel(linkCell(1, row));
        return;
    }
    tbEditClick();
}

void TfrmQueryBillMultiNumberManage::ClassUp()
{
    if (Mode != QLatin1String("S") || ClientID.isEmpty())
        return;
    if (ClassLevel > 1)
        --ClassLevel;
    // From level 3 this goes to level 2 and loads ClassStack[2], the ID stored when that level was
    // last shown. Level 1 is the root, so no lookup is needed.
    LoadLevel(ClassLevel > 1 ? ClassStack[size_t(ClassLevel)] : QStringLiteral("00000"));
}

void TfrmQueryBillMultiNumberManage::tbEditClick()
{
    const int row = MainGrid->Row();
    // Repeats the conditions of the button, because OpenRow calls this directly, and adds that a
    // class row has no code to edit.
    if (Mode != QLatin1String("S") || codesOffline() || row < 1 || linkCell(1, row).isEmpty() || linkCell(4, row).toInt() > 0)
        return;
    QString wareName = MainGrid->Cells(2, row), clientName = ClientName, wareId = linkCell(1, row), clientId = ClientID;
    // The dialog shows our own code as the old one and starts the new one with what the grid
    // displays, possibly the partner's code. On return `code` holds the typed text, which the call
    // below sends.
    QString code = linkCell(5, row), shown = MainGrid->Cells(1, row), spare;
    if (!ShowModifyWareNumber(wareName, clientName, wareId, clientId, code, shown, spare))
        return;
    // A refused code is not reported: the reloaded row shows what is stored.
    try {
        CallServer(kSrvWareCodeLevels, {GetUserID(), GetCompanyID(), ClientID, wareId, code, QStringLiteral("U"), 0});
    } catch (const std::exception&) {
    }
    LoadLevel(CurParent);
    // The reload may bring fewer rows, so the old position is limited to the last one. It also
    // overrides the row that LoadLevel focused.
    MainGrid->SetRow(std::min(row, MainGrid->RowCount() - 1));
}

void TfrmQueryBillMultiNumberManage::tbCopyClick()
{
    if (codesOffline())
        return;
    if (ClientID.isEmpty() || ClientName.trimmed().isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("请选取择客户"), QStringLiteral("myok"), answer);
        return;
    }
    // No reload is needed: the dialog refuses this partner as the target, so the codes listed here
    // do not change.
    ShowCopyWareMultiNumber(ClientID);
}

void TfrmQueryBillMultiNumberManage::tbListClick()
{
    // Opens a separate window in mode SL for the same partner and leaves this one as it is.
    ShowWareMultiNumberList(RightNo, ClientID, ClientName, FilterValue);
}

bool TfrmQueryBillMultiNumberManage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtClient && event->type() == QEvent::MouseButtonDblClick) {
        PickClient();
        return true;
    }
    return TfrmBaseQueryForm::eventFilter(watched, event);
}

TfrmQueryBillMultiNumberManage* ShowWareMultiNumber(int rightNo, const QString& focusId)
{
    QPointer<TfrmQueryBillMultiNumberManage> w = new TfrmQueryBillMultiNumberManage(QStringLiteral("S"));
    QString focus = focusId;
    // The ID may arrive in double quotes, which would keep it from matching a SelfID in LoadLevel.
    focus.remove(QLatin1Char('"'));
    w->ShowQuery(rightNo, focus.trimmed(), focus.trimmed().isEmpty() ? QString() : QStringLiteral("SelfID"), QStringLiteral("00000"));
    // ShowQuery can close the window, and WA_DeleteOnClose then destroys it. The QPointer is null
    // in that case and the caller gets null.
    if (!w)
        return nullptr;
    w->MainGrid->SetRowCount(kCodeGridRows);
    w->UpdateButtons();
    return w;
}

TfrmQueryBillMultiNumberManage* ShowWareMultiNumberList(int rightNo, const QString& clientId, const QString& clientName,
                                                        const QString& focusId)
{
    QPointer<TfrmQueryBillMultiNumberManage> w = new TfrmQueryBillMultiNumberManage(QStringLiteral("SL"));
    // The partner is set before ShowQuery, as this mode gives the user no way to choose one later.
    w->ClientID = clientId;
    w->ClientName = clientName;
    w->edtClient->setText(clientName);
    w->ShowQuery(rightNo, focusId, focusId.isEmpty() ? QString() : QStringLiteral("SelfID"), QStringLiteral("00000"));
    if (!w)
        return nullptr;
    // The wildcard takes the place of a parent ID, so the list is not tied to one class level.
    w->LoadLevel(QStringLiteral("%"));
    return w;
}
