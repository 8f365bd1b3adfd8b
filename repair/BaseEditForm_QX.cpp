/*
 * Gives the auto-repair record forms their frame: a client area for the derived form, OK and
 * Cancel buttons, and the keyboard rules. ShowEdit drives a run: the derived form sets up its
 * grids, the record is loaded as the edit mode asks, and the dialog runs until it is saved or
 * abandoned. Buttons and Ctrl+S go through the same actions, which end in SaveRecord or in a
 * close. While the form is visible an application-wide filter sees its keys before the controls
 * do. The caller reads the outcome from Saved.
 */
#include "repair/BaseEditForm_QX.h"

#include "controls/edit/GridHelper.h"
#include "controls/grid/StringExGrid.h"
#include "core/server/Connection.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace baseeditqx {

// Looks at the widget and at most two parents above it, which is enough to get from a cell editor
// through the grid's viewport to the grid.
TStringExGrid* gridOf(QWidget* w)
{
    for (int up = 0; w && up < 3; ++up, w = w->parentWidget())
        if (auto* g = qobject_cast<TStringExGrid*>(w))
            return g;
    return nullptr;
}

} // namespace baseeditqx

TfrmBaseEditForm_QX::TfrmBaseEditForm_QX(QWidget* parent) : TfrmBaseEditForm(parent)
{
    setObjectName(QStringLiteral("frmBaseEditForm_QX"));
    setWindowTitle(QStringLiteral("汽修基本信息"));
    auto* top = new QVBoxLayout(this);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    top->addWidget(m_client, 1);
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->addStretch();
    Ok_Button = new QPushButton(QStringLiteral("确定(&S)"), pnlBottom);
    Ok_Button->setObjectName(QStringLiteral("Ok_Button"));
    // Neither button may take Enter for itself, as Enter moves through the fields here.
    Ok_Button->setAutoDefault(false);
    Cancel_Button = new QPushButton(QStringLiteral("取消(&C)"), pnlBottom);
    Cancel_Button->setObjectName(QStringLiteral("Cancel_Button"));
    Cancel_Button->setAutoDefault(false);
    buttons->addWidget(Ok_Button);
    buttons->addWidget(Cancel_Button);
    top->addWidget(pnlBottom);

    ShowAction = new QAction(QStringLiteral("显示"), this);
    OkAction = new QAction(QStringLiteral("确定"), this);
    CloseAction = new QAction(QStringLiteral("取消"), this);
    connect(OkAction, &QAction::triggered, this, [this] { OkActionExecute(); });
    connect(CloseAction, &QAction::triggered, this, [this] { CloseActionExecute(); });
    connect(Ok_Button, &QPushButton::clicked, OkAction, &QAction::trigger);
    connect(Cancel_Button, &QPushButton::clicked, CloseAction, &QAction::trigger);
    QueryDataSet.ProviderName = QStringLiteral("QueryProvider");
    MainHelper = new TGridHelper(this);
}

TfrmBaseEditForm_QX::~TfrmBaseEditForm_QX() = default;

// The mode, record number and data set must be set before this call; 'M' and 'R' need ListDataSet,
// as the id is read from it. Other modes, such as 'F', skip the loading altogether. The result is
// 0 without a dialog when LoadRecord fails.
int TfrmBaseEditForm_QX::ShowEdit()
{
    SetupGridColumns();
    for (TStringExGrid* g : formGrids()) {
        g->AutoNext = true;
        g->SetCreateLinkGrid(true);
        g->SortOptions.CanSort = false;
        // Replaces the whole option set, so options that SetupGridColumns gave a grid do not
        // survive this line.
        g->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing,
                       goColMoving, goEditing, goAlwaysShowEditor});
    }
    if (EditMode == QLatin1Char('A') || EditMode == QLatin1Char('M') || EditMode == QLatin1Char('R')) {
        if (ListRecNo != 0 && ListDataSet)
            ListDataSet->SetRecNo(ListRecNo);
        // An added record has id 0 even when CopyCurrent has the current one loaded as a pattern,
        // so the copy does not carry the id of its source.
        if (EditMode == QLatin1Char('A'))
            RecordID = 0;
        else
            RecordID = int(ListDataSet->FieldByName(QStringLiteral("IndexID")).AsInteger());
        if (EditMode != QLatin1Char('A') || CopyCurrent != 0) {
            if (!LoadRecord())
                return 0;
            // Comes after LoadRecord, so the values are in place before the form is locked.
            if (EditMode == QLatin1Char('R'))
                SetViewOnly();
        }
    }
    return ExecModal(*this);
}

int TfrmBaseEditForm_QX::NextEditRow(int row, TStringExGrid* grid)
{
    if (row < grid->RowCount() - 1)
        return grid->RowCount() - 1;
    return grid->InsertRow(row) ? 1 : 0;
}

