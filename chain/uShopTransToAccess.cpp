/*
 * Moves shop data between head office and shop as a zip file instead of over a live link. Kinds 1
 * and 3 export master data and bills; kinds 2 and 4 import them on the other side. Pressing the OK
 * button reads the operator's shop first, then an export asks the server for a database file,
 * writes it next to the chosen zip, packs it and deletes it. An import unpacks that file, sends
 * its bytes to the server and deletes it. The server does the reading and writing of tables; this
 * side picks the table names and handles the files.
 */
#include "chain/uShopTransToAccess.h"

#include "chain/ChainDialogs.h"

#include "controls/edit/ExEdit.h"
#include "forms/DateRangeDialog.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/util/FileUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// These tables have no tick box. Kind 1 exports them unconditionally, while kind 2 asks for them
// only in deploy mode 'm'.
const QString kMember[] = {QStringLiteral("AAAAACW"), QStringLiteral("AAAAACY"), QStringLiteral("AAAAACZ"),
                           QStringLiteral("AAAAACS"), QStringLiteral("AAAAACR"), QStringLiteral("AAAAACQ")};
// Appended last to the table list of all four kinds; for kinds 3 and 4 it is the whole list.
const QStringList kExchange{QStringLiteral("AAAAABM"), QStringLiteral("AAAAABF"), QStringLiteral("AAAACCZ")};

// Shows a message with a single button, so the answer that ShowMessageForm fills in is dropped.
void transSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// Decides both whether the colour and size boxes show and whether their tables travel. The two
// uses must agree, because a hidden box keeps its tick.
bool colourSizeTrade()
{
    const QString code = AppInfo().IndustryCode;
    return code == QLatin1String("FZ") || code == QLatin1String("MY");
}

} // namespace

