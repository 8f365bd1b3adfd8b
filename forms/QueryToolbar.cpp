// The common toolbar of the query windows: the rights of printing (5), export (6) and column
// set-up (7), the work-log lines of the items, export, printing with the period and class path
// as print data, the speed filter and the goods picture of the current row.
#include "controls/grid/GridCol.h"
#include "controls/grid/GridTools.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "controls/print/SocketPrintServer.h"
#include "forms/BaseQueryForm.h"
#include "forms/FormCalls.h"
#include "forms/MessageForm.h"
#include "forms/QueryToolItems.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/login/WorkLog.h"
#include "core/server/DataModule.h"
#include "core/util/TextUtils.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

// Builds the query window's toolbar from one table and holds the handlers behind it. buildToolbar
// turns the entries into actions kept in m_items by object name, and other code reaches them
// through ToolItem, so it has to run first. Export and column set-up check the user's right, write
// a work-log line and then hand over to MainGrid; printing goes through PrintPopupMenu, whose
// OnBeforePrint callback supplies the data and may refuse. The picture viewer and message sender
// are functions registered from outside, and UseToolItems lets a window show and rebind items.
struct ItemDef {
    const char* name;
    const char* caption;
    // An item without a key has an empty string here, not null, because buildToolbar reads the
    // first character.
    const char* shortcut;
    // The initial visibility, for separators too. A hidden item still exists, so a window can show
    // it later.
    bool shown;
};

// Toolbar order; a null name is a separator.
const ItemDef kItems[] = {
    {"tbOpen", "打开", "Alt+O", false},     {"tbSelect", "选择", "Alt+S", false},
    {"tbAdd", "增加", "Alt+A", false},      {"tbEdit", "修改", "Alt+E", false},
    {"tbDel", "删除", "Alt+D", false},      {"tbClass", "分类", "Alt+S", false},
    {"tbCut", "剪切", "Alt+X", false},      {"tbCopy", "复制", "Alt+C", false},
    {"tbPaste", "粘贴", "Alt+V", false},    {"tbAll", "全部", "Alt+D", false},
    {"tbClear", "清空", "Alt+F", false},    {"tbCommit", "提交", "Alt+G", false},
    {"tbRed", "红冲", "Alt+R", false},      {"tbUnRed", "反红冲", "Alt+U", false},
    {nullptr, nullptr, nullptr, true},
    {"tbStock", "仓库", "Alt+K", false},    {"tbDistribution", "分布", "Alt+H", false},
    {"tbJob", "批次", "Alt+I", false},      {"tbPrice", "价格", "Alt+P", false},
    {"tbClient", "单位", "Alt+L", false},   {"tbBalance", "对账", "Alt+M", false},
    {"tbNoCheck", "未盘点", "Alt+N", false}, {"tbCheck", "盘点", "Alt+O", false},
    {"tbDetail", "明细账", "Alt+M", false}, {"tbList", "列表", "Alt+L", false},
    {"tbDraft", "草稿", "", false},         {"tbConversion", "转换", "", false},
    {"tbTaxExport", "航天金穗", "", false}, {"tbBillMode", "单据", "Alt+B", false},
    {"tbCompare", "比较", "Alt+B", false},  {"tbMemo", "备忘录", "Alt+M", false},
    {"tbSerialNo", "序列号", "Alt+N", false}, {"tbColorSize", "尺码", "", false},
    {nullptr, nullptr, nullptr, true},
    {"tbAnalyse", "分析", "Alt+F", false},  {"tbTree", "树型", "Alt+T", false},
    {"tbLog", "日志", "Alt+L", false},      {"tbQuery", "查询", "Alt+Q", false},
    {"tbGraph", "图形", "Alt+P", false},    {"tbPicture", "图片", "", false},
    {"tbDate", "日期", "Alt+D", false},     {"tbUnit", "单位转换", "", false},
    {nullptr, nullptr, nullptr, true},
    {"tbFind", "查找", "Ctrl+F", true},     {"tbFiltrate", "过滤", "Ctrl+G", true},
    {"tbSetup", "配置", "Ctrl+P", true},
    {nullptr, nullptr, nullptr, false},
    {"tbRefresh", "刷新", "F5", false},     {"tbSave", "保存", "Alt+S", false},
    {nullptr, nullptr, nullptr, true},
    {"tbExport", "导出", "", true},         {"tbPrint", "打印", "F12", true},
    {"tbSmall", "短信", "Alt+M", true},     {"tbHelp", "帮助", "F1", true},
    {"tbExit", "退出", "Ctrl+X", true},
};

} // namespace

