#include "repair/BasicInfoList_QX.h"

#include "online/records/CarRecord.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "controls/print/PrintMenu.h"
#include "controls/print/PrintTypes.h"
#include "core/login/LoginContext.h"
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
#include "forms/MessageForm.h"
#include "masterdata/uBasicInfoSearchBox.h"

#include "controls/edit/GridHelper.h"
#include "repair/InsureVisit_QX.h"
#include "repair/MaintBatch_QX.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace listqx {

// One column of a kind's list: the field that fills it, its caption and how it shows: 't' the
// text, 'c' a check box ticked by "1", '$' currency, 'e' the execution standard by name, 'p' the
// plan type by name, '-' no field (always empty).
struct KindColumn {
    const char* field;
    const char* caption;
    char shown = 't';
};

struct KindColumns {
    QChar kind;
    const char* caption;
    const char* link2; // the field of link column 2, or null
    std::vector<KindColumn> columns;
    bool footer = false;
};

std::vector<KindColumn> visitRuleColumns()
{
    static std::vector<QByteArray> names;
    std::vector<KindColumn> cols{{"RepairOverDays", "修后天数"}};
    if (names.empty()) {
        for (int i = 1; i <= 15; ++i) {
            names.push_back(QStringLiteral("VisitContent%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1());
            names.push_back(QStringLiteral("回访内容%1").arg(i).toUtf8());
        }
        for (int i = 1; i <= 15; ++i) {
            names.push_back(QStringLiteral("VisitFeedBack%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1());
            names.push_back(QStringLiteral("标准答案%1").arg(i).toUtf8());
        }
    }
    for (int i = 0; i < 30; ++i) {
        cols.push_back({names[size_t(2 * i)].constData(), names[size_t(2 * i + 1)].constData()});
        if (i == 14)
            cols.push_back({"ServiceType", "业务类型"});
    }
    cols.push_back({"Type", "回访方式"});
    return cols;
}

const std::vector<KindColumns>& kindColumns()
{
    static const std::vector<KindColumns> kinds{
        {QLatin1Char('3'), "汽修基本信息-保养标准", "RepairID",
         {{"CarClassName", "车系"}, {"AllFit", "全适用标志"}, {"rCodeName", "项目代码"}, {"rLongName", "项目名称"},
          {"BreakMileage", "相隔里程"}, {"BreakTime", "相隔时间"}, {"SaledMonth", "售后月数"}, {"SaledMileage", "售后里程"},
          {"FirstMileage", "首保里程"}, {"FirstDate", "首保时间"}, {"SumTo", "工时金额"}, {"Quantity", "工时"},
          {"WorkTypeName", "工种"}, {"IsPackage", "是否组合项目"}, {"Memo", "备注"}, {"ExeStandard", "执行标准", 'e'}}},
        {QLatin1Char('N'), "保养项目计划及跟踪提醒定义", "RepairID",
         {{"VinNumber", "识别号"}, {"cLongName", "车牌号码"}, {"mLongName", "车主"}, {"rCodeName", "项目代码"},
          {"rLongName", "项目名称"}, {"PlanType", "计划类型", 'p'}, {"PlanDate", "计划时期"}, {"PlanMileage", "计划里程"},
          {"StandMileage", "标准里程"}, {"IsAppoint", "是否预约"}, {"pLongName", "预约人"}, {"ApplyDate", "实施日期"},
          {"ApplyMileage", "实施里程"}, {"Number", "实施工单"}, {"Memo", "备注"}}},
        {QLatin1Char('J'), "汽修基本信息-维修项目信息定义", "CodeName",
         {{"CodeName", "项目代码"}, {"LongName", "项目名称"}, {"AccountName", "对应科目"}, {"ELongName", "英文名"},
          {"StructCode", "结构代码"}, {"WorkTypeCode", "工种代码"}, {"WorkTypeName", "工种名称"}, {"AllFit", "全适合", 'c'},
          {"Bopomofo", "拼音"}, {"TroubleName", "故障"}, {"ParentClassCode", "父类代码"}, {"ParentClassName", "父类名称"},
          {"SonClassCode", "子类代码"}, {"SonClassName", "子类名称"}, {"Memo", "备注"}}},
        {QLatin1Char('Q'), "汽修基本信息-故障信息定义", "CodeName",
         {{"CodeName", "故障代码"}, {"LongName", "故障名称"}, {"Class1", "类别"}, {"Class2", "小类"}, {"Memo", "备注"}}},
        {QLatin1Char('X'), "汽修基本信息-附加信息定义", "CodeName",
         {{"CodeName", "附加代码"}, {"LongName", "附加名称"}, {"AccountName", "科目"}, {"PlusCode", "项目代码"},
          {"WareType", "规格型号"}, {"Unit", "单位"}, {"CostPrice", "成本价"}, {"AddRate", "加价率"}, {"Price", "单价"},
          {"PrintItemEnable", "该项目可打印", 'c'}, {"PrintTimeEnable", "该数据可打印", 'c'},
          {"PrintPriceEnable", "该项目价格可打印", 'c'}, {"Memo", "备注"}}},
        {QLatin1Char('4'), "汽修基本信息-套餐信息定义", "CodeName",
         {{"CodeName", "套餐代码"}, {"LongName", "套餐名称"}, {"CarClassCode", "类别代码"}, {"CarClassName", "类别名称"},
          {"Price", "单价"}, {"PartDiscount", "配件折扣"}, {"RepairDiscount", "维修折扣"}, {"PlusDiscount", "附加折扣"},
          {"CIWCode", "CIW代码"}, {"PartSumTo", "配件合计"}, {"RepairSumTo", "维修合计"}, {"PlusSumTo", "附加合计"},
          {"IsUseSetPrice", "按工时套餐价计算"}, {"AllFit", "全适用", 'c'}, {"Memo", "备注"}}},
        {QLatin1Char('Y'), "汽修基本信息-维修车辆定义", nullptr,
         {{"CodeName", "档案号"}, {"LongName", "车牌号"}, {"VINNumber", "识别号"}, {"CarClassName", "车系"},
          {"EngineNo", "发动机号"}, {"cLongName", "客户名称"}, {"LinkMan", "联系人"}, {"MasterManTelePhone", "车主电话"},
          {"LinkManTelePhone", "联系人电话"}, {"Address", "地址"}, {"FactoryName", "厂牌"}, {"CarTypeName", "车型"},
          {"BoxType", "变速箱型号"}, {"SaleDate", "售车日期"}, {"iLongName", "保险公司"}, {"CarColorName", "颜色"}}},
        {QLatin1Char('V'), "汽修基本信息-账类信息定义", "CodeName",
         {{"CodeName", "类型编号"}, {"LongName", "类型名称"}, {"AccountCode", "科目"}, {"IsAvailToBP", "特价有效", 'c'},
          {"Memo", "备注"}}},
        {QLatin1Char('I'), "汽修基本信息-代办保险定义", nullptr,
         {{"RecordNo", "档案号"}, {"TypeName", "保险类型"}, {"ClientName", "车主"}, {"InsurePersonName", "被保险人"},
          {"", "身份证号", '-'}, {"VINNumber", "识别号"}, {"CarPlateNo", "车牌号"}, {"CarTypeName", "车型"},
          {"CarColorName", "颜色"}, {"UseFor", "使用性质"}, {"InsureSumTo", "合计", '$'},
          {"PreferentialDiscount", "优惠折扣"}, {"InsureDiscountSumTo", "折后应交", '$'},
          {"ClientReturnPer", "客户返利比率"}, {"GatheringSumTo", "客户实交", '$'}, {"PorcedurePer", "手续费比例"},
          {"PorcedureSumTo", "手续费金额", '$'}, {"GivePSumTo", "付保险公司金额", '$'}, {"InsureName", "保险公司"},
          {"ConstInsureNumber", "交强保单序号"}, {"ConstInsureNo", "交强险单号"}, {"BusinessInsureNumber", "商业保单序号"},
          {"BusinessInsureNo", "商业保险单号"}, {"ActiveDate", "生效日期"}, {"SignDate", "签单日期"},
          {"CCheckOutDate", "客户结算日期"}, {"PCheckOutDate", "保险公司结算日期"}, {"WastePerson", "刷卡人"},
          {"LinkMan", "联系人"}, {"LinkManTelePhone", "联系人电话"}, {"LinkManMovePhone", "联系人手机"}, {"Memo", "备注"},
          {"ClientCode", "车主代码"}, {"FactoryName", "厂牌"}, {"CarClassName", "车系"}, {"CarKindName", "车类"},
          {"EngineNo", "发动机号"}, {"DefaultCount", "核定载客人员"}, {"DefaultSum", "核定载客质量"},
          {"BreakInsureSumTo", "车损投保额", '$'}, {"ThirdInsureSumTo", "三者投保额", '$'}, {"SendContent", "赠送内容"},
          {"ConstInsureSumTo", "交通强制险", '$'}, {"LoseInsureSumTo", "车辆损失险", '$'},
          {"OtherInsureSumTo", "第三者责任险", '$'}, {"StealInsureSumTo", "车辆盗抢险", '$'},
          {"DriverInsureSumTo", "驾驶员责任险", '$'}, {"PasserInsureSumTo", "车上人员责任险", '$'},
          {"GlassInsureSumTo", "玻璃破损险", '$'}, {"MarkInsureSumTo", "划痕损失险", '$'},
          {"NatureInsureSumTo", "自燃损失险", '$'}, {"AvertInsureSumTo", "不计免赔险", '$'},
          {"EngineInsureSumTo", "发动机特别损失险", '$'}, {"PlusInsureSumTo", "附加险种", '$'}, {"ToDate", "到期日期"},
          {"FirstDate", "初次登记日期"}, {"WasteBookNo", "刷卡流水号"}, {"ServicerName", "业务员"},
          {"ServicerSumTo", "业务员提成", '$'}},
         true},
        {QLatin1Char('B'), "汽修基本信息-维修回访规则定义", nullptr, visitRuleColumns()},
        {QLatin1Char('A'), "汽修基本信息-派工比例设置", nullptr,
         {{"GroupName", "班组"}, {"RepairName", "项目"}, {"Work1Name", "主修员"}, {"CheckOut1Per", "主修员结算工时比例"},
          {"Examine1Per", "主修员考核工时比例"}, {"Work2Name", "辅修员一"}, {"CheckOut2Per", "辅修员一结算工时比例"},
          {"Examine2Per", "辅修员一考核工时比例"}, {"Work3Name", "辅修员二"}, {"CheckOut3Per", "辅修员二结算工时比例"},
          {"Examine3Per", "辅修员二考核工时比例"}, {"Work4Name", "辅修员四"}, {"CheckOut4Per", "辅修员四结算工时比例"},
          {"Examine4Per", "辅修员四考核工时比例"}}},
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

// The text a cell shows for the field's value.
QString shownText(char shown, const QString& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    switch (shown) {
    case 'e': {
        static const char* const names[] = {"按里程", "按时间", "按先到为准"};
        return ok && n >= 0 && n <= 2 ? QString::fromUtf8(names[n]) : QString();
    }
    case 'p':
        return ok ? GetMaintainPlanTypeName(n) : QString();
    case '-':
        return QString();
    default:
        return value;
    }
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
    case 'B':
        return ShowBackVisitRuleEdit_QX(recNo, copyFlag, mode, dataSet);
    case 'I':
        return ShowInsureEdit_QX(recNo, copyFlag, mode, dataSet);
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
    setWindowTitle(kc ? QString::fromUtf8(kc->caption) : QStringLiteral("汽修基本信息"));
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
    item(tbOpen, "tbOpen", "计划生成");
    item(tbAnalyse, "tbAnalyse", "客户结算");
    item(tbLog, "tbLog", "客户反结算");
    item(tbGraph, "tbGraph", "保险公司结算");
    item(tbDate, "tbDate", "保险公司反结算");
    item(tbClient, "tbClient", "过户");
    item(tbTaxExport, "tbTaxExport", "上传档案");
    item(tbConversion, "tbConversion", "导入");
    item(tbFind, "tbFind", "查找");
    item(tbFiltrate, "tbFiltrate", "过滤");
    item(tbSetup, "tbSetup", "列设置");
    item(tbExport, "tbExport", "导出");
    item(tbPrint, "tbPrint", "打印");
    PrintPopupMenu = new TPrintPopupMenu(this);
    PrintPopupMenu->setObjectName(QStringLiteral("PrintPopupMenu"));
    PrintPopupMenu->SetFormMode(fmQuery);
    PrintPopupMenu->OnBeforePrint = [this](QObject*, bool& canPrint) {
        canPrint = CheckRight(m_module, 5, false);
        TPrintIDInfo info;
        info.OperatorName = GetUserName().left(25);
        info.CanDesign = CheckRight(550, 1, false);
        info.CanRestore = CheckRight(560, 1, false);
        PrintPopupMenu->SetPrintIDInfo(info);
    };
    tbPrint->setMenu(PrintPopupMenu);
    cbxFiltrate = new QComboBox(ToolBar);
    cbxFiltrate->setObjectName(QStringLiteral("cbxFiltrate"));
    cbxFiltrate->addItems({QStringLiteral("未实施"), QStringLiteral("已实施"), QStringLiteral("已预约"), QStringLiteral("未预约"),
                           QStringLiteral("全部")});
    auto* filterLabel = new QLabel(QStringLiteral("过滤条件："), ToolBar);
    QAction* filterLabelAction = ToolBar->addWidget(filterLabel);
    cbxFiltrateAction = ToolBar->addWidget(cbxFiltrate);
    item(tbExit, "tbExit", "退出");
    const bool plans = kind == QLatin1Char('N'), insurance = kind == QLatin1Char('I'), cars = kind == QLatin1Char('Y');
    tbQuery->setVisible(QStringLiteral("4JQVXY").contains(kind));
    tbLast->setVisible(!plans);
    tbNext->setVisible(!plans);
    tbOpen->setVisible(plans);
    filterLabelAction->setVisible(plans);
    cbxFiltrateAction->setVisible(plans);
    for (QAction* a : {tbAnalyse, tbLog, tbGraph, tbDate})
        a->setVisible(insurance);
    // Only a vehicle's IndexID names a car that can change hands or that the platform takes.
    tbClient->setVisible(cars);
    tbTaxExport->setVisible(cars);
    tbConversion->setVisible(cars);
    layout->addWidget(ToolBar);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    layout->addWidget(MainGrid, 1);
    MainHelper = new TGridHelper(this);
    MainGrid->SetCreateLinkGrid(true);
    if (kc) {
        for (const auto& c : kc->columns)
            m_fields << QString::fromLatin1(c.field);
        MainGrid->SetColCount(int(m_fields.size()) + 1);
        MainGrid->SetFixedCols(1);
        MainGrid->SetFixedRows(1);
        MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
        for (int i = 0; i < int(kc->columns.size()); ++i) {
            const listqx::KindColumn& c = kc->columns[size_t(i)];
            MainGrid->GridCol(i + 1)->SetCaption(QString::fromUtf8(c.caption));
            if (c.shown == 'c')
                MainHelper->AddCellEditor(i + 1, -1, TGridHelper::ekCheck, true, 0);
            else if (c.shown == '$')
                MainGrid->GridCol(i + 1)->SetControlType(ctCurrency);
        }
        MainGrid->SetDrawFooter(kc->footer);
    }
    MainGrid->LinkGrid()->SetColCount(3);
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    MainHelper->SetGrid(MainGrid);
    connect(tbAdd, &QAction::triggered, this, [this] { tbAddClick(); });
    connect(tbEdit, &QAction::triggered, this, [this] { tbEditClick(); });
    connect(tbDel, &QAction::triggered, this, [this] { tbDelClick(); });
    connect(tbLast, &QAction::triggered, this, [this] { LoadPage(0); });
    connect(tbNext, &QAction::triggered, this, [this] { LoadPage(2); });
    connect(tbQuery, &QAction::triggered, this, [this] { tbQueryClick(); });
    connect(tbOpen, &QAction::triggered, this, [this] { tbOpenClick(); });
    connect(tbClient, &QAction::triggered, this, [this] { tbClientClick(); });
    connect(tbTaxExport, &QAction::triggered, this, [this] { tbTaxExportClick(); });
    connect(tbConversion, &QAction::triggered, this, [this] { tbConversionClick(); });
    connect(tbAnalyse, &QAction::triggered, this, [this] { SettleInsurance(QStringLiteral("C")); });
    connect(tbLog, &QAction::triggered, this, [this] { SettleInsurance(QStringLiteral("CF")); });
    connect(tbGraph, &QAction::triggered, this, [this] { SettleInsurance(QStringLiteral("P")); });
    connect(tbDate, &QAction::triggered, this, [this] { SettleInsurance(QStringLiteral("PF")); });
    // The list form's grid tools: find, filter, column set-up, export and print.
    connect(tbFind, &QAction::triggered, this, [this] { MainGrid->ShowFindDialog(); });
    connect(tbFiltrate, &QAction::triggered, this, [this] { MainGrid->FilterRows(false, QString()); });
    connect(tbSetup, &QAction::triggered, this, [this] {
        if (CheckRight(m_module, 7, true))
            MainGrid->ShowColCustom();
    });
    connect(tbExport, &QAction::triggered, this, [this] {
        if (CheckRight(m_module, 6, true))
            MainGrid->ExportToExcel(QString(), QString());
    });
    connect(tbPrint, &QAction::triggered, this, [this] { PrintPopupMenu->PrintMenuClick(nullptr); });
    connect(tbExit, &QAction::triggered, this, &QWidget::close);
    connect(cbxFiltrate, &QComboBox::activated, this, [this] { cbxFiltrateChange(); });
    MainGrid->OnDblClick = [this](QObject*) {
        if (MainGrid->Row() >= 1 && MainGrid->Row() <= RecordCount())
            tbEditClick();
        else
            tbAddClick();
    };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) { MainGridKeyDown(key); };
    // A store keeps the head office's master data: it views it only.
    const bool store = AppInfo().DeployMode == QLatin1Char('m');
    tbAdd->setEnabled(!store && CheckRight(m_module, 2, false));
    tbEdit->setEnabled(!store && CheckRight(m_module, 3, false));
    tbDel->setEnabled(!store && CheckRight(m_module, 3, false));
    for (QAction* a : {tbAnalyse, tbLog, tbGraph, tbDate, tbClient})
        a->setEnabled(!store && CheckRight(m_module, 3, false));
    tbOpen->setEnabled(!store && CheckRight(m_module, 2, false));
    tbConversion->setEnabled(!store);
    tbPrint->setEnabled(CheckRight(m_module, 5, false));
    if (plans)
        cbxFiltrate->setCurrentIndex(0);
    // Each kind keeps its own saved layout: the key is the window caption.
    MainGrid->LoadColCustom(QString());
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
    if (m_kind == QLatin1Char('N')) {
        // The plan filter of the combo, laid over the rows just pulled.
        const QString filter = MaintPlanFilterText(cbxFiltrate->currentIndex());
        BasicDataSet.SetFiltered(false);
        BasicDataSet.SetFilter(filter);
        BasicDataSet.SetFiltered(!filter.trimmed().isEmpty());
    }
    const listqx::KindColumns* kc = listqx::columnsOf(m_kind);
    const int n = RecordCount();
    MainGrid->SetRowCount(qMax(30, n + 1));
    MainGrid->ClearAllRows();
    TStringExGrid* link = MainGrid->LinkGrid();
    link->SetRowCount(MainGrid->RowCount());
    for (int r = 1; r < link->RowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            link->SetGridCell(c, r, QString());
    if (n > 0 && kc) {
        const auto text = [this](const QString& field) {
            const TField* f = field.isEmpty() ? nullptr : BasicDataSet.FindField(field);
            return f && !f->IsNull() ? f->AsString() : QString();
        };
        BasicDataSet.First();
        for (int r = 1; !BasicDataSet.Eof(); ++r, BasicDataSet.Next()) {
            MainGrid->SetCells(0, r, QString::number(r));
            link->SetGridCell(0, r, QString::number(r));
            link->SetGridCell(1, r, text(QStringLiteral("IndexID")));
            if (kc->link2)
                link->SetGridCell(2, r, text(QString::fromLatin1(kc->link2)));
            for (int c = 0; c < m_fields.size(); ++c)
                MainGrid->SetGridCell(c + 1, r, listqx::shownText(kc->columns[size_t(c)].shown, text(m_fields[c])));
        }
        BasicDataSet.First();
        m_firstId = text(QStringLiteral("IndexID")).toLongLong();
        BasicDataSet.Last();
        m_lastId = text(QStringLiteral("IndexID")).toLongLong();
    }
    MainGrid->AutoFitColWidths();
    return true;
}

QString TfrmBasicInfo_QX::LinkCell(int col, int row) const
{
    return MainGrid->LinkGrid()->GetGridCell(col, row);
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

namespace {
// A store keeps the head office's master data: adding or deleting there is refused with a word.
bool refusedInStore()
{
    if (AppInfo().DeployMode != QLatin1Char('m'))
        return false;
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), QStringLiteral("门店版不能增加或修改基本资料！"), QStringLiteral("myok"), answer,
                    QStringLiteral("info"));
    return true;
}
} // namespace

void TfrmBasicInfo_QX::tbAddClick()
{
    if (refusedInStore() || !CheckRight(m_module, 2, true))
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
    const QChar mode = AppInfo().DeployMode != QLatin1Char('m') && CheckRight(m_module, 3, false) ? QLatin1Char('M')
                                                                                                    : QLatin1Char('R');
    if (!CheckRight(m_module, 1, true))
        return;
    if (OpenBasicInfoEdit_QX(row, 0, m_kind, mode, &BasicDataSet))
        LoadList();
}

void TfrmBasicInfo_QX::tbDelClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || row > RecordCount() || refusedInStore() || !CheckRight(m_module, 3, true))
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
    if (code == 0) {
        if (!LoadPage(1)) {
            m_firstId = m_lastId = 0;
            LoadPage(1);
        }
        MainGrid->SetRow(qMin(row, qMax(1, RecordCount())));
        return;
    }
    if (const QString text = RepairDeleteRefusalText(code); !text.isEmpty())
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

QList<qint64> TfrmBasicInfo_QX::MarkedIndexIDs() const
{
    const QRect selection = MainGrid->Selection();
    QList<qint64> ids;
    for (int r = 1; r < MainGrid->RowCount(); ++r) {
        const bool marked = MainGrid->GetRowSelected(r) || (r >= selection.top() && r <= selection.bottom());
        const qint64 id = LinkCell(1, r).toLongLong();
        if (marked && !LinkCell(0, r).isEmpty() && id > 0)
            ids << id;
    }
    return ids;
}

void TfrmBasicInfo_QX::tbTaxExportClick()
{
    for (const qint64 id : MarkedIndexIDs())
        ycb::carrecord::UploadVehicleToCarRecord(int(id));
}

void TfrmBasicInfo_QX::tbClientClick()
{
    const int row = MainGrid->Row();
    if (row < 1 || LinkCell(0, row).isEmpty() || !CheckRight(m_module, 3, true))
        return;
    if (ShowCarOwnerChange_QX(LinkCell(1, row).toLongLong(), Cell(QStringLiteral("LongName"), row)))
        LoadFirstPage();
}

void TfrmBasicInfo_QX::tbOpenClick()
{
    if (m_kind != QLatin1Char('N') || !CheckRight(m_module, 2, true))
        return;
    if (ShowMaintainBatchPlan_QX())
        LoadPage(1);
}

QString MaintPlanFilterText(int item)
{
    switch (item) {
    case 0: return QStringLiteral(" ApplyBillID = 0");
    case 1: return QStringLiteral(" ApplyBillID <> 0 ");
    case 2: return QStringLiteral(" IsAppoint = 1 ");
    case 3: return QStringLiteral(" IsAppoint = 0 ");
    default: return QString();
    }
}

void TfrmBasicInfo_QX::cbxFiltrateChange()
{
    m_firstId = m_lastId = 0;
    LoadPage(1);
}

void TfrmBasicInfo_QX::SettleInsurance(const QString& stamp)
{
    if (m_kind != QLatin1Char('I'))
        return;
    const QList<qint64> ids = MarkedIndexIDs();
    if (ids.isEmpty())
        return;
    QVariantList list;
    for (const qint64 id : ids)
        list << id;
    // All marked records or none: the server stamps them in one transaction and decides the right.
    const int code = ResultCode(CallServerByName(QStringLiteral("SrvSettleInsureRecords"),
                                                 {GetUserID(), GetCompanyID(), stamp, list, 0, 0}));
    if (code < 0) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"),
                        stamp.endsWith(QLatin1Char('F')) ? QStringLiteral("返结算过程中出现错误,请重新返结算！")
                                                         : QStringLiteral("结算过程中出现错误,请重新结算！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    if (!LoadPage(1)) {
        m_firstId = m_lastId = 0;
        LoadPage(1);
    }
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
        {"menu_qx_0205", 807, '4'}, {"menu_qx_0204", 806, 'V'}, {"menu_qx_0206", 823, 'A'}, {"menu_qx_0207", 817, 'I'},
        {"menu_qx_6015", 821, 'B'}};
    return items;
}
