/*
 * Adds a panel of vehicle-part fields to the basic page of the goods dialog and takes them through
 * loading, saving and the read-only state. In each of these steps the base dialog goes first, and
 * the part fields then use the record it loaded or the goods ID it left. Picks from the drop-downs
 * leave codes in FactoryCode and CarTypeCodes, which have no control of their own and are saved
 * next to the visible names. The drop-downs share one lookup data set, pointed at the right list
 * just before each load.
 */
#include "repair/BasicInfoWare_QX.h"

#include "repair/BasicInfoList_QX.h"

#include "controls/edit/ExComboBox.h"
#include "controls/grid/GridCol.h"
#include "controls/grid/StringExGrid.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

TfrmBasicInfoWare_QX::TfrmBasicInfoWare_QX()
{
    setObjectName(QStringLiteral("frmBasicInfoWare_QX"));
    setWindowTitle(QStringLiteral("基本信息--汽修汽配商品资料"));
    QWidget* page = pgcWareInfo->widget(pgBasic);
    auto* box = new QWidget(page);
    box->setObjectName(QStringLiteral("pnlParts"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // list, text and value are captured by copy because the callback runs long after the
    // constructor has returned.
    const auto combo = [&](const char* name, const QString& list, const QString& text, const QString& value) {
        auto* c = new TExComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        c->SetExStyle(ecsGrid);
        c->SetDropWidth(300);
        c->OnBeforLoadData = [this, c, list, text, value](QObject*) { AllBeforLoadData(c, list, text, value); };
        return c;
    };
    cbFactoryName = combo("cbFactoryName", QStringLiteral("FactoryInfo"), QStringLiteral("厂牌"), QStringLiteral("生产厂名"));
    cbFactoryName->setMaxLength(20);
    cbFactoryName->OnSelectedData = [this](QObject*) { cbFactoryNameSelectedData(cbFactoryName->GetSelectedValue()); };
    cbCarTypeName = combo("cbCarTypeName", QStringLiteral("CarTypeInfo"), QStringLiteral("车型名称"), QStringLiteral("车型代码"));
    cbCarTypeName->OnSelectedData = [this](QObject*) {
        cbCarTypeNameSelectedData(cbCarTypeName->GetSelectedValue(), cbCarTypeName->text());
    };
    mCarTypeName = new QPlainTextEdit(box);
    mCarTypeName->setObjectName(QStringLiteral("mCarTypeName"));
    mCarTypeName->setMaximumHeight(48);
    // QPlainTextEdit has no length limit of its own, so the text is cut here, for typing, pasting
    // and joined names alike. setPlainText raises textChanged again: 300 characters are cut to
    // 256, and the nested call finds 256 and stops.
    connect(mCarTypeName, &QPlainTextEdit::textChanged, this, [this] {
        if (mCarTypeName->toPlainText().size() > 256)
            mCarTypeName->setPlainText(mCarTypeName->toPlainText().left(256));
    });
    cbCurrencyCarType = combo("cbCurrencyCarType", QStringLiteral("CarTypeInfo"), QStringLiteral("车型名称"), QStringLiteral("车型代码"));
    cbPartTypeID = new QComboBox(box);
    cbPartTypeID->setObjectName(QStringLiteral("cbPartTypeID"));
    // The position in this list is what gets saved and loaded, so the order must stay: 副厂 is 2,
    // and the blank entry 0 means no choice. The same holds for cbRepairTypeID.
    cbPartTypeID->addItems({QString(), QStringLiteral("主厂"), QStringLiteral("副厂"), QStringLiteral("配套"), QStringLiteral("旧车拆装件")});
    cbRepairTypeID = new QComboBox(box);
    cbRepairTypeID->setObjectName(QStringLiteral("cbRepairTypeID"));
    cbRepairTypeID->addItems({QString(), QStringLiteral("主料"), QStringLiteral("辅料")});
    EditCurrencyCode = new QLineEdit(box);
    EditCurrencyCode->setObjectName(QStringLiteral("EditCurrencyCode"));
    EditCurrencyCode->setMaxLength(50);
    const struct {
        const char* caption;
        QWidget* control;
    } rows[] = {{"商品厂牌", cbFactoryName}, {"适用车型", cbCarTypeName},   {"配件属性", cbPartTypeID},
                {"维修属性", cbRepairTypeID}, {"通用件号", EditCurrencyCode}, {"通用车型", cbCurrencyCarType}};
    int at = 0;
    // Two caption and control pairs go on each grid row: the fourth pair, at = 3, lands on row 1
    // in columns 2 and 3.
    for (const auto& r : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), box), at / 2, (at % 2) * 2);
        grid->addWidget(r.control, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    // The six pairs fill rows 0 to 2, so the car type names take row 3 across all four columns. A
    // seventh pair would need this row moved.
    grid->addWidget(mCarTypeName, 3, 0, 1, 4);
    if (page->layout())
        page->layout()->addWidget(box);
    EditOCodeName->show();
    // 最近售价 and the barcode column are the user's to show and hide here.
    for (int design : {15, 16}) {
        const int col = WarePriceGrid->GetColByColIndex(design);
        if (col < 0)
            continue;
        WarePriceGrid->GridCol(col)->IsSystemID = false;
        WarePriceGrid->ShowCol(col);
    }
}

// m_lookup holds one list at a time, so every load sets it afresh, along with the columns to show
// and to return. If the list can't be had, the combo gets no data set rather than the one left by
// another combo.
void TfrmBasicInfoWare_QX::AllBeforLoadData(TExComboBox* combo, const QString& list, const QString& text, const QString& value)
{
    TClientDataSet* data = LoadBasicInfo_QX(list);
    m_lookup.SetData(data);
    combo->SetDataSet(data ? &m_lookup : nullptr);
    combo->ColText = text;
    combo->ColValue = value;
}

void TfrmBasicInfoWare_QX::cbFactoryNameSelectedData(const QString& factoryCode)
{
    FactoryCode = factoryCode;
}

void TfrmBasicInfoWare_QX::cbCarTypeNameSelectedData(const QString& code, const QString& name)
{
    // With "A01" kept, picking "B02" gives "A01,B02"; the first pick goes in without a comma.
    // Picking the same car type twice lists it twice.
    const auto join = [](const QString& kept, const QString& more) { return kept.isEmpty() ? more : kept + QLatin1Char(',') + more; };
    CarTypeCodes = join(CarTypeCodes, code);
    mCarTypeName->setPlainText(join(mCarTypeName->toPlainText(), name));
    cbCarTypeName->clear();
}

bool TfrmBasicInfoWare_QX::LoadWareRecord()
{
    if (!TfrmBasicInfoWare::LoadWareRecord())
        return false;
    const TClientDataSet& ds = WareRecord();
    // With no record to show, the load still counts as done and the part fields stay as they are.
    if (!ds.Active() || ds.IsEmpty())
        return true;
    cbFactoryName->setText(fieldText(ds, "FactoryName"));
    FactoryCode = fieldText(ds, "FactoryCode");
    mCarTypeName->setPlainText(fieldText(ds, "CarTypeName"));
    CarTypeCodes = fieldText(ds, "CarTypeCode");
    // Empty or non-numeric text becomes 0, and so does an index outside the list: 7 with five
    // entries selects the blank one.
    const auto index = [&ds](const char* field, int count) {
        const int i = fieldText(ds, field).toInt();
        return i >= 0 && i < count ? i : 0;
    };
    cbPartTypeID->setCurrentIndex(index("PartTypeID", cbPartTypeID->count()));
    cbRepairTypeID->setCurrentIndex(index("RepairTypeID", cbRepairTypeID->count()));
    EditCurrencyCode->setText(fieldText(ds, "CurrencyCode"));
    cbCurrencyCarType->setText(fieldText(ds, "CurrencyCarType"));
    return true;
}

void TfrmBasicInfoWare_QX::SetViewOnly()
{
    TfrmBasicInfoWare::SetViewOnly();
    // The search covers the whole dialog, so it reaches any such combos of the base as well.
    for (TExComboBox* c : findChildren<TExComboBox*>())
        c->setReadOnly(true);
    mCarTypeName->setReadOnly(true);
    // QComboBox has no read-only state, so these two are disabled instead.
    for (QWidget* w : std::initializer_list<QWidget*>{cbPartTypeID, cbRepairTypeID})
        w->setEnabled(false);
    EditCurrencyCode->setReadOnly(true);
}

bool TfrmBasicInfoWare_QX::GetRecordValue(bool hidden, int column, QString& text) const
{
    TfrmBasicInfoWare::GetRecordValue(hidden, column, text);
    if (hidden)
        return true;
    // The labels are character codes compared with a column number: ',' is 44 and '3' is 51, so
    // columns 44 to 51 are answered here. Other columns keep what the base put in text.
    switch (column) {
    case ',': text = CarTypeCodes; break;
    case '-': text = cbCarTypeName->text(); break;
    case '.': text = FactoryCode; break;
    case '/': text = cbFactoryName->text(); break;
    case '0': text = EditCurrencyCode->text(); break;
    case '1': text = cbCurrencyCarType->text(); break;
    case '2': text = CmbWareSource->currentText(); break;
    case '3': text = cbPartTypeID->currentText(); break;
    default: break;
    }
    return true;
}

bool TfrmBasicInfoWare_QX::SaveRecord()
{
    if (!TfrmBasicInfoWare::SaveRecord())
        return false;
    // Read only after the base has saved: NewID wins when it is filled, otherwise the record's own
    // SelfID is used.
    const QString goods = NewID.isEmpty() ? SelfID : NewID;
    const int code = ResultCode(CallServer(10196, {GetUserID(), GetCompanyID(), goods, cbFactoryName->text(), FactoryCode,
                                                   mCarTypeName->toPlainText(), CarTypeCodes, cbPartTypeID->currentIndex(),
                                                   cbRepairTypeID->currentIndex(), EditCurrencyCode->text(),
                                                   cbCurrencyCarType->text(), 1, 0}));
    // The goods record stands either way; a refused part data is said, not passed over.
    ReportSaveResult(code, {{-1, QStringLiteral("数据库操作失败！")}});
    return true;
}

void InstallPartsWareEditor_QX()
{
    // Each call makes a new dialog without a parent; nothing here keeps or deletes it.
    TfrmBasicInfoWare::PartsVariant() = [] { return new TfrmBasicInfoWare_QX; };
}
