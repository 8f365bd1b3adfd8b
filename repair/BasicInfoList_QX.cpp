#include "repair/BasicInfoList_QX.h"

#include "online/records/CarRecord.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/AppInfo.h"
#include "core/login/Rights.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "repair/BasicInfoCar_QX.h"
#include "repair/MaintDialogs_QX.h"
#include "repair/BasicInfoPackage_QX.h"
#include "repair/BasicInfoRepair_QX.h"
#include "repair/RepairSheets_QX.h"
#include "repair/RepairResult_QX.h"
#include "repair/SysPublic_QX.h"
#include "core/forms/MessageForm.h"
#include "masterdata/uBasicInfoSearchBox.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace listqx {

struct KindColumns {
    QChar kind;
    const char* caption;
    std::vector<std::pair<const char*, const char*>> columns; // field, caption
};

const std::vector<KindColumns>& kindColumns()
{
    static const std::vector<KindColumns> kinds{
        {QLatin1Char('Y'), "维修车辆",
         {{"CodeName", "档案号"}, {"LongName", "车牌号"}, {"VINNumber", "识别号"}, {"cLongName", "客户名称"},
          {"CarTypeName", "车型"}, {"FactoryName", "厂牌"}}},
        {QLatin1Char('J'), "项目工时", {{"CodeName", "项目代码"}, {"LongName", "项目名称"}, {"WorkTypeName", "工种"}, {"AccountName", "对应科目"}}},
        {QLatin1Char('4'), "维修套餐", {{"CodeName", "套餐代码"}, {"LongName", "套餐名称"}, {"CarClassName", "类别名称"}, {"Price", "单价"}, {"CIWCode", "CIW代码"}}},
        {QLatin1Char('3'), "保养标准", {{"CarClassName", "车系"}, {"rCodeName", "项目代码"}, {"rLongName", "项目名称"}, {"BreakMileage", "相隔里程"}, {"BreakTime", "相隔时间"}}},
        {QLatin1Char('N'), "定期保养计划", {{"VinNumber", "识别号"}, {"pLongName", "车牌号"}, {"rLongName", "项目名称"}, {"PlanDate", "计划日期"}, {"PlanMileage", "计划里程"}}},
        {QLatin1Char('Q'), "故障项目", {{"CodeName", "故障代码"}, {"LongName", "故障名称"}, {"Class1", "类别"}, {"Class2", "小类"}}},
        {QLatin1Char('X'), "附加项目",
         {{"CodeName", "附加代码"}, {"LongName", "附加名称"}, {"AccountName", "科目"}, {"PlusCode", "项目代码"},
          {"Price", "单价"}}},
        {QLatin1Char('A'), "汽修基本信息-派工比例设置",
         {{"GroupName", "班组"}, {"RepairName", "项目"}, {"Work1Name", "主修员"}, {"CheckOut1Per", "主修员结算工时比例"},
          {"Examine1Per", "主修员考核工时比例"}, {"Work2Name", "辅修员一"}, {"CheckOut2Per", "辅修员一结算工时比例"},
          {"Examine2Per", "辅修员一考核工时比例"}, {"Work3Name", "辅修员二"}, {"CheckOut3Per", "辅修员二结算工时比例"},
          {"Examine3Per", "辅修员二考核工时比例"}, {"Work4Name", "辅修员四"}, {"CheckOut4Per", "辅修员四结算工时比例"},
          {"Examine4Per", "辅修员四考核工时比例"}}},
        {QLatin1Char('V'), "汽修基本信息-账类信息定义",
         {{"CodeName", "类型编号"}, {"LongName", "类型名称"}, {"AccountCode", "科目"}, {"IsAvailToBP", "特价有效"},
          {"Memo", "备注"}}},
    };
    return kinds;
}

const KindColumns* columnsOf(QChar kind)
{
    for (const KindColumns& k : kindColumns())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

} // namespace listqx

bool HasBasicInfoEdit_QX(QChar kind)
{
    return listqx::columnsOf(kind) != nullptr;
}

