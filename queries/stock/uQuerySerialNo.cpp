#include "queries/stock/uQuerySerialNo.h"

#include "bills/framework/BillOpener.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/lookup/BillTypes.h"
#include "core/server/Calls.h"
#include "core/util/TextUtils.h"
#include "core/util/NumberUtils.h"
#include "queries/stock/StockCalls.h"
#include "queries/stock/StockPickers.h"

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtCore/QUrl>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

namespace {

enum : int { slID = 0, slBillID = 1, slBillType = 2, slSent = 3 };
// Mode 5's columns.
enum : int { scRowNo = 0, scCheck, scUpload, scNumber, scDate, scType, scPerson, scStock, scClient, scCorp, scCode, scName, scUnit,
             scSerial, scStatus, scExports, scColCount };
const char kSerialIniSection[] = "XML_PATH";
const char kSerialIniKey[] = "QuerySerialNo_XML_PATH";

void serialSay(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, QStringLiteral("information"));
}

QVariantList serialQueryArgs(int mode, const TConditionInfo& c, const QString& company, int upload)
{
    const bool track = mode != 1;
    return {GetUserID(), company, mode, c.StockID, c.WareID, track ? c.ClientID : QString(), track ? c.PersonID : QString(),
            track ? c.SerialNo : QString(), track ? c.StartDate : QString(), track ? c.EndDate : QString(), track ? -1 : 0,
            track ? c.OpeningFlag : 0, track ? c.RedFlag : 0, track ? c.InFlag : 0, track ? c.OutFlag : 0, mode == 5 ? upload : 0, 0};
}

} // namespace