// Creates the menus before the items they are attached to, then binds the handlers. The items
// looked up here are used without a null test, so a name removed from kItems must be removed here
// as well.
void TfrmBaseQueryForm::buildToolbar()
{
    PopupGridExport = new QMenu(this);
    PopupGridExport->setObjectName(QStringLiteral("PopupGridExport"));
    QAction* toExcel = PopupGridExport->addAction(QStringLiteral("导出到EXCEL"));
    toExcel->setObjectName(QStringLiteral("mSaveToExcel"));
    QAction* toDoc = PopupGridExport->addAction(QStringLiteral("导出到Word"));
    toDoc->setObjectName(QStringLiteral("mSaveToDoc"));
    QAction* toHtml = PopupGridExport->addAction(QStringLiteral("导出到HTML"));
    toHtml->setObjectName(QStringLiteral("mSaveToHTML"));
    connect(toExcel, &QAction::triggered, this, &TfrmBaseQueryForm::mSaveToExcelClick);
    connect(toDoc, &QAction::triggered, this, &TfrmBaseQueryForm::mSaveToDocClick);
    connect(toHtml, &QAction::triggered, this, &TfrmBaseQueryForm::mSaveToHTMLClick);
    PopupUnit = new QMenu(this);
    PopupUnit->setObjectName(QStringLiteral("PopupUnit"));

    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    PrintPopupMenu->SetFormMode(fmQuery);
    if (DataModule1) {
        // The window owns the server object and the print menu gets a plain pointer to it, so
        // m_printServer must live as long as the menu may print.
        m_printServer = std::make_unique<TSocketPrintServer>(&DataModule1->ComConnect);
        PrintPopupMenu->SetSotcketConnet(m_printServer.get());
    }
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) { PrintPopupMenuBeforePrint(canPrint); };

    for (const ItemDef& d : kItems) {
        if (!d.name) {
            QAction* sep = TBToolbar1->addSeparator();
            sep->setVisible(d.shown);
            continue;
        }
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(QLatin1String(d.name));
        // Several entries share a key, such as Alt+S for tbSelect and tbSave. Qt triggers neither
        // of two active actions with the same shortcut in one context, so a window should show
        // just one of them.
        if (*d.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(d.shortcut)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setVisible(d.shown);
        TBToolbar1->addAction(a);
        // The object name is the key for ToolItem, hence names in kItems must be unique.
        m_items.insert(a->objectName(), a);
    }
    ToolItem(QStringLiteral("tbTaxExport"))->setToolTip(QStringLiteral("航天金穗接口"));
    ToolItem(QStringLiteral("tbExport"))->setMenu(PopupGridExport);
    ToolItem(QStringLiteral("tbPrint"))->setMenu(PrintPopupMenu);
    ToolItem(QStringLiteral("tbUnit"))->setMenu(PopupUnit);
    ToolItem(QStringLiteral("tbPrint"))->setData(100000);
    ToolItem(QStringLiteral("tbExit"))->setData(100000);

    // These items get just a work-log line here; the actual work has to be connected by the
    // particular window.
    for (const char* name : {"tbAdd", "tbEdit", "tbDel", "tbClass", "tbCut", "tbCopy", "tbPaste"}) {
        QAction* a = ToolItem(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, a] { tbWorkLogClick(a); });
    }
    connect(ToolItem(QStringLiteral("tbFind")), &QAction::triggered, this, &TfrmBaseQueryForm::tbFindClick);
    connect(ToolItem(QStringLiteral("tbFiltrate")), &QAction::triggered, this, &TfrmBaseQueryForm::tbFiltrateClick);
    connect(ToolItem(QStringLiteral("tbSetup")), &QAction::triggered, this, &TfrmBaseQueryForm::tbSetupClick);
    connect(ToolItem(QStringLiteral("tbRefresh")), &QAction::triggered, this, &TfrmBaseQueryForm::tbRefreshClick);
    // Clicking the item itself exports to Excel; Word and HTML are reached through its menu.
    connect(ToolItem(QStringLiteral("tbExport")), &QAction::triggered, this, &TfrmBaseQueryForm::mSaveToExcelClick);
    connect(ToolItem(QStringLiteral("tbPrint")), &QAction::triggered, this, &TfrmBaseQueryForm::tbPrintClick);
    connect(ToolItem(QStringLiteral("tbSmall")), &QAction::triggered, this, &TfrmBaseQueryForm::tbSmallClick);
    connect(ToolItem(QStringLiteral("tbHelp")), &QAction::triggered, this, [this] { ShowWindowHelp(windowTitle()); });
    connect(ToolItem(QStringLiteral("tbList")), &QAction::triggered, this, &TfrmBaseQueryForm::tbListClick);
    connect(ToolItem(QStringLiteral("tbPicture")), &QAction::triggered, this, &TfrmBaseQueryForm::tbPictureClick);
    // The action passes itself as sender. As it is not in PopupUnit, PopupUnitClick takes the
    // click as a choice of the base unit.
    QAction* unit = ToolItem(QStringLiteral("tbUnit"));
    connect(unit, &QAction::triggered, this, [this, unit] { PopupUnitClick(unit); });
    QAction* tree = ToolItem(QStringLiteral("tbTree"));
    connect(tree, &QAction::triggered, this, [this, tree] { tbTreeClick(tree); });
    connect(ToolItem(QStringLiteral("tbExit")), &QAction::triggered, this, &QWidget::close);
}

