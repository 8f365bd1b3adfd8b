/*
 * Shows the purchase cycles of suppliers or the delivery cycles of shops, one row per setting, and
 * lets a user add, change or delete them. Kind chooses between the two and has to be set before
 * the grid is built, since captions, title and the server read depend on it. LoadWarePeriods reads
 * by kind alone; the two pickers then filter the loaded rows on the client. The edit dialog takes
 * its values from the list's current row, ids from the link grid and the rest from the grid cells,
 * and a save or delete is followed by a refresh.
 */
#include "chain/uQueryWarePeriodManage.h"

#include "chain/ChainCalls.h"
#include "chain/ChainDialogs.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/AppInfo.h"
#include "core/login/ResultCode.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "queries/stock/StockReportCommon.h"

#include <QtCore/QPointer>
#include <QtGui/QIntValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kPeriodColCount = 20;
// The days lie in two runs of seven after the five leading columns: 5 to 11 for sending, 12 to 18
// for ordering, then the memo in 19.
constexpr int kFirstSend = 5;
constexpr int kFirstBill = 12;
constexpr int kMemoCol = 19;
// ShowQueryData writes this text and ShowWarePeriodEdit compares cells with it to tick its boxes,
// so both must use the same constant.
const QString kMark = QStringLiteral("√");
const char* const kDays[7] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

QString partnerWord(int kind) { return kind == 1 ? QStringLiteral("供应商") : QStringLiteral("门店"); }

} // namespace

TfrmQueryWarePeriodManage::TfrmQueryWarePeriodManage(QWidget* parent) : TfrmBaseQueryForm(parent)
{
    // The title follows the kind (SetupQueryGrid).
    QHBoxLayout* row = ycb::chain::SetUpChainWindow(*this, "frmQueryWarePeriodManage", QString());
    Pickers = new ycb::chain::ChainPickers(this);
    lblClient = new QLabel(pnlTitle);
    // Mode 3 goes with shops, the default kind; ShowWarePeriodManage switches the picker to 2 for
    // suppliers.
    edtClient = Pickers->Add(pnlTitle, "edtClient", QLatin1Char('B'), 3, 280, false);
    lblWare = new QLabel(QStringLiteral("商  品："), pnlTitle);
    edtWare = Pickers->Add(pnlTitle, "edtWare", QLatin1Char('P'), 0, 280, false);
    for (QWidget* w : std::initializer_list<QWidget*>{lblClient, edtClient, lblWare, edtWare})
        row->addWidget(w);
    // A filter pick refills from the rows already loaded.
    Pickers->OnPicked = [this](TExEdit*) { ShowQueryData(); };
    ycb::chain::UseRecordTools(*this, [this](bool adding) { tbEditClick(adding); }, [this] { tbDelClick(); });
    // Double-click fires the tbEdit action instead of calling tbEditClick, so both ways share one
    // path.
    MainGrid->OnDblClick = [this](QObject*) { ToolItem(QStringLiteral("tbEdit"))->trigger(); };
    ycb::chain::FollowRecordRows(*this, 0, [this] { ApplyEditRestrictions(); });
}

// Leaves the buttons alone outside deploy mode m with an online data module, and otherwise turns
// add, edit and delete off; a null DataModule1 counts as offline. The method can switch buttons
// off but not on, so it is also handed to FollowRecordRows to be applied again.
void TfrmQueryWarePeriodManage::ApplyEditRestrictions()
{
    if (AppInfo().DeployMode != QLatin1Char('m') && DataModule1 && DataModule1->IsOnline)
        return;
    for (const char* name : {"tbAdd", "tbEdit", "tbDel"})
        ToolItem(QLatin1String(name))->setEnabled(false);
}