TfrmShopTransToAccess::TfrmShopTransToAccess(int kind, QWidget* parent) : TfrmBaseEditForm(parent), Kind(kind)
{
    setObjectName(QStringLiteral("frmShopTransToAccess"));
    setWindowTitle(QStringLiteral("导出到Access"));
    auto* root = new QVBoxLayout(this);
    const QString titles[] = {QStringLiteral("总部导出基础资料"), QStringLiteral("门店导入基础资料"), QStringLiteral("门店导出业务单据"),
                              QStringLiteral("总部导入业务单据")};
    // The clamp protects the array index alone: kind 0 would get the first title and kind 5 the
    // last, but Kind itself keeps the value passed in.
    lblTitle = new QLabel(titles[qBound(1, kind, 4) - 1], this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    root->addWidget(lblTitle);
    const bool basic = kind == 1 || kind == 2;
    lblInfo1 = new QLabel(basic ? QStringLiteral("此功能从总公司数据库导出基本信息和库存数据到门店数据库，")
                                : QStringLiteral("此功能将门店的业务单据导出到总公司服务器上临时数据库中。"),
                          this);
    lblInfo2 = new QLabel(basic ? QStringLiteral("从而使门店数据库中的基本信息和库存数据同总公司数据保持一致。")
                                : QStringLiteral("总公司系统装入门店数据之后，在草稿查询中就能看到门店单据了。"),
                          this);
    root->addWidget(lblInfo1);
    root->addWidget(lblInfo2);
    auto* fileRow = new QHBoxLayout;
    EditZipFile = new TExEdit(this);
    EditZipFile->setObjectName(QStringLiteral("EditZipFile"));
    EditZipFile->Button().SetVisible(true);
    EditZipFile->OnButtonClick = [this](QObject*) { EditZipFileButtonClick(); };
    fileRow->addWidget(new QLabel(QStringLiteral("文件："), this));
    fileRow->addWidget(EditZipFile);
    root->addLayout(fileRow);

    gbTables = new QGroupBox(QStringLiteral("选择要导出的表"), this);
    auto* grid = new QGridLayout(gbTables);
    int at = 0;
    // Lays the boxes out four to a row in the order of the calls: the sixth box has at = 5 and
    // lands in row 1, column 1. The counter is captured by reference, so the lambda must not
    // outlive the constructor.
    const auto box = [&](const QString& caption, const char* name, bool checked) {
        auto* b = new QCheckBox(caption, gbTables);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        grid->addWidget(b, at / 4, at % 4);
        ++at;
        return b;
    };
    chbWare = box(QStringLiteral("商品"), "chbWare", true);
    chbClient = box(QStringLiteral("单位"), "chbClient", true);
    chbEmployee = box(QStringLiteral("职员"), "chbEmployee", true);
    chbStock = box(QStringLiteral("仓库"), "chbStock", true);
    chbPosition = box(QStringLiteral("货位"), "chbPosition", true);
    chbAccount = box(QStringLiteral("科目"), "chbAccount", true);
    chbDept = box(QStringLiteral("部门"), "chbDept", true);
    chbArea = box(QStringLiteral("地区"), "chbArea", true);
    chbStore = box(QStringLiteral("库存"), "chbStore", false);
    chbColor = box(QStringLiteral("颜色"), "chbColor", true);
    chbSize = box(QStringLiteral("尺码"), "chbSize", true);
    chbCompany = box(QStringLiteral("公司"), "chbCompany", true);
    // Hiding does not untick these two, so exportSteps and importTables test the trade again
    // before they look at the boxes.
    chbColor->setVisible(colourSizeTrade());
    chbSize->setVisible(colourSizeTrade());
    gbTables->setVisible(basic);
    root->addWidget(gbTables);
    gbOptions = new QGroupBox(QStringLiteral("传输选项"), this);
    auto* options = new QVBoxLayout(gbOptions);
    chbOnlyUnsent = new QCheckBox(QStringLiteral("只上传未上传单据"), gbOptions);
    chbOnlyUnsent->setObjectName(QStringLiteral("chbOnlyUnsent"));
    chbOnlyUnsent->setChecked(true);
    options->addWidget(chbOnlyUnsent);
    gbOptions->setVisible(kind == 3);
    root->addWidget(gbOptions);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    root->addWidget(ProgressBar1);
    ycb::chain::AddStatusAndButtons(*this, root, lblStatus, bbYes, bbCancel);
    connect(bbYes, &QPushButton::clicked, this, &TfrmShopTransToAccess::bbYesClick);

    // Both dates start at the business date. Kind 3 lets the user choose a period before sending;
    // kind 1 passes these starting values along unchanged.
    DateFrom = DateTo = GetBusinessDateDigits();
    const QString fallback = QDir(GetExePath()).filePath(basic ? QStringLiteral("导出基础资料.Zip") : QStringLiteral("导出业务单据.Zip"));
    EditZipFile->setText(ReadClientIni(basic ? QStringLiteral("TransmissionBasic") : QStringLiteral("TransmissionBill"), fallback,
                                       QStringLiteral("ClientConfig")));
    FormCreate();
}

// The loose database sits beside the zip under the same base name: D:/out/shop.zip gives
// D:/out/shop.db. Only the last suffix is dropped, so a.b.zip gives a.b.db. Export and import both
// rely on this name, so a change here affects both.
QString TfrmShopTransToAccess::DatabasePath() const
{
    const QFileInfo zip(EditZipFile->text().trimmed());
    return zip.dir().filePath(zip.completeBaseName() + QStringLiteral(".db"));
}

void TfrmShopTransToAccess::EditZipFileButtonClick()
{
    const QString current = EditZipFile->text().trimmed();
    // Rewrites the pipe-separated filter into the form Qt expects, name (*.zip), by turning the
    // bar into a space and an opening bracket and adding the closing one.
    const QString filter = QStringLiteral("ZIP压缩包|*.zip").replace(u'|', QStringLiteral(" ("))
                           + QLatin1Char(')');
    // The exporting kinds name a file that may not exist yet, the importing kinds must pick an
    // existing one.
    const QString picked = Kind == 1 || Kind == 3 ? QFileDialog::getSaveFileName(this, QString(), current, filter)
                                                  : QFileDialog::getOpenFileName(this, QString(), current, filter);
    // A cancelled dialog returns an empty string and leaves the old path in place. A name without
    // a suffix gets one, shop becoming shop.zip, while a name with any suffix is kept as typed.
    if (!picked.isEmpty())
        EditZipFile->setText(QFileInfo(picked).suffix().isEmpty() ? picked + QStringLiteral(".zip") : picked);
}

void TfrmShopTransToAccess::closeEvent(QCloseEvent* event)
{
    if (!EditZipFile->text().trimmed().isEmpty())
        WriteClientIni(QStringLiteral("TransPath"), EditZipFile->text().trimmed(), QStringLiteral("DataTrans"));
    TfrmBaseEditForm::closeEvent(event);
}

// Clears both IDs before the query, so a failure or an unknown operator leaves them empty rather
// than holding values from an earlier press. The left join still yields the shop when it has no
// matching partner row, with an empty stock ID. Errors are swallowed; on export an empty shop ID
// then switches the shop filter off.
void TfrmShopTransToAccess::LoadOperatorShopAndStock()
{
    ShopPartnerID.clear();
    ShopStockID.clear();
    TClientDataSet ds;
    try {
        if (PrepareSQLInto(ds, QStringLiteral("Select ISNULL(A.ClientID, '') ClientID, ISNULL(B.StockID, '') StockID From AAAAADG A "
                                              "LEFT JOIN AAAAABY B ON A.ClientID = B.SelfID where A.SelfID = ")
                                   + QuotedSql(GetUserID()))
                == 0
            && ds.Active() && ds.RecordCount() > 0) {
            ShopPartnerID = ds.FieldByName(QStringLiteral("ClientID")).AsString();
            ShopStockID = ds.FieldByName(QStringLiteral("StockID")).AsString();
        }
    } catch (const std::exception&) {
    }
}

// The shop is read again on each press, before either branch, because both server calls send the
// two IDs.
void TfrmShopTransToAccess::bbYesClick()
{
    LoadOperatorShopAndStock();
    if (Kind == 1 || Kind == 3)
        ExportToPackage();
    else
        ImportFromPackage();
}

// Pairs tables with the box that controls them; a step with a null box is taken unconditionally,
// so callers must test the pointer before reading the tick. Kind 3 skips the master data and gets
// the exchange step alone.
QList<TfrmShopTransToAccess::TableStep> TfrmShopTransToAccess::exportSteps() const
{
    QList<TableStep> steps;
    if (Kind == 1) {
        steps << TableStep{chbWare, {QStringLiteral("AAAAAFT")}} << TableStep{chbClient, {QStringLiteral("AAAAABY"), QStringLiteral("AAAAABW")}}
              << TableStep{chbEmployee, {QStringLiteral("AAAAADG")}} << TableStep{chbStock, {QStringLiteral("AAAAAEO")}}
              << TableStep{chbPosition, {QStringLiteral("AAAAADI")}}
              << TableStep{chbAccount, {QStringLiteral("AAAAAAC"), QStringLiteral("AAAAAAA")}}
              << TableStep{chbDept, {QStringLiteral("AAAAABS")}} << TableStep{chbArea, {QStringLiteral("AAAAAAJ")}}
              << TableStep{chbStore, {QStringLiteral("AAAAAEY")}};
        if (colourSizeTrade())
            steps << TableStep{chbColor, {QStringLiteral("AAAAACC")}} << TableStep{chbSize, {QStringLiteral("AAAAAEB")}};
        steps << TableStep{chbCompany, {QStringLiteral("AAAAACD")}}
              << TableStep{nullptr, QStringList(std::begin(kMember), std::end(kMember))};
    }
    steps << TableStep{nullptr, kExchange};
    return steps;
}

// Unlike the export, this also depends on the deploy mode: outside 'm' the position, department,
// area, stock balance and company boxes are ignored even when ticked. With the default ticks and
// no colour and size trade, mode 'm' gives 11 + 6 + 3 = 20 tables, another mode 7 + 3 = 10.
QStringList TfrmShopTransToAccess::importTables() const
{
    QStringList out;
    if (Kind == 2) {
        const bool m = AppInfo().DeployMode == QLatin1Char('m');
        const auto add = [&out](bool on, std::initializer_list<const char*> tables) {
            for (const char* t : tables)
                if (on)
                    out << QLatin1String(t);
        };
        add(chbWare->isChecked(), {"AAAAAFT"});
        add(chbClient->isChecked(), {"AAAAABY", "AAAAABW"});
        add(chbEmployee->isChecked(), {"AAAAADG"});
        add(chbStock->isChecked(), {"AAAAAEO"});
        add(m && chbPosition->isChecked(), {"AAAAADI"});
        add(chbAccount->isChecked(), {"AAAAAAC", "AAAAAAA"});
        add(m && chbDept->isChecked(), {"AAAAABS"});
        add(m && chbArea->isChecked(), {"AAAAAAJ"});
        add(m && chbStore->isChecked(), {"AAAAAEY"});
        add(m && chbCompany->isChecked(), {"AAAAACD"});
        add(colourSizeTrade() && chbColor->isChecked(), {"AAAAACC"});
        add(colourSizeTrade() && chbSize->isChecked(), {"AAAAAEB"});
        if (m)
            out << QStringList(std::begin(kMember), std::end(kMember));
    }
    return out << kExchange;
}

bool TfrmShopTransToAccess::ExportToPackage()
{
    const QString zip = EditZipFile->text().trimmed();
    const QString path = DatabasePath();
    lblStatus->setText(QStringLiteral("正在创建库..."));
    // The question concerns the unpacked database, not the zip. Any answer other than myok leaves
    // the file untouched and ends the export.
    if (QFile::exists(path)) {
        QString answer;
        ShowMessageForm(QStringLiteral("警告"), QStringLiteral("数据库 ") + path + QStringLiteral(" 已存在！") + QStringLiteral("\r\n") + QStringLiteral("是否覆盖？"),
                        QStringLiteral("myyesno"), answer, QStringLiteral("warning"));
        if (answer != QLatin1String("myok"))
            return false;
        if (!QFile::remove(path)) {
            transSay(QStringLiteral("错误"), QStringLiteral("不能删除数据库：") + path, QStringLiteral("stop"));
            return false;
        }
    }
    if (Kind == 3 && !SelectDateRange(QStringLiteral("请选择要发送的业务单据时间段！"), DateFrom, DateTo, false))
        return false;
    QStringList tables;
    for (const TableStep& s : exportSteps())
        if (!s.box || s.box->isChecked())
            tables << s.tables;
    // Needs both a known shop and option 91. The import decides differently: option 91 or deploy
    // mode 'j' is enough there, whatever the shop ID.
    const bool filter = !ShopPartnerID.isEmpty() && SysOption(91);
    QVariantList r;
    try {
        // The last three of the 14 arguments are slots for the reply, read back by position: 11
        // the database bytes, 12 the failed table, 13 the result code. Adding or moving an
        // argument means changing those indexes and the size test too.
        r = CallServerByName(QStringLiteral("SrvExportShopPackage"),
                             {GetUserID(), GetCompanyID(), Kind, tables, ShopPartnerID, ShopStockID, filter, QString(AppInfo().DeployMode),
                              DateFrom, DateTo, chbOnlyUnsent->isChecked() ? 1 : 0, QVariant(), QString(), 0});
    } catch (const std::exception&) {
        r.clear();
    }
    // The size test must come first, since last() may not be called on an empty list, which is
    // what the catch leaves. value(12) is harmless on a short list and gives an empty name, which
    // selects the general message.
    if (r.size() < 14 || r.last().toInt() < 0) {
        const QString table = r.value(12).toString();
        transSay(QStringLiteral("提示"), table.isEmpty() ? QStringLiteral("导出失败") : QStringLiteral("导出表") + table + QStringLiteral("失败"));
        return false;
    }
    {
        // The inner block closes the file, flushing its buffer, before it is zipped and removed. A
        // write shorter than the data counts as failure.
        QFile f(path);
        const QByteArray bytes = r.value(11).toByteArray();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            transSay(QStringLiteral("提示信息"), QStringLiteral("压缩打包文件失败！"));
            return false;
        }
    }
    // The old package goes just before packing, so a failed server call or a failed write leaves
    // it intact. The result is ignored because there may be no such file.
    QFile::remove(zip);
    // The loose database is deleted only after packing succeeds. If packing fails it stays on
    // disk, and the next export to the same path asks about overwriting it.
    if (!ZipFiles(path, zip, false) || !QFile::remove(path)) {
        transSay(QStringLiteral("提示信息"), QStringLiteral("压缩打包文件失败！"));
        return false;
    }
    ProgressBar1->setValue(100);
    lblStatus->setText(QStringLiteral("导出完毕"));
    transSay(QStringLiteral("提示"), QStringLiteral("恭喜您，导出成功！"));
    return true;
}