bool OpenBasicInfoEdit_QX(int recNo, int copyFlag, QChar kind, QChar mode, TClientDataSet* dataSet)
{
    switch (kind.unicode()) {
    case 'Y':
        return ShowCarEdit(recNo, copyFlag, mode, dataSet);
    case 'J':
        return ShowRepairItemEdit(recNo, copyFlag, mode, dataSet);
    case '4':
        return ShowPackageEdit(recNo, copyFlag, mode, dataSet);
    case '3':
        return ShowMaintStandardEdit(recNo, copyFlag, mode, dataSet);
    case 'N':
        return ShowMaintPlanEdit(recNo, copyFlag, mode, dataSet);
    case 'Q':
        return ShowFaultEdit(recNo, copyFlag, mode, dataSet);
    case 'X':
        return ShowPlusItemEdit(recNo, copyFlag, mode, dataSet);
    case 'V':
        return ShowAccountTypeEdit_QX(recNo, copyFlag, mode, dataSet);
    case 'A':
        return ShowRepairAllotEdit_QX(recNo, copyFlag, mode, dataSet);
    default:
        return false;
    }
}

int GetBasicInfoRightNo_QX(QChar kind)
{
    switch (kind.unicode()) {
    case '3': return 811;
    case '4': return 807;
    case 'A': return 823;
    case 'B': return 821;
    case 'I': return 817;
    case 'J': return 803;
    case 'N': return 812;
    case 'Q': return 804;
    case 'V': return 806;
    case 'X': return 805;
    case 'Y': return 809;
    default: return 0;
    }
}

bool OpenBasicInfoFromBill_QX(QChar kind, qint64 indexId)
{
    TClientDataSet record;
    int code = 0;
    PullPrepared(AttachToServer(record), QStringLiteral("BasicProvider"), [&] {
        code = SrvRepairRecords(kind, indexId, 3, QString());
        return code;
    });
    if (code < 0) {
        ShowBillResultMessageQX(code);
        return false;
    }
    if (!record.Active() || record.RecordCount() == 0)
        return false;
    const bool modify = AppInfo().DeployMode != QLatin1Char('m') && SysOption(140) &&
                        CheckRight(GetBasicInfoRightNo_QX(kind), 3, false);
    return OpenBasicInfoEdit_QX(1, 0, kind, modify ? QLatin1Char('M') : QLatin1Char('R'), &record);
}