void TfrmQueryWarePeriodManage::SetupQueryGrid()
{
    TfrmBaseQueryForm::SetupQueryGrid();
    QueryTitle = Kind == 1 ? QStringLiteral("供应商进货周期设置") : QStringLiteral("门店配送周期设置");
    lblCaption->setText(QueryTitle);
    setWindowTitle(QueryTitle);
    lblClient->setText(Kind == 1 ? QStringLiteral("供应商：") : QStringLiteral("门  店："));
    const QString sendGroup = Kind == 1 ? QStringLiteral("可送日期") : QStringLiteral("配送日期");
    QStringList captions{QStringLiteral("行号"), partnerWord(Kind), QStringLiteral("商品名称"), QStringLiteral("周期天数"),
                         QStringLiteral("送货天数")};
    for (const char* d : kDays)
        captions << sendGroup + u'|' + QString::fromUtf8(d);
    for (const char* d : kDays)
        captions << QStringLiteral("下单日期|") + QString::fromUtf8(d);
    captions << QStringLiteral("备注");
    QStringList names;
    for (int i = 0; i < kPeriodColCount; ++i)
        names << QStringLiteral("Col%1").arg(i);
    MainGrid->SetupGridCols(kPeriodColCount, names, captions, {}, {}, {}, {}, {});
    MainGrid->SetRowHeights(0, 36);
    MainGrid->SetCreateLinkGrid(true);
    // One column for each id ShowQueryData stores: 0 IndexID, 1 ClientID, 2 WareID.
    if (TStringExGrid* link = MainGrid->LinkGrid())
        link->SetColCount(3);
    MainGrid->SetRowCount(28);
}

bool TfrmQueryWarePeriodManage::LoadWarePeriods()
{
    TfrmBaseQueryForm::LoadData();
    TStockWaitCursor cursor;
    ycb::chain::WarePeriodCall a;
    a.op = QStringLiteral("R");
    a.kind = Kind;
    try {
        ycb::chain::SrvWarePeriod(a, &QueryDataSet);
    } catch (const std::exception&) {
        // After a failed read the data set is closed, so rows of an earlier load cannot pass for
        // current ones. The method still returns true, and RefreshMessage goes on to
        // ShowQueryData.
        QueryDataSet.Close();
    }
    return true;
}

void TfrmQueryWarePeriodManage::ApplyGridFilter()
{
    // BaseFilter is renewed from the pickers before the base method runs, so a changed pick takes
    // part in the filtering.
    BaseFilter = ycb::chain::StartsWithFilter({{"ClientID", Pickers->Id(edtClient)}, {"WareID", Pickers->Id(edtWare)}});
    TfrmBaseQueryForm::ApplyGridFilter();
}

bool TfrmQueryWarePeriodManage::ShowQueryData()
{
    if (!TfrmBaseQueryForm::ShowQueryData())
        return false;
    return ycb::chain::FillRecordRows(*this, [this](int row, TStringExGrid& link, const ycb::chain::RecordField& f) {
        MainGrid->SetGridCell(0, row, QString::number(row));
        int c = 1;
        for (const char* name : {"ClientName", "WareName", "PeriodCount", "SendCount"})
            MainGrid->SetGridCell(c++, row, f(name));
        // Day index d counts from 0 while the fields count from 1: d = 0 reads SendWeek1 into
        // column 5 and BillWeek1 into column 12, d = 6 reads SendWeek7 into 11 and BillWeek7 into
        // 18. A value other than 1 leaves the cell empty.
        for (int d = 0; d < 7; ++d) {
            const auto mark = [&](const char* field) {
                return QueryDataSet.FieldByName(QLatin1String(field) + QString::number(d + 1)).AsInteger() == 1 ? kMark : QString();
            };
            MainGrid->SetGridCell(kFirstSend + d, row, mark("SendWeek"));
            MainGrid->SetGridCell(kFirstBill + d, row, mark("BillWeek"));
        }
        MainGrid->SetGridCell(kMemoCol, row, f("Memo"));
        c = 0;
        for (const char* name : {"IndexID", "ClientID", "WareID"})
            link.SetCells(c++, row, f(name));
    });
}

void TfrmQueryWarePeriodManage::RefreshMessage()
{
    if (LoadWarePeriods())
        ShowQueryData();
}