bool TfrmShopTransToAccess::ImportFromPackage()
{
    const QString zip = EditZipFile->text().trimmed();
    const QString path = DatabasePath();
    const QString cannotOpen = QStringLiteral("不能打开导入文件，请确定是否选择了正确的导入文件？");
    // The checks run left to right, unpacking only a zip that exists. The package must hold a
    // database with the zip's own base name: shop.zip has to yield shop.db in the same folder.
    if (zip.isEmpty() || !QFile::exists(zip) || !UnzipFiles(zip, QFileInfo(zip).absolutePath()) || !QFile::exists(path)) {
        transSay(QStringLiteral("错误"), cannotOpen, QStringLiteral("stop"));
        return false;
    }
    QByteArray bytes;
    {
        // Scoped so that the file is closed before it is deleted below; Windows refuses to remove
        // a file that is still open this way.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    const QStringList tables = importTables();
    const bool filter = SysOption(91) || AppInfo().DeployMode == QLatin1Char('j');
    QVariantList r;
    try {
        // Of the 11 arguments, position 9 comes back as the table concerned and position 10 as the
        // result code.
        r = CallServerByName(QStringLiteral("SrvImportShopPackage"), {GetUserID(), GetCompanyID(), Kind, bytes, tables, filter, ShopPartnerID,
                                                                      ShopStockID, QString(AppInfo().DeployMode), QString(), 0});
    } catch (const std::exception&) {
        r.clear();
    }
    // Runs before the result is examined, so the early returns below do not leave the unpacked
    // database behind. A failed delete is reported but does not stop the import.
    if (!QFile::remove(path))
        transSay(QStringLiteral("提示信息"), QStringLiteral("删除临时文件出错，请手工删除！"));
    // An exception or a short reply is treated as code -3, which shows the same message as a
    // package that cannot be opened.
    const int code = r.size() < 11 ? -3 : r.last().toInt();
    const QString table = r.value(9).toString();
    if (code == -3) {
        transSay(QStringLiteral("错误"), cannotOpen, QStringLiteral("stop"));
        return false;
    }
    if (code == -1) {
        transSay(QStringLiteral("提示"), QStringLiteral("表") + table + QStringLiteral("没有找着"), QStringLiteral("warning"));
        return false;
    }
    if (code == -2)
        transSay(QStringLiteral("提示"), QStringLiteral("导入表") + table + QStringLiteral("失败：该表没有导出或没有启动MSDTC服务"));
    // A follow-up call for bills at the head office. An exception from it is swallowed, so it does
    // not change the outcome of the import.
    if (Kind == 4) {
        try {
            CallServer(1279, {GetUserID(), GetCompanyID(), 0, 0});
        } catch (const std::exception&) {
        }
    }
    ProgressBar1->setValue(100);
    lblStatus->setText(QStringLiteral("导入完毕"));
    transSay(QStringLiteral("提示"), QStringLiteral("恭喜您，导入成功！"));
    return true;
}

// The dialog lives on the stack, so it and its widgets are destroyed when the modal run returns.
void ShowShopTransfer(int kind)
{
    TfrmShopTransToAccess d(kind);
    ExecModal(d);
}
