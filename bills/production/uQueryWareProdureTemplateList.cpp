/*
 * Shows one company's production templates in a grid and lets the user add, open and delete them.
 * Each row carries its template's ID in a hidden link column, and opening or deleting starts from
 * the ID of the current row. Reading and deleting both go through SrvProductionTemplate, told
 * apart by the op code. Choosing another company, saving in the editor and deleting all end in
 * PostRefresh, so the rows come from a new query rather than from edits to the grid.
 */
#include "bills/production/uQueryWareProdureTemplateList.h"

#include "bills/production/ProductionCalls.h"
#include "bills/production/uBill_ProdTemplet.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/WorkLog.h"
#include "core/server/DataModule.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <exception>

namespace {

// Link column that holds the template ID. DefineColumns fills it and CurrentTemplateId reads it,
// so it must stay below LinkColCount (19 of 20, the last one).
constexpr int kTemplateIdLink = 19;

} // namespace

TfrmQueryWareProdureTemplateList::TfrmQueryWareProdureTemplateList(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQueryWareProdureTemplateList"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    LoadCompanySelector(QString());
    // Connected only after the selector is filled, so the filling itself requests no refresh.
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    for (const char* name : {"tbAdd", "tbEdit", "tbDel", "tbRefresh"})
        ToolItem(QLatin1String(name))->setVisible(true);
    // The base writes the work-log line of 增加 and 修改 on the same trigger, before these.
    connect(ToolItem(QStringLiteral("tbAdd")), &QAction::triggered, this, [this] { OpenTemplate(QStringLiteral("A")); });
    connect(ToolItem(QStringLiteral("tbEdit")), &QAction::triggered, this, [this] { OpenTemplate(QStringLiteral("W")); });
    QAction* del = ToolItem(QStringLiteral("tbDel"));
    // Drops every handler this window already has on the delete command, so that only
    // DeleteTemplate answers it. It must run before the connect below, which it would otherwise
    // undo as well.
    disconnect(del, &QAction::triggered, this, nullptr);
    connect(del, &QAction::triggered, this, [this] { DeleteTemplate(); });
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { ListKeyDown(key); };
    MainGrid->OnDblClick = [this](QObject*) { OpenRowDetail(); };
}

void TfrmQueryWareProdureTemplateList::DefineColumns()
{
    QueryTitle = QStringLiteral("生产模板列表");
    setWindowTitle(QueryTitle);
    if (lblCaption)
        lblCaption->setText(QueryTitle);
    const struct {
        const char16_t* caption;
        const char* field;
    } cols[] = {{u"商品编码", "CodeName"}, {u"商品名称", "LongName"},       {u"规格", "STANDARD"},       {u"单位", "UNIT"},
                {u"型号", "WareType"},   {u"产地", "ProducingArea"}, {u"模板名称", "PLongName"}};
    // Column 0 is the row number and gets no field. The seven fields follow as columns 1 to 7, so
    // n ends at 8 and DefColCount counts the row number too.
    Columns[0].ColCaption = QStringLiteral("行号");
    int n = 1;
    for (const auto& c : cols) {
        Columns[size_t(n)].ColCaption = QString::fromUtf16(c.caption);
        Columns[size_t(n)].ColField = QString::fromLatin1(c.field);
        ++n;
    }
    DefColCount = n;
    LinkColCount = 20;
    for (int i = 0; i < LinkColCount; ++i)
        LinkField[size_t(i)].clear();
    LinkField[kTemplateIdLink] = QStringLiteral("ID");
    TfrmBaseQueryForm::DefineColumns();
}