void TfrmBaseQueryForm::writeItemLog(const QString& caption)
{
    WriteWorkLog(windowTitle(), caption, GetUserName() + caption);
}

void TfrmBaseQueryForm::tbWorkLogClick(QAction* item)
{
    // Keeps the text before the first tab, so "增加\tAlt+A" would be logged as "增加".
    writeItemLog(item->text().section(QLatin1Char('\t'), 0, 0));
}

void TfrmBaseQueryForm::tbFindClick() { MainGrid->ShowFindDialog(); }

void TfrmBaseQueryForm::tbFiltrateClick() { MainGrid->FilterRows(false, QString()); }

// Filters by the typed text, then selects it so that the next entry replaces it.
void TfrmBaseQueryForm::edtSpeedFindEnter()
{
    MainGrid->FilterRows(true, edtSpeedFind->text());
    edtSpeedFind->selectAll();
}

void TfrmBaseQueryForm::tbSetupClick()
{
    // Windows with this word in the title generate their columns from basic data, so the set-up is
    // refused before the right is even checked.
    if (windowTitle().contains(QStringLiteral("分布"))) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示"),
                        QStringLiteral("动态列的报表，因为表头是由基本信息自动生成，所以不能进行列配置！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    if (!CheckRight(RightNo, 7, true))
        return;
    writeItemLog(ToolItem(QStringLiteral("tbSetup"))->text());
    MainGrid->ShowColCustom();
}

void TfrmBaseQueryForm::tbRefreshClick()
{
    // The item starts hidden, so this does nothing in a window that has not made it visible.
    if (ToolItem(QStringLiteral("tbRefresh"))->isVisible())
        PostRefresh();
}

// The three exports share right 6 and log before they start, so the log records the request and
// not a finished file.
void TfrmBaseQueryForm::mSaveToExcelClick()
{
    if (!CheckRight(RightNo, 6, true))
        return;
    writeItemLog(QStringLiteral("导出到EXCEL"));
    MainGrid->ExportToExcel(QString(), QString());
}

void TfrmBaseQueryForm::mSaveToDocClick()
{
    if (!CheckRight(RightNo, 6, true))
        return;
    writeItemLog(QStringLiteral("导出到Word"));
    MainGrid->ExportToWord(QString());
}

void TfrmBaseQueryForm::mSaveToHTMLClick()
{
    if (!CheckRight(RightNo, 6, true))
        return;
    writeItemLog(QStringLiteral("导出到HTML"));
    const QString file = AskGridSaveName(GetExePath() + QStringLiteral("导出表格.Htm"),
                                         QStringLiteral("Internet 超文本 (*.Htm,*.Html)|*.Htm;*.Html"));
    // An empty name means that no file was chosen; the log line has been written by then.
    if (!file.isEmpty())
        MainGrid->ExportToHtml(file);
}

// Applies the toolbar's export and set-up rights to the grid's own menu. For other items canEvent
// keeps the value it came with.
void TfrmBaseQueryForm::MainGridClickMenuEvent(QObject* menuItem, bool& canEvent)
{
    const QString n = menuItem ? menuItem->objectName() : QString();
    if (n == QLatin1String("HMenuItem3") || n == QLatin1String("HMenuItem4") || n == QLatin1String("HMenuItem5"))
        canEvent = CheckRight(RightNo, 6, true);
    else if (n == QLatin1String("HMenuItem10"))
        canEvent = CheckRight(RightNo, 7, true);
}

void TfrmBaseQueryForm::tbPrintClick() { PrintPopupMenu->PrintMenuClick(nullptr); }

// Runs before a print and answers through canPrint. The print data is set up first, even if the
// print is then refused.
void TfrmBaseQueryForm::PrintPopupMenuBeforePrint(bool& canPrint)
{
    // A window with right number 0 has no print right to check and may print. The check passes
    // false because this method shows its own message below.
    canPrint = RightNo == 0 || CheckRight(RightNo, 5, false);

    // Kept in a member because PrintDataSets stores a plain pointer to the table. The previous
    // table is freed here, so the list must be replaced before it is read again.
    m_printDates = std::make_unique<TPrintTable>();
    m_printDates->AddField(QStringLiteral("开始日期"), TPrintFieldType::Text, 50);
    m_printDates->AddField(QStringLiteral("结束日期"), TPrintFieldType::Text, 50);
    m_printDates->AddField(QStringLiteral("分类路径"), TPrintFieldType::Text, 50);
    const int r = m_printDates->AppendRecord();
    // The column numbers follow the order of the AddField calls above: start date, end date, class
    // path.
    m_printDates->SetValue(r, 0, StartDateText);
    m_printDates->SetValue(r, 1, EndDateText);
    m_printDates->SetValue(r, 2, lblStatus->text());
    PrintPopupMenu->PrintDataSets = {TPrintDataSet{m_printDates.get(), QStringLiteral("日期条件")}};

    TPrintIDInfo info;
    info.OperatorName = GetUserName().left(25);
    info.CanDesign = CheckRight(550, 1, false);
    info.CanRestore = CheckRight(560, 1, false);
    QStringList ids;
    // Collects the goods numbers of the listed rows as one text, for example "12,15,20". Row 0 is
    // the header, and rows with an empty link column 1 are skipped.
    if (TStringExGrid* link = MainGrid->LinkGrid()) {
        for (int row = 1; row < MainGrid->RowCount(); ++row) {
            if (link->Cells(1, row).isEmpty())
                continue;
            // Going through a number normalises the text; one that is not a number becomes 0.
            ids << QString::number(link->Cells(2, row).toLongLong());
        }
    }
    info.WareIDs = ids.join(QLatin1Char(','));
    PrintPopupMenu->SetPrintIDInfo(info);

    QString answer;
    if (canPrint) {
        writeItemLog(ToolItem(QStringLiteral("tbPrint"))->text());
    } else {
        ShowMessageForm(QStringLiteral("提示"), QStringLiteral("您没有打印报表的权限，请与管理员联系!"),
                        QStringLiteral("myok"), answer);
        return;
    }
    // A column of width 0 is hidden and does not count. Exactly 50 visible columns pass, 51 are
    // refused, and by then the print has already been logged.
    int visibleCols = 0;
    for (int c = 0; c < MainGrid->ColCount(); ++c)
        if (MainGrid->GetColWidths(c) > 0)
            ++visibleCols;
    if (visibleCols > 50) {
        ShowMessageForm(QStringLiteral("错误"),
                        QStringLiteral("需要打印的列过多，您的打印机不支持超过50列的表格，请点配置按钮来选择所需要打印的列！"),
                        QStringLiteral("myok"), answer, QStringLiteral("stop"));
        canPrint = false;
    }
}

// Switches the picture on or off without loading one; MainGridClick fetches it for the current
// row.
void TfrmBaseQueryForm::cbxShowPictureClick() { GridImage->setVisible(cbxShowPicture->isChecked()); }

namespace {
// The static lives inside the function, so it is constructed on first use and a viewer may be
// registered at any point of program start.
TRecordPictureViewer& recordPictureViewer()
{
    static TRecordPictureViewer viewer;
    return viewer;
}
} // namespace

// Replaces the viewer for all query windows. An empty function turns the picture item off again,
// since tbPictureClick tests it before calling.
void SetRecordPictureViewer(TRecordPictureViewer viewer) { recordPictureViewer() = std::move(viewer); }

namespace {
TQuerySmsSender& querySmsSender()
{
    static TQuerySmsSender sender;
    return sender;
}
} // namespace

void SetQuerySmsSender(TQuerySmsSender sender) { querySmsSender() = std::move(sender); }

// Without a registered sender the click has no effect.
void TfrmBaseQueryForm::tbSmallClick()
{
    if (querySmsSender())
        querySmsSender()(*this);
}

void TfrmBaseQueryForm::tbPictureClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    // Link column 1 of the current row identifies the record, the same value that MainGridClick
    // loads its picture by.
    if (recordPictureViewer() && link)
        recordPictureViewer()(this, QLatin1Char('P'), link->Cells(1, MainGrid->Row()));
}