void TfrmQueryWarePeriodManage::tbEditClick(bool adding)
{
    tbWorkLogClick(ToolItem(adding ? QStringLiteral("tbAdd") : QStringLiteral("tbEdit")));
    if (!ycb::chain::OwnCompanyChosen(GetSelectedCompanyID()))
        return;
    const TStringExGrid* link = MainGrid->LinkGrid();
    // Id 0 stands for a new setting; it is used for adding and when there is no link grid to read.
    const int id = adding || !link ? 0 : ParseInt(link->Cells(0, MainGrid->Row()));
    if (ShowWarePeriodEdit(id, Kind, MainGrid))
        PostRefresh();
}

void TfrmQueryWarePeriodManage::tbDelClick()
{
    tbWorkLogClick(ToolItem(QStringLiteral("tbDel")));
    if (!ycb::chain::OwnCompanyChosen(GetSelectedCompanyID()))
        return;
    const TStringExGrid* link = MainGrid->LinkGrid();
    const int id = link ? ParseInt(link->Cells(0, MainGrid->Row())) : 0;
    // Id 0 names no stored setting, so nothing is sent for it.
    if (id == 0)
        return;
    ycb::chain::WarePeriodCall a;
    a.op = QStringLiteral("D");
    // The index id alone picks the setting; kind keeps its default in this call.
    a.indexId = id;
    try {
        ycb::chain::SrvWarePeriod(a, nullptr);
    } catch (const std::exception&) {
    }
    PostRefresh();
}

TfrmQueryWarePeriodManage* ShowWarePeriodManage(int rightNo, const QString& parentClass)
{
    auto* w = new TfrmQueryWarePeriodManage;
    w->ApplyEditRestrictions();
    // Right 334 opens the supplier list and any other number the shop list. Kind must be set
    // before OpenRecordList, because SetupQueryGrid and LoadWarePeriods read it.
    w->Kind = rightNo == 334 ? 1 : 2;
    w->Pickers->SetFilterMode(w->edtClient, w->Kind == 1 ? 2 : 3);
    return ycb::chain::OpenRecordList(*w, rightNo, parentClass) ? w : nullptr;
}

// ---- the edit dialog -------------------------------------------------------------------------

TfrmEditWarePeriod::TfrmEditWarePeriod(int kind, QWidget* parent)
    : TChainRecordDialog("frmEditWarePeriod", kind == 1 ? QStringLiteral("供应商进货周期设置") : QStringLiteral("门店配送周期设置"), parent),
      Kind(kind)
{
    lblClient = new QLabel(kind == 1 ? QStringLiteral("供应商名称：") : QStringLiteral("门店名称："), this);
    edtClient = Pickers->Add(this, "edtClient", QLatin1Char('B'), kind == 1 ? 2 : 3, 280, true);
    edtWare = Pickers->Add(this, "edtWare", QLatin1Char('P'), 0, 280, true);
    const auto number = [this](const char* name) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QLatin1String(name));
        // Typing is limited to whole numbers from 0 to 3650; the field is the validator's parent
        // and deletes it with itself.
        e->setValidator(new QIntValidator(0, 3650, e));
        return e;
    };
    edtPeriodCount = number("edtPeriodCount");
    edtSendCount = number("edtSendCount");
    edtMemo = new QLineEdit(this);
    edtMemo->setObjectName(QStringLiteral("edtMemo"));
    edtMemo->setMaxLength(256);
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    AddField(lblClient, edtClient);
    AddField(label("商品名称："), edtWare);
    AddField(label("周期天数："), edtPeriodCount);
    AddField(label("送货天数："), edtSendCount);
    lblSendWeek = new QLabel(kind == 1 ? QStringLiteral("可送日期：") : QStringLiteral("配送日期："), this);
    // Builds one row of seven boxes, with box d named prefix plus d + 1, as in chkSendWeek1 for
    // Monday. The array index stays d, which btnOKClick and ShowWarePeriodEdit rely on.
    const auto days = [this](QLabel* caption, std::array<QCheckBox*, 7>& boxes, const char* prefix) {
        auto* line = new QHBoxLayout;
        for (int d = 0; d < 7; ++d) {
            boxes[size_t(d)] = new QCheckBox(QString::fromUtf8(kDays[d]), this);
            boxes[size_t(d)]->setObjectName(QLatin1String(prefix) + QString::number(d + 1));
            line->addWidget(boxes[size_t(d)]);
        }
        AddField(caption, line);
    };
    days(lblSendWeek, chkSendWeek, "chkSendWeek");
    days(label("下单日期："), chkBillWeek, "chkBillWeek");
    AddField(label("备　　注："), edtMemo);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditWarePeriod::btnOKClick);
    FormCreate();
}