TfrmBasicInfo_QX::TfrmBasicInfo_QX(int rightsModule, QChar kind, const QString& rootId, QWidget* parent)
    : TfrmBaseForm(parent), m_module(rightsModule), m_kind(kind), m_rootId(rootId)
{
    setObjectName(QStringLiteral("frmBasicInfo_QX"));
    setAttribute(Qt::WA_DeleteOnClose);
    FormStyle = fsMDIChild;
    const listqx::KindColumns* kc = listqx::columnsOf(kind);
    setWindowTitle(kc ? QString::fromUtf8(kc->caption) : QStringLiteral("汽修资料"));
    BasicDataSet.ProviderName = QStringLiteral("BasicProvider");
    auto* layout = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    const auto item = [this](QAction*& a, const char* name, const char* caption) {
        a = ToolBar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
    };
    item(tbAdd, "tbAdd", "增加");
    item(tbEdit, "tbEdit", "修改");
    item(tbDel, "tbDel", "删除");
    item(tbLast, "tbLast", "前一页");
    item(tbNext, "tbNext", "后一页");
    item(tbQuery, "tbQuery", "搜索");
    item(tbTaxExport, "tbTaxExport", "上传档案");
    item(tbExit, "tbExit", "退出");
    tbQuery->setVisible(QStringLiteral("4JQVXY").contains(kind));
    // Only a vehicle's IndexID names a record the platform takes.
    tbTaxExport->setVisible(kind == QLatin1Char('Y'));
    layout->addWidget(ToolBar);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(MainGrid, 1);
    if (kc) {
        for (const auto& c : kc->columns)
            m_fields << QString::fromLatin1(c.first);
        MainGrid->SetColCount(int(m_fields.size()) + 1);
        MainGrid->SetFixedCols(1);
        MainGrid->SetFixedRows(1);
        MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
        for (int i = 0; i < int(kc->columns.size()); ++i)
            MainGrid->GridCol(i + 1)->SetCaption(QString::fromUtf8(kc->columns[size_t(i)].second));
    }
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    connect(tbAdd, &QAction::triggered, this, [this] { tbAddClick(); });
    connect(tbEdit, &QAction::triggered, this, [this] { tbEditClick(); });
    connect(tbDel, &QAction::triggered, this, [this] { tbDelClick(); });
    connect(tbLast, &QAction::triggered, this, [this] { LoadPage(0); });
    connect(tbNext, &QAction::triggered, this, [this] { LoadPage(2); });
    connect(tbQuery, &QAction::triggered, this, [this] { tbQueryClick(); });
    connect(tbTaxExport, &QAction::triggered, this, [this] { tbTaxExportClick(); });
    connect(tbExit, &QAction::triggered, this, &QWidget::close);
    MainGrid->OnDblClick = [this](QObject*) {
        if (MainGrid->Row() >= 1 && MainGrid->Row() <= RecordCount())
            tbEditClick();
        else
            tbAddClick();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { MainGridKeyDown(key); };
    tbAdd->setEnabled(CheckRight(m_module, 2, false));
    tbDel->setEnabled(CheckRight(m_module, 3, false));
    resize(760, 480);
    FormCreate();
}

TfrmBasicInfo_QX::~TfrmBasicInfo_QX() = default;

bool TfrmBasicInfo_QX::LoadList()
{
    return LoadPage(1);
}

bool TfrmBasicInfo_QX::LoadPage(int direction)
{
    int code = 0;
    PullPrepared(AttachToServer(BasicDataSet), QStringLiteral("BasicProvider"), [&] {
        if (m_search)
            code = ResultCode(CallServer(10063, {GetUserID(), GetCompanyID(), QString(m_kind), m_codeText, m_nameText,
                                                 m_memoText, QString(), 0}));
        else
            code = SrvRepairRecords(m_kind, direction == 2 ? m_lastId : m_firstId, direction, QString());
        return code;
    });
    // -109: nothing on that page.
    if (code != -109 && !ShowBillResultMessageQX(code))
        return false;
    const int n = RecordCount();
    MainGrid->SetRowCount(qMax(30, n + 1));
    MainGrid->ClearAllRows();
    if (n > 0) {
        BasicDataSet.First();
        for (int r = 1; !BasicDataSet.Eof(); ++r, BasicDataSet.Next()) {
            MainGrid->SetCells(0, r, QString::number(r));
            for (int c = 0; c < m_fields.size(); ++c) {
                const TField* f = BasicDataSet.FindField(m_fields[c]);
                MainGrid->SetGridCell(c + 1, r, f && !f->IsNull() ? f->AsString() : QString());
            }
        }
        const auto indexId = [this] {
            const TField* f = BasicDataSet.FindField(QStringLiteral("IndexID"));
            return f ? f->AsInteger() : 0;
        };
        BasicDataSet.First();
        m_firstId = indexId();
        BasicDataSet.Last();
        m_lastId = indexId();
    }
    MainGrid->AutoFitColWidths();
    return true;
}

bool TfrmBasicInfo_QX::LoadFirstPage()
{
    m_search = false;
    if (LoadPage(1))
        return true;
    return tbAdd->isEnabled() && OpenBasicInfoEdit_QX(0, 0, m_kind, QLatin1Char('F'), &BasicDataSet) && LoadPage(1);
}

int TfrmBasicInfo_QX::RecordCount() const
{
    return BasicDataSet.Active() ? BasicDataSet.RecordCount() : 0;
}

QString TfrmBasicInfo_QX::Cell(const QString& field, int row) const
{
    const int c = int(m_fields.indexOf(field));
    return c < 0 ? QString() : MainGrid->GetGridCell(c + 1, row);
}

void TfrmBasicInfo_QX::tbAddClick()
{
    if (!CheckRight(m_module, 2, true))
        return;
    bool saved = false;
    for (;;) {
        const int n = RecordCount();
        const int row = MainGrid->Row();
        const bool rowChosen = n > 0 && row >= 1 && row <= n;
        // Vehicles never begin as a copy of another.
        const bool car = m_kind == QLatin1Char('Y');
        const int recNo = rowChosen && !car ? row : 0;
        const int copy = rowChosen && !car ? 1 : 0;
        if (!OpenBasicInfoEdit_QX(recNo, copy, m_kind, n == 0 ? QLatin1Char('F') : QLatin1Char('A'), &BasicDataSet))
            break;
        saved = true;
        LoadList();
    }
    if (saved)
        LoadList();
}

void TfrmBasicInfo_QX::tbEditClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || row > RecordCount())
        return;
    const QChar mode = CheckRight(m_module, 3, false) ? QLatin1Char('M') : QLatin1Char('R');
    if (!CheckRight(m_module, 1, true))
        return;
    if (OpenBasicInfoEdit_QX(row, 0, m_kind, mode, &BasicDataSet))
        LoadList();
}