// The grid and the old data set are emptied before the call, so a refused or failed query leaves
// an empty list, not the previous company's rows. A negative result and an exception both count as
// failure.
bool TfrmQueryWareProdureTemplateList::LoadData()
{
    if (!TfrmBaseQueryForm::LoadData())
        return false;
    MainGrid->ClearAllRows();
    QueryDataSet.Close();
    ycb::production::TemplateCallArgs a;
    a.companyId = GetSelectedCompanyID();
    a.op = QStringLiteral("R");
    a.part = QStringLiteral("Master");
    try {
        return ycb::production::SrvProductionTemplate(a, &QueryDataSet) >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmQueryWareProdureTemplateList::UpdateEditCommands()
{
    // Only ever disables: nothing here turns the commands on again.
    if (DataModule1 && !DataModule1->IsOnline)
        for (const char* name : {"tbAdd", "tbEdit", "tbDel"})
            ToolItem(QLatin1String(name))->setEnabled(false);
}

bool TfrmQueryWareProdureTemplateList::OwnCompany()
{
    if (GetUserID() == QLatin1String("00000") || GetSelectedCompanyID() == GetCompanyID())
        return true;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
    return false;
}

// Empty when there is no link grid, when the cursor is on row 0 or when the row holds no template.
// Callers take empty as "nothing selected".
QString TfrmQueryWareProdureTemplateList::CurrentTemplateId() const
{
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int row = MainGrid->Row();
    return link && row > 0 ? link->Cells(kTemplateIdLink, row).trimmed() : QString();
}

void TfrmQueryWareProdureTemplateList::OpenTemplate(const QString& mode)
{
    if (!OwnCompany())
        return;
    const QString id = CurrentTemplateId();
    // Only editing needs a template; in mode "A" the current row's ID is passed on even if empty.
    if (mode == QLatin1String("W") && id.isEmpty())
        return;
    // The window deletes itself on close and the editor may outlive it, so the callback holds a
    // guarded pointer and does nothing once the list is gone.
    QPointer<TfrmQueryWareProdureTemplateList> self(this);
    ShowProductionTemplate(mode, id, [self] {
        if (self)
            self->TemplateSaved();
    });
}

bool TfrmQueryWareProdureTemplateList::DeleteTemplate()
{
    if (!OwnCompany())
        return false;
    const QString id = CurrentTemplateId();
    if (id.isEmpty())
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("确认"), QStringLiteral("您确信要删除所选择的模板吗？"), QStringLiteral("myyesno"), answer, QStringLiteral("question"));
    if (answer != QLatin1String("myok"))
        return false;
    ycb::production::TemplateCallArgs a;
    a.companyId = GetSelectedCompanyID();
    a.op = QStringLiteral("D");
    a.part = QStringLiteral("Master");
    a.rowOrTemplate = id;
    try {
        // Stricter than the read in LoadData: only 0 means deleted.
        if (ycb::production::SrvProductionTemplate(a) != 0)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Keeps the part of the command text before a tab, e.g. "删除\tDel" gives "删除".
    const QString caption = ToolItem(QStringLiteral("tbDel"))->text().section(QLatin1Char('\t'), 0, 0);
    // Grid column 2 is the product name. It is read before the refresh, while the cursor is still
    // on the deleted template's row.
    WriteWorkLog(windowTitle(), caption, GetUserName() + caption + QLatin1Char('[') + MainGrid->GetGridCell(2, MainGrid->Row()) + QLatin1Char(']'));
    PostRefresh();
    return true;
}

void TfrmQueryWareProdureTemplateList::TemplateSaved() { PostRefresh(); }

// A double-click: a new template on a row without one, else the row's (through the commands,
// which write their work-log lines).
void TfrmQueryWareProdureTemplateList::OpenRowDetail()
{
    ToolItem(CurrentTemplateId().isEmpty() ? QStringLiteral("tbAdd") : QStringLiteral("tbEdit"))->trigger();
}

void TfrmQueryWareProdureTemplateList::ListKeyDown(int& key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenTemplate(QStringLiteral("W"));
        break;
    case Qt::Key_Insert:
        OpenTemplate(QStringLiteral("A"));
        break;
    case Qt::Key_Delete:
        DeleteTemplate();
        break;
    case Qt::Key_Escape:
        ToolItem(QStringLiteral("tbExit"))->trigger();
        break;
    default:
        return;
    }
    // A handled key is set to 0; the default branch returns earlier and leaves other keys as they
    // were.
    key = 0;
}

TfrmQueryWareProdureTemplateList* ShowProductionTemplateList(int rightNo, const QString& filterValue)
{
    // Guarded because the window is deleted on close, which can happen inside ShowQuery. The
    // result is then null, so callers must check it.
    QPointer<TfrmQueryWareProdureTemplateList> w = new TfrmQueryWareProdureTemplateList;
    w->UpdateEditCommands();
    w->ShowQuery(rightNo, filterValue, QStringLiteral("WareID"), QStringLiteral("00000"));
    if (w && !w->isVisible())
        w->ShowForm();
    return w;
}