void TfrmEditWarePeriod::btnOKClick()
{
    const QString partner = Pickers->Id(edtClient).trimmed(), ware = Pickers->Id(edtWare).trimmed();
    // One of the two is enough: a partner without goods passes, as do goods without a partner.
    if (partner.isEmpty() && ware.isEmpty()) {
        QString answer;
        ShowMessageForm(QStringLiteral("提示信息"), QStringLiteral("请选择") + partnerWord(Kind) + QStringLiteral("、商品信息中的一项，再试！"),
                        QStringLiteral("myok"), answer);
        return;
    }
    ycb::chain::WarePeriodCall a;
    a.op = QStringLiteral("W");
    // 0 for a new setting, otherwise the id taken from the list's row.
    a.indexId = IndexID;
    a.kind = Kind;
    a.partnerId = partner;
    a.wareId = ware;
    a.periodCount = ParseInt(edtPeriodCount->text());
    a.sendCount = ParseInt(edtSendCount->text());
    for (int d = 0; d < 7; ++d) {
        a.sendWeek[size_t(d)] = chkSendWeek[size_t(d)]->isChecked() ? 1 : 0;
        a.billWeek[size_t(d)] = chkBillWeek[size_t(d)]->isChecked() ? 1 : 0;
    }
    a.memo = edtMemo->text();
    int r = -1;
    try {
        r = ycb::chain::SrvWarePeriod(a, nullptr);
    } catch (const std::exception&) {
        r = -1;
    }
    // A negative result, with exceptions counted as -1, shows its message and leaves the dialog
    // open with the input kept; Done is reached for zero and above.
    if (r < 0) {
        ShowResultCodeMessage(r);
        return;
    }
    Done();
}

bool ShowWarePeriodEdit(int indexId, int kind, TStringExGrid* grid)
{
    TfrmEditWarePeriod d(kind);
    d.IndexID = indexId;
    // A new setting skips this block and starts from the constructor's values: zero days, no
    // ticks, no partner or goods.
    if (indexId != 0 && grid) {
        const int row = grid->Row();
        const TStringExGrid* link = grid->LinkGrid();
        d.Pickers->SetId(d.edtClient, link ? link->Cells(1, row) : QString());
        d.Pickers->SetId(d.edtWare, link ? link->Cells(2, row) : QString());
        // Id and shown text are set apart: the ids come from the link grid, the names from grid
        // columns 1 and 2.
        d.edtClient->setText(grid->GetGridCell(1, row));
        d.edtWare->setText(grid->GetGridCell(2, row));
        d.edtPeriodCount->setText(grid->GetGridCell(3, row));
        d.edtSendCount->setText(grid->GetGridCell(4, row));
        for (int i = 0; i < 7; ++i) {
            d.chkSendWeek[size_t(i)]->setChecked(grid->GetGridCell(kFirstSend + i, row) == kMark);
            d.chkBillWeek[size_t(i)]->setChecked(grid->GetGridCell(kFirstBill + i, row) == kMark);
        }
        d.edtMemo->setText(grid->GetGridCell(kMemoCol, row));
    }
    ExecModal(d);
    return d.Saved;
}
