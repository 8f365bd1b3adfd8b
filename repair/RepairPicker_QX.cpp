#include "repair/RepairPicker_QX.h"

#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/forms/ModalHook.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "masterdata/select/uSelectBasic.h"
#include "repair/RepairFilters.h"
#include "repair/RepairResult_QX.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pickerqx {

struct PickColumns {
    QChar kind;
    const char* caption;
    const char* code;
    const char* name;
    const char* extra; // ExtraCode
};

const PickColumns* columnsOf(QChar kind)
{
    static const PickColumns kinds[] = {
        {QLatin1Char('Y'), "车辆选择框", "CodeName", "LongName", nullptr},
        {QLatin1Char('J'), "维修项目选择框", "CodeName", "LongName", nullptr},
        {QLatin1Char('Q'), "故障项目选择框", "CodeName", "LongName", nullptr},
        {QLatin1Char('X'), "附加项目选择框", "CodeName", "LongName", "PlusCode"},
        {QLatin1Char('V'), "账类选择框", "CodeName", "LongName", "AccountCode"},
        {QLatin1Char('4'), "维修套餐选择框", "CodeName", "LongName", nullptr},
    };
    for (const PickColumns& k : kinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

QString fieldText(const TClientDataSet& ds, const char* name)
{
    const TField* f = name ? ds.FindField(QString::fromLatin1(name)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace pickerqx

TfrmSelectBasic_QX::TfrmSelectBasic_QX(QChar kind, TBasicFilter* filter, const QString& extraCondition, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_filter(filter), m_extra(extraCondition), m_data(std::make_unique<TClientDataSet>())
{
    setObjectName(QStringLiteral("frmSelectBasic_QX"));
    const pickerqx::PickColumns* pc = pickerqx::columnsOf(kind);
    setWindowTitle(pc ? QString::fromUtf8(pc->caption) : QStringLiteral("汽修资料选择框"));
    if (!m_filter) {
        m_ownFilter = CreateBasicFilter(kind);
        m_filter = m_ownFilter.get();
    }
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    cbxFilter = new QComboBox(this);
    cbxFilter->setObjectName(QStringLiteral("cbxFilter"));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    auto* search = new QPushButton(QStringLiteral("查询"), this);
    search->setAutoDefault(false);
    bar->addWidget(cbxFilter);
    bar->addWidget(edtValue, 1);
    bar->addWidget(search);
    layout->addLayout(bar);
    MainGrid = new TStringExGrid(this);
    MainGrid->setObjectName(QStringLiteral("MainGrid"));
    MainGrid->SetColCount(3);
    MainGrid->SetFixedRows(1);
    MainGrid->SetFixedCols(1);
    MainGrid->GridCol(0)->SetCaption(QStringLiteral("行号"));
    MainGrid->GridCol(1)->SetCaption(QStringLiteral("编号"));
    MainGrid->GridCol(2)->SetCaption(QStringLiteral("名称"));
    MainGrid->SetReadOnly(true);
    MainGrid->SetOptions(MainGrid->Options() + goRowSelect - goEditing);
    layout->addWidget(MainGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    if (m_filter)
        m_filter->FillFilterCombo(*cbxFilter, *edtValue);
    connect(search, &QPushButton::clicked, this, [this] { LoadRows(); });
    connect(edtValue, &QLineEdit::returnPressed, this, [this] { LoadRows(); });
    connect(ok, &QPushButton::clicked, this, [this] { TakeCurrent(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    MainGrid->OnDblClick = [this](QObject*) { TakeCurrent(); };
    MainGrid->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            TakeCurrent();
        }
    };
    resize(560, 420);
}

TfrmSelectBasic_QX::~TfrmSelectBasic_QX() = default;

int TfrmSelectBasic_QX::LoadRows()
{
    QString condition;
    if (m_filter)
        m_filter->BuildFilterSQL(cbxFilter->currentIndex(), edtValue->text(), condition);
    int code = 0;
    PullPrepared(AttachToServer(*m_data), QStringLiteral("BasicProvider"), [&] {
        code = SrvRepairRecords(m_kind, 0, 4, m_extra + condition);
        return code;
    });
    if (code != -109 && code < 0)
        ShowBillResultMessageQX(code);
    const pickerqx::PickColumns* pc = pickerqx::columnsOf(m_kind);
    const int n = m_data->Active() ? m_data->RecordCount() : 0;
    MainGrid->SetRowCount(qMax(2, n + 1));
    MainGrid->ClearAllRows();
    int r = 1;
    if (n > 0 && pc)
        for (m_data->First(); !m_data->Eof(); m_data->Next(), ++r) {
            MainGrid->SetCells(0, r, QString::number(r));
            MainGrid->SetGridCell(1, r, pickerqx::fieldText(*m_data, pc->code));
            MainGrid->SetGridCell(2, r, pickerqx::fieldText(*m_data, pc->name));
        }
    if (n > 0)
        MainGrid->SetRow(1);
    return n;
}

TBaseRecord_QX TfrmSelectBasic_QX::Pick(int row) const
{
    TBaseRecord_QX rec;
    const pickerqx::PickColumns* pc = pickerqx::columnsOf(m_kind);
    if (!pc || !m_data->Active() || row < 1 || row > m_data->RecordCount())
        return rec;
    m_data->SetRecNo(row);
    rec.IndexID = int(m_data->FieldByName(QStringLiteral("IndexID")).AsInteger());
    rec.CodeName = pickerqx::fieldText(*m_data, pc->code);
    rec.LongName = pickerqx::fieldText(*m_data, pc->name);
    rec.ExtraCode = pickerqx::fieldText(*m_data, pc->extra);
    if (m_kind == QLatin1Char('Y'))
        rec.SelfID = pickerqx::fieldText(*m_data, "ClientID");
    return rec;
}

void TfrmSelectBasic_QX::TakeCurrent()
{
    const int row = MainGrid->Row();
    if (!m_data->Active() || row < 1 || row > m_data->RecordCount())
        return;
    accept();
}

bool SelectBasic_QX(QChar kind, TBasicFilter* filter, int option, TBaseArray_QX& records, const QString& extraCondition)
{
    if (kind == QLatin1Char('W')) {
        auto* part = dynamic_cast<TPartFilter*>(filter);
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('P'), part ? part->PickMode : QLatin1Char('0'), part ? part->SearchText : QString(),
                         QStringLiteral("00000"), part ? part->StockID : QString(), 0,
                         quint16(part ? part->PickOption : option), picks)
            || picks.isEmpty())
            return false;
        records.clear();
        for (const ycb::TBaseRecord& g : picks) {
            TBaseRecord_QX r;
            r.IndexID = g.IndexID;
            r.SelfID = g.SelfID;
            r.CodeName = g.CodeName;
            r.LongName = g.LongName;
            r.Barcode = g.Barcode;
            r.Standard = g.Standard;
            r.WareType = g.WareType;
            r.UnitID = g.UnitID;
            r.UnitName = g.UnitName;
            r.ProducingArea = g.ProducingArea;
            r.CostingMode = g.CostingMode;
            r.IntoPrice = g.IntoPrice;
            r.PrepPrice1 = g.PrepPrice1;
            r.PrepPrice2 = g.PrepPrice2;
            r.PrepPrice3 = g.PrepPrice3;
            r.PriceRetail = g.PriceRetail;
            r.ShopPrice = g.ShopPrice;
            r.AllotPrice = g.AllotPrice;
            r.BuyDiscount = g.BuyDiscount;
            r.SaleDiscount = g.SaleDiscount;
            r.StrictSerial = g.StrictSerial;
            r.ColorID = g.ColorID;
            r.SizeOrder = g.SizeOrder;
            records << r;
        }
        return true;
    }
    TfrmSelectBasic_QX dialog(kind, filter, extraCondition);
    dialog.LoadRows();
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    records = {dialog.Pick(dialog.MainGrid->Row())};
    return true;
}