// Shows the text for a failed save. A code without a text here returns before the server's own
// refusal is looked up; for the others that refusal, if there is one, replaces the general text.
void TfrmBaseEditForm_QX::ShowSaveError(int code)
{
    QString text;
    switch (code) {
    case -1:
        text = QStringLiteral("数据库操作失败！");
        break;
    case -2:
        text = QStringLiteral("此记录还有库存数量或草稿中有数据，不能再分类！");
        break;
    case -3:
        text = QStringLiteral("父亲ID号不存在！");
        break;
    case -4:
        text = QStringLiteral("编号不能为空或相同或全名不能相同！");
        break;
    case -5:
        text = QStringLiteral("商品条码相同！");
        break;
    case -8:
        text = QStringLiteral("此记录已经过账，不能再分类！");
        break;
    default:
        return;
    }
    // The server names the field and the record that holds a repeated code or name.
    if (const QString why = TakeServerRefusal(); !why.isEmpty())
        text = QStringLiteral("保存失败！\n") + why;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// Saved is set before accept() closes the dialog, so the caller finds it when ShowEdit returns. A
// failed save leaves the form open; in view mode OK is the same as Cancel.
void TfrmBaseEditForm_QX::OkActionExecute()
{
    if (EditMode == QLatin1Char('R')) {
        CloseActionExecute();
        return;
    }
    if (SaveRecord()) {
        Saved = true;
        accept();
    }
}

void TfrmBaseEditForm_QX::CloseActionExecute()
{
    Saved = false;
    reject();
}

void TfrmBaseEditForm_QX::showEvent(QShowEvent* event)
{
    // Installed on the application so that keys meant for child controls pass through eventFilter
    // first; hideEvent takes it off again, so a hidden form does not judge keys.
    qApp->installEventFilter(this);
    TfrmBaseEditForm::showEvent(event);
    // The columns are fitted once the grids have their laid-out width, so the spare width goes
    // to the value columns instead of leaving them as wide as their empty cells.
    if (event->spontaneous() || m_columnsFitted)
        return;
    m_columnsFitted = true;
    for (TStringExGrid* g : formGrids())
        g->AutoFitColWidths();
}

QList<TStringExGrid*> TfrmBaseEditForm_QX::formGrids() const
{
    QList<TStringExGrid*> out;
    for (TStringExGrid* g : findChildren<TStringExGrid*>())
        // Twin grids and the grids of drop-down windows are not the form's.
        if (!(g->parent() && qobject_cast<TStringExGrid*>(g->parent())) && g->window() == this)
            out << g;
    return out;
}

void TfrmBaseEditForm_QX::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    TfrmBaseEditForm::hideEvent(event);
}

bool TfrmBaseEditForm_QX::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A key a child leaves goes on to its parents as the same event: judge it once.
        const bool propagated = event == m_previewed && m_previewedAt && w != m_previewedAt
                                && w->isAncestorOf(m_previewedAt);
        if (w->window() == this && !propagated) {
            m_previewed = event;
            m_previewedAt = w;
            if (previewKey(w, static_cast<QKeyEvent*>(event)))
                return true;
        }
    }
    return TfrmBaseEditForm::eventFilter(watched, event);
}

// Returns true when the key is used up and must not reach the control.
bool TfrmBaseEditForm_QX::previewKey(QWidget* focus, QKeyEvent* key)
{
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (ctrl)
            return false;
        TStringExGrid* grid = baseeditqx::gridOf(focus);
        if (!grid) {
            // The control sees its Enter first (an edit opens its picker), then the focus moves.
            static_cast<QObject*>(focus)->event(key);
            focusNextChild();
            return true;
        }
        // Enter leaves a grid only from its last cell: column 1 of row 4 in a grid of 2 columns
        // and 5 rows. Elsewhere the grid handles it.
        if (grid->Col() == grid->ColCount() - 1 && grid->Row() == grid->RowCount() - 1) {
            focusNextChild();
            return true;
        }
        return false;
    }
    case Qt::Key_Escape:
        escapeKey();
        return true;
    case Qt::Key_Delete: {
        if (!ctrl)
            return false;
        // The focus widget itself must be the grid, so an open cell editor keeps its Ctrl+Delete.
        // In a grid named MainGrid the key is swallowed without deleting: its rows can stand for
        // fields, as in the lookup record form.
        auto* grid = qobject_cast<TStringExGrid*>(focus);
        if (grid && grid->objectName() != QLatin1String("MainGrid"))
            grid->DeleteRow(grid->Row());
        return grid != nullptr;
    }
    case Qt::Key_S:
        if (!ctrl)
            return false;
        OkAction->trigger();
        return true;
    default:
        return false;
    }
}

// View mode, and forms that do not ask, close at once. Otherwise "myok" saves and a different
// answer drops the entry; a save that fails leaves the form open.
void TfrmBaseEditForm_QX::escapeKey()
{
    if (EditMode == QLatin1Char('R') || !EscapeAsks) {
        CloseActionExecute();
        return;
    }
    QString answer;
    ShowMessageForm(QStringLiteral("是否保存才编辑的基本信息？"),
                    QStringLiteral("是：保存基本信息，继续录入。\r否：不保存基本信息，并退出。"),
                    QStringLiteral("myyesno"), answer, QStringLiteral("Question"));
    if (answer == QLatin1String("myok")) {
        OkActionExecute();
        Saved = false; // the caller's repeated entry ends here
    } else {
        CloseActionExecute();
    }
}