void TfrmBasicInfo_QX::tbDelClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || row > RecordCount() || !CheckRight(m_module, 3, true))
        return;
    BasicDataSet.SetRecNo(row);
    const TField* f = BasicDataSet.FindField(QStringLiteral("IndexID"));
    const qint64 id = f ? f->AsInteger() : 0;
    if (id == 0)
        return;
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("数据删除后不能恢复，请确认删除！"), QStringLiteral("myokcancel"),
                    answer);
    if (answer != QLatin1String("myok"))
        return;
    const int code = ResultCode(CallServer(10001, {GetUserID(), GetCompanyID(), QString(m_kind), id, 0}));
    QString text;
    switch (code) {
    case 0:
        if (!LoadPage(1)) {
            m_firstId = m_lastId = 0;
            LoadPage(1);
        }
        MainGrid->SetRow(qMin(row, qMax(1, RecordCount())));
        return;
    case -1: text = QStringLiteral("数据库删除失败！"); break;
    case -2:
        if (m_kind == QLatin1Char('3') || m_kind == QLatin1Char('N'))
            text = QStringLiteral("此记录还有相关数据存在，不能删除！");
        break;
    case -3: text = QStringLiteral("此记录为系统记录，不能删除！"); break;
    case -4: text = QStringLiteral("此记录为一个结点，不能删除！"); break;
    case -5: text = QStringLiteral("此记录已经过账，不能删除！"); break;
    default: break;
    }
    if (!text.isEmpty())
        ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

void TfrmBasicInfo_QX::tbQueryClick()
{
    if (!ShowBasicInfoSearch(QLatin1Char('A'), m_allText, m_codeText, m_nameText, m_barcode, m_standard, m_model,
                             m_supplier, m_memoText, false))
        return;
    m_search = true;
    m_firstId = m_lastId = 0;
    LoadPage(1);
}

bool RunListGridKey_QX(int key, QWidget* window, QAction* add, QAction* del, const std::function<void()>& open)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        open();
        return true;
    case Qt::Key_Escape:
        window->close();
        return true;
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        if (QAction* a = key == Qt::Key_Insert ? add : del; a->isEnabled())
            a->trigger();
        return true;
    default:
        return false;
    }
}

void TfrmBasicInfo_QX::MainGridKeyDown(int& key)
{
    if (RunListGridKey_QX(key, this, tbAdd, tbDel, [this] { MainGrid->OnDblClick(MainGrid); }))
        key = 0;
}

void TfrmBasicInfo_QX::tbTaxExportClick()
{
    if (RecordCount() == 0)
        return;
    const QRect selection = MainGrid->Selection();
    QList<int> ids;
    BasicDataSet.First();
    for (int r = 1; !BasicDataSet.Eof(); ++r, BasicDataSet.Next()) {
        const bool marked = MainGrid->GetRowSelected(r) || (r >= selection.top() && r <= selection.bottom());
        const TField* id = BasicDataSet.FindField(QStringLiteral("IndexID"));
        if (marked && id && id->AsInteger() > 0)
            ids << int(id->AsInteger());
    }
    for (const int id : ids)
        ycb::carrecord::UploadVehicleToCarRecord(id);
}

TfrmBasicInfo_QX* ShowBasicInfoList_QX(int rightsModule, QChar kind, const QString& rootId, QMdiArea* area)
{
    if (!HasBasicInfoEdit_QX(kind) || !CheckRight(rightsModule, 1, true))
        return nullptr;
    auto* list = new TfrmBasicInfo_QX(rightsModule, kind, rootId);
    if (!list->LoadFirstPage()) {
        delete list;
        return nullptr;
    }
    if (area)
        AddFormToMdiArea(list, area)->show();
    else
        list->show();
    return list;
}

const std::vector<TRepairMenuItem>& RepairMenuItems()
{
    static const std::vector<TRepairMenuItem> items{
        {"menu_qx_0001", 809, 'Y'}, {"menu_qx_0201", 803, 'J'}, {"menu_qx_0202", 804, 'Q'}, {"menu_qx_0203", 805, 'X'},
        {"menu_qx_0205", 807, '4'}, {"menu_qx_0204", 806, 'V'}, {"menu_qx_0206", 823, 'A'}};
    return items;
}