TfrmQuerySerialNo::TfrmQuerySerialNo(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    setObjectName(QStringLiteral("frmQuerySerialNo"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* labels = new QHBoxLayout;
    const auto label = [&](const QString& caption, const char* name) { return AddTitleLabel(labels, pnlTitle, caption, name); };
    LblStock = label(QStringLiteral("存货仓库："), "LblStock");
    LblWare = label(QStringLiteral("商品："), "LblWare");
    LblClient = label(QStringLiteral("往来单位："), "LblClient");
    LblOperator = label(QStringLiteral("经手人："), "LblOperator");
    LblStart = label(QStringLiteral("查询时间："), "LblStart");
    LblEnd = label(QStringLiteral("至"), "LblEnd");
    labels->addWidget(new QLabel(QStringLiteral("上传状态"), pnlTitle));
    cbxIsUpState = new QComboBox(pnlTitle);
    cbxIsUpState->setObjectName(QStringLiteral("cbxIsUpState"));
    cbxIsUpState->addItems({QStringLiteral("未传单据"), QStringLiteral("已传单据"), QStringLiteral("全部单据")});
    labels->addWidget(cbxIsUpState);
    if (auto* title = qobject_cast<QHBoxLayout*>(pnlTitle->layout()))
        title->insertLayout(1, labels);
    const auto item = [this](const char* name, const QString& caption) {
        QAction* a = ToolItem(QString::fromLatin1(name));
        if (!caption.isEmpty())
            a->setText(caption);
        return a;
    };
    tbQuery = item("tbQuery", QStringLiteral("查询"));
    tbDel = item("tbDel", QStringLiteral("删除"));
    tbEdit = item("tbEdit", QStringLiteral("查看单据"));
    tbAll = item("tbAll", QStringLiteral("全部"));
    tbClear = item("tbClear", QStringLiteral("全清"));
    tbConversion = item("tbConversion", QStringLiteral("导出XML"));
    tbTaxExport = item("tbTaxExport", QStringLiteral("上传单据"));
    tbQuery->setVisible(true);
    ToolItem(QStringLiteral("tbRefresh"))->setVisible(true);
    connect(tbQuery, &QAction::triggered, this, &TfrmQuerySerialNo::tbQueryClick);
    connect(tbDel, &QAction::triggered, this, &TfrmQuerySerialNo::tbDelClick);
    connect(tbEdit, &QAction::triggered, this, &TfrmQuerySerialNo::tbEditClick);
    connect(tbAll, &QAction::triggered, this, &TfrmQuerySerialNo::tbAllClick);
    connect(tbClear, &QAction::triggered, this, &TfrmQuerySerialNo::tbClearClick);
    connect(tbConversion, &QAction::triggered, this, &TfrmQuerySerialNo::tbConversionClick);
    connect(tbTaxExport, &QAction::triggered, this, &TfrmQuerySerialNo::tbTaxExportClick);
    LoadCompanySelector(QString());
    connect(cbxCompany, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    connect(cbxIsUpState, &QComboBox::currentIndexChanged, this, [this] { PostRefresh(); });
    lblStatus->setText(ReadClientIni(QString::fromLatin1(kSerialIniKey), QString(), QString::fromLatin1(kSerialIniSection)));
    setWindowTitle(StockSerialTerm() + QStringLiteral("查询"));
}

void TfrmQuerySerialNo::DefineColumns()
{
    QueryOptions = qoAskCondition | qoCloseOnLoadFail;
    const QString term = StockSerialTerm();
    QueryTitle = Mode == 1 ? QStringLiteral("库存") + term + QStringLiteral("状况")
                 : Mode == 2 ? term + QStringLiteral("跟踪查询")
                             : QStringLiteral("电子监管码导出");
    setWindowTitle(QueryTitle);
    lblCaption->setText(QueryTitle);
    for (QLabel* l : {LblStock, LblWare, LblClient, LblOperator, LblStart, LblEnd})
        l->clear();
    for (QLabel* l : {LblClient, LblOperator, LblStart, LblEnd})
        l->setVisible(Mode != 1);
    tbDel->setVisible(Mode == 2);
    tbEdit->setVisible(Mode != 1);
    for (QAction* a : {tbAll, tbClear, tbConversion, tbTaxExport})
        a->setVisible(Mode == 5);
    struct Col {
        const char* caption;
        const char* field;
    };
    QList<Col> cols;
    if (Mode == 1)
        cols = {{"行号", ""}, {"仓库全名", "StockName"}, {"商品编号", "CodeName"}, {"商品名称", "WareName"}, {"规格", "Standard"},
                {"型号", "WareType"}, {"", "SerialNo"}, {"备注", "Memo"}};
    else if (Mode == 2)
        cols = {{"行号", ""}, {"存货仓库", "StockName"}, {"往来单位", "ClientName"}, {"商品编号", "CodeName"}, {"商品名称", "WareName"},
                {"规格", "Standard"}, {"型号", "WareType"}, {"", "SerialNo"}, {"说明", "Memo"}, {"状态", "Status"},
                {"日期", "BillDate"}, {"单据编号", "BillNumber"}, {"经手人", "PersonName"}};
    else
        cols = {{"行号", ""}, {"选中", "Checked"}, {"上传状态", "UploadState"}, {"单据编号", "BillNumber"}, {"单据日期", "BillDate"}, {"单据类型", "BillTypeName"},
                {"经手人", "PersonName"}, {"仓库名称", "StockName"}, {"客户名称", "ClientName"}, {"药监局ID", "FromCorpID"},
                {"商品编号", "CodeName"}, {"商品名称", "WareName"}, {"基本单位", "UnitName"}, {"电子监管码", "SerialNo"},
                {"出库状态", "Status"}, {"导出次数", "ExportCount"}};
    DefColCount = int(cols.size());
    for (int i = 0; i < DefColCount; ++i) {
        ClearColumnDef(i);
        TQueryColumn& q = Columns[size_t(i)];
        const QString caption = QString::fromUtf8(cols[i].caption);
        // The serial columns are captioned with the system's word for serial numbers.
        q.ColCaption = caption.isEmpty() ? term : caption == QStringLiteral("说明") ? term + caption : caption;
        q.ColField = QString::fromLatin1(cols[i].field);
    }
    if (Mode == 5)
        Columns[scCheck].ColControlType = ctCheck;
    LinkColCount = Mode == 5 ? 4 : 3;
    for (int i = 0; i < LinkColCount; ++i)
        LinkField[size_t(i)].clear();
    if (Mode != 1) {
        LinkField[slID] = QStringLiteral("ID");
        LinkField[slBillID] = QStringLiteral("BillID");
        LinkField[slBillType] = QStringLiteral("BillType");
    }
    if (Mode == 5)
        LinkField[slSent] = QStringLiteral("Sent");
    TfrmBaseQueryForm::DefineColumns();
}

bool TfrmQuerySerialNo::AskQueryCondition() { return AskConditions(); }

bool TfrmQuerySerialNo::AskConditions()
{
    Conditions.Confirmed = false;
    AskSerialNoCondition(Mode, Conditions);
    if (!Conditions.Confirmed)
        return false;
    LblStock->setText(Conditions.StockID.isEmpty() ? QStringLiteral("全部仓库") : Conditions.StockName);
    LblWare->setText(Conditions.WareID.isEmpty() ? QStringLiteral("全部商品") : Conditions.WareName);
    if (Mode != 1) {
        LblClient->setText(Conditions.ClientID.isEmpty() ? QStringLiteral("全部单位") : Conditions.ClientName);
        LblOperator->setText(Conditions.PersonID.isEmpty() ? QStringLiteral("全部职员") : Conditions.PersonName);
        LblStart->setText(Conditions.StartDate);
        LblEnd->setText(Conditions.EndDate);
    }
    return true;
}

bool TfrmQuerySerialNo::LoadData()
{
    TfrmBaseQueryForm::LoadData();
    QueryDataSet.Close();
    QueryDataSet.Params.Clear();
    try {
        // The result code is not examined: whatever rows were prepared are shown.
        // A long list comes a screen first, the rest when it is read; with a focus goods the fill
        // filters the whole list.
        SrvSerialList(*this, serialQueryArgs(Mode, Conditions, GetSelectedCompanyID(), cbxIsUpState->currentIndex()),
                      IsBlank(FilterValue) && IsBlank(BaseFilter), QueryDataSet);
    } catch (const std::exception&) {
    }
    return true;
}

void TfrmQuerySerialNo::OpenRow()
{
    if (Mode == 5) {
        const int r = MainGrid->Row();
        TStringExGrid* link = MainGrid->LinkGrid();
        if (r > 0 && link && !link->Cells(slBillID, r).trimmed().isEmpty())
            MainGrid->SetGridCell(scCheck, r, MainGrid->GetGridCell(scCheck, r) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    } else if (Mode == 2) {
        tbEditClick();
    }
}

void TfrmQuerySerialNo::tbQueryClick()
{
    if (AskConditions() && LoadData())
        FillGrid();
}

void TfrmQuerySerialNo::tbDelClick()
{
    if (GetUserID() != QLatin1String("00000") && GetSelectedCompanyID() != GetCompanyID()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("不可以操作其他公司资料，请选择本公司再试！"), QStringLiteral("myok"), answer);
        return;
    }
    TStringExGrid* link = MainGrid->LinkGrid();
    const int r = MainGrid->Row();
    const QString id = link && r > 0 ? link->Cells(slID, r).trimmed() : QString();
    if (Mode != 2 || id.isEmpty())
        return;
    if (!(MainGrid->GetGridCell(10, r).left(4) < QDate::currentDate().toString(QStringLiteral("yyyy")))) {
        serialSay(QStringLiteral("系统信息"), QStringLiteral("只能删除本年度以前的跟踪记录！"));
        return;
    }
    // The row stays until the next query.
    CallServerByName(QStringLiteral("SrvDeleteSerialTrack"), {GetUserID(), GetSelectedCompanyID(), id.toLongLong(), 0});
}

void TfrmQuerySerialNo::tbEditClick()
{
    TStringExGrid* link = MainGrid->LinkGrid();
    const int r = MainGrid->Row();
    if (!link || r <= 0)
        return;
    const QString billId = link->Cells(slBillID, r).trimmed(), billType = link->Cells(slBillType, r).trimmed();
    if (billId.isEmpty() || billType.isEmpty() || billId == QLatin1String("0") || !ycb::bills::OpenBillProc)
        return;
    ycb::bills::OpenBillProc(static_cast<QObject*>(MainMdiArea()), billType.toInt(), billId.toInt(), QLatin1Char(' '), QLatin1Char('I'), 0,
                             ycb::bills::BillChangeCallback{});
}

void TfrmQuerySerialNo::setChecks(const QString& value)
{
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (link && !link->Cells(slBillID, r).trimmed().isEmpty())
            MainGrid->SetGridCell(scCheck, r, value);
}

void TfrmQuerySerialNo::tbAllClick() { setChecks(QStringLiteral("1")); }
void TfrmQuerySerialNo::tbClearClick() { setChecks(QStringLiteral("0")); }

QList<int> TfrmQuerySerialNo::checkedRows() const
{
    QList<int> rows;
    TStringExGrid* link = MainGrid->LinkGrid();
    for (int r = 1; r < MainGrid->RowCount(); ++r)
        if (link && !link->Cells(slBillID, r).trimmed().isEmpty() && MainGrid->GetGridCell(scCheck, r) == QLatin1String("1"))
            rows << r;
    return rows;
}

TSupervisionRow TfrmQuerySerialNo::rowOf(int r) const
{
    TSupervisionRow s;
    s.BillID = MainGrid->LinkGrid()->Cells(slBillID, r).trimmed();
    s.BillType = MainGrid->LinkGrid()->Cells(slBillType, r).toInt();
    s.BillNumber = MainGrid->GetGridCell(scNumber, r);
    s.BillDate = MainGrid->GetGridCell(scDate, r);
    s.Person = MainGrid->GetGridCell(scPerson, r);
    s.CorpID = MainGrid->GetGridCell(scCorp, r);
    s.Status = MainGrid->GetGridCell(scStatus, r);
    s.Code = MainGrid->GetGridCell(scSerial, r);
    const QString type = MainGrid->GetGridCell(scType, r);
    s.Retail = type == QStringLiteral("零售(POS)单") || type == QStringLiteral("零售退货单");
    return s;
}

void TfrmQuerySerialNo::tbConversionClick()
{
    QFileDialog folders(this, QStringLiteral("选择[XML文件]保存路径"));
    folders.setOption(QFileDialog::DontUseNativeDialog);
    folders.setFileMode(QFileDialog::Directory);
    folders.setOption(QFileDialog::ShowDirsOnly);
    if (QDir(lblStatus->text()).exists() && !lblStatus->text().isEmpty())
        folders.setDirectory(lblStatus->text());
    if (ExecModal(folders) != QDialog::Accepted || folders.selectedFiles().isEmpty())
        return;
    const QString folder = folders.selectedFiles().constFirst();
    lblStatus->setText(folder);
    // One file per run of checked rows of one bill; each row's export is counted as it goes in.
    QList<QList<int>> runs;
    for (int r : checkedRows()) {
        if (runs.isEmpty() || MainGrid->GetGridCell(scNumber, r) != MainGrid->GetGridCell(scNumber, runs.last().constFirst()))
            runs.append(QList<int>());
        runs.last() << r;
    }
    for (const QList<int>& run : runs) {
        QList<TSupervisionRow> rows;
        QVariantList ids;
        for (int r : run) {
            rows << rowOf(r);
            ids << MainGrid->LinkGrid()->Cells(slID, r).toLongLong();
        }
        CallServerByName(QStringLiteral("SrvMarkSupervisionRows"), {GetUserID(), GetSelectedCompanyID(), 1, ids, 0});
        const TSupervisionRow& first = rows.constFirst();
        QFile file(QDir(folder).filePath(SupervisionBillCode(first.BillType, first.Retail, first.Status) + QLatin1Char('_')
                                         + first.BillNumber + QStringLiteral(".xml")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QString answer;
            ShowMessageForm(QStringLiteral("错误"), file.errorString(), QStringLiteral("myok"), answer);
            break;
        }
        file.write(BuildSupervisionXml(rows).toUtf8());
    }
    PostRefresh();
}

void TfrmQuerySerialNo::tbTaxExportClick()
{
    QList<TSupervisionRow> rows;
    const QList<int> checked = checkedRows();
    for (int r : checked) {
        rows << rowOf(r);
        MainGrid->LinkGrid()->SetCells(slSent, r, QStringLiteral("1"));
    }
    QString message;
    if (!SendSupervisionDocument(BuildSupervisionXml(rows), message)) {
        QString answer;
        ShowMessageForm(QStringLiteral("错误"), message, QStringLiteral("myok"), answer);
        return;
    }
    for (int r : checked) {
        if (MainGrid->LinkGrid()->Cells(slSent, r) == QLatin1String("0"))
            continue;
        const QVariantList out = CallServerByName(QStringLiteral("SrvMarkSupervisionRows"),
                                                  {GetUserID(), GetSelectedCompanyID(), 2,
                                                   QVariantList{MainGrid->LinkGrid()->Cells(slID, r).toLongLong()}, 0});
        if (ResultCode(out) > 0) {
            MainGrid->LinkGrid()->SetCells(slSent, r, QStringLiteral("0"));
            MainGrid->SetGridCell(scUpload, r, QStringLiteral("已传"));
        }
    }
    serialSay(QStringLiteral("提示"), QStringLiteral("所有选择的单据已成功上传成功!"));
    PostRefresh();
}

void TfrmQuerySerialNo::closeEvent(QCloseEvent* e)
{
    WriteClientIni(QString::fromLatin1(kSerialIniKey), lblStatus->text(), QString::fromLatin1(kSerialIniSection));
    TfrmBaseQueryForm::closeEvent(e);
}

void ShowSerialNoStatus(int rightNo, int mode, const QString& focusGoodsId)
{
    if (mode != 1 && mode != 2 && mode != 5)
        return;
    QPointer<TfrmQuerySerialNo> w = new TfrmQuerySerialNo;
    w->Mode = mode;
    w->ShowQuery(rightNo, focusGoodsId, focusGoodsId.isEmpty() ? QString() : QStringLiteral("WareID"), QStringLiteral("00000"));
    // The first conditions left without 确定 close the window.
    if (w && !w->Conditions.Confirmed)
        w->close();
}