// Loads the picture of the clicked row, but makes no server call while the picture is switched off
// or the row has no identifier.
void TfrmBaseQueryForm::MainGridClick()
{
    if (GridImage->isHidden())
        return;
    TStringExGrid* link = MainGrid->LinkGrid();
    const QString selfId = link ? link->Cells(1, MainGrid->Row()) : QString();
    if (selfId.isEmpty())
        return;
    // The last result and picture are dropped before loading, so a row without a picture shows an
    // empty area and not the one before.
    BaseBasicDataSet.Close();
    GridImage->clear();
    // The width is set before scaling, which takes GridImage's size as the frame.
    GridImage->setFixedWidth(200);
    const int r = SrvLoadBasicRow(GetUserID(), GetCompanyID(), QLatin1Char('P'), selfId, BaseBasicDataSet);
    if (r >= 0 && BaseBasicDataSet.Active() && !BaseBasicDataSet.IsEmpty()) {
        if (TField* f = BaseBasicDataSet.FindField(QStringLiteral("UserImage"))) {
            QPixmap pix;
            // Empty or unreadable image data fails to load and leaves the area blank. The ratio is
            // kept: an 800 x 600 picture in a 200 x 300 frame becomes 200 x 150.
            if (pix.loadFromData(f->Value().toByteArray()))
                GridImage->setPixmap(pix.scaled(GridImage->size(), Qt::KeepAspectRatio));
        }
        BaseBasicDataSet.Close();
    }
}

// Call it after buildToolbar, since it changes existing items. Names that the toolbar does not
// have are skipped.
void UseToolItems(TfrmBaseQueryForm& form, std::initializer_list<TStockToolItem> items)
{
    for (const TStockToolItem& it : items) {
        QAction* a = form.ToolItem(QLatin1String(it.name));
        if (!a)
            continue;
        if (it.caption)
            a->setText(QString::fromUtf8(it.caption));
        a->setVisible(true);
        // An item without a handler is just shown, and its present bindings stay.
        if (it.onClick) {
            // Removes whatever ties this action to the form, lambdas included because the form is
            // their context object. For items like tbAdd this also drops the work-log line, so
            // onClick must write it if it is wanted.
            QObject::disconnect(a, &QAction::triggered, &form, nullptr);
            // The connection holds its own copy of the function, so the item list may be
            // temporary. With the form as context it ends when the form is destroyed.
            QObject::connect(a, &QAction::triggered, &form, it.onClick);
        }
    }
}
