#include "admin/options/SystemConfig_VS.h"
#include "forms/FormRoom.h"

#include "controls/edit/ExEdit.h"
#include "forms/MessageForm.h"
#include "core/login/CoreCalls.h"
#include "core/login/LoginContext.h"
#include "core/login/ResultCode.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "masterdata/select/uSelectBasic.h"
#include "online/records/CarRecord.h"
#include "repair/RepairPicker_QX.h"
#include "repair/SysPublic_QX.h"

#include <QtCore/QDate>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace systemconfigvs {

const char* const kRemindKeys[][3] = {{"PlanMaintain_RemindDay", "保养计划提前", "保养计划提前提醒天数"},
                                      {"PlanRepair_RemindDay", "保修计划提前", "保修计划提前提醒天数"},
                                      {"PlanFirst_RemindDay", "首保计划提前", "首保计划提前提醒天数"},
                                      {"PlanYear_RemindDay", "年审计划提前", "年审计划提前提醒天数"},
                                      {"PlanOther_RemindDay", "其他计划提前", "其它计划提前提醒天数"}};
const QString kUnreachable = QStringLiteral("访问电子档服务器失败，请连入互联网后重试！");

QJsonObject parse(const QString& text, bool* ok)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    *ok = err.error == QJsonParseError::NoError && doc.isObject();
    return doc.object();
}
QString valueText(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toVariant().toString(); }
bool codeIsOne(const QJsonObject& o) { return o.contains(QLatin1String("code")) && valueText(o, "code").trimmed().toInt() == 1; }

} // namespace systemconfigvs

std::function<QString()>& TfrmSystemConfig_VS::ChoosePictureFile()
{
    static std::function<QString()> chooser;
    return chooser;
}

TfrmSystemConfig_VS::TfrmSystemConfig_VS(QWidget* parent) : TfrmSystemConfig(parent)
{
    setObjectName(QStringLiteral("frmSystemConfig_VS"));
    // The company page's licence rows as the workshop platforms name them.
    if (auto* form = qobject_cast<QFormLayout*>(tsCompany->layout()))
        for (const auto& [key, caption] : {std::pair{"CO_LicenseNo", "经营许可证号："}, {"CO_QualifyNum", "统一信用代码："},
                                           {"CO_QualifyBegin", "经营许可证效期："}, {"CO_QualifyEnd", "有效期止："}})
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(companyEdit(key))))
                label->setText(QString::fromUtf8(caption));

    // ---- the page 汽修, after the system page
    tsRepair = new QWidget;
    tsRepair->setObjectName(QStringLiteral("tsRepair"));
    auto* repair = new QFormLayout(tsRepair);
    const auto picker = [&](TExEdit*& e, const char* name, const char* caption) {
        e = new TExEdit(tsRepair);
        e->setObjectName(QString::fromLatin1(name));
        e->Button().SetVisible(true);
        e->OnButtonClick = [this, e](QObject*) { QX_AllButtonClick(e); };
        e->installEventFilter(this);
        repair->addRow(QString::fromUtf8(caption), e);
    };
    picker(edtRepairDefault, "edtRepairDefault", "默认维修项目");
    picker(edtRepairWash, "edtRepairWash", "洗车服务");
    picker(edtPlanYearMaintain, "edtPlanYearMaintain", "年审保养");
    for (size_t i = 0; i < RemindDayEdits.size(); ++i) {
        auto* e = new QLineEdit(QStringLiteral("0"), tsRepair);
        e->setObjectName(QString::fromLatin1(systemconfigvs::kRemindKeys[i][0]));
        RemindDayEdits[i] = e;
        auto* row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(new QLabel(QStringLiteral("天提醒"), tsRepair));
        repair->addRow(QString::fromUtf8(systemconfigvs::kRemindKeys[i][1]), row);
    }
    edtBasicRowCount = new QLineEdit(QStringLiteral("0"), tsRepair);
    edtBasicRowCount->setObjectName(QStringLiteral("edtBasicRowCount"));
    repair->addRow(QStringLiteral("汽修基本信息每页行数"), edtBasicRowCount);
    cbxAllotMode = new QComboBox(tsRepair);
    cbxAllotMode->setObjectName(QStringLiteral("cbxAllotMode"));
    cbxAllotMode->addItems({QStringLiteral("计提工时金额"), QStringLiteral("计提考核工时")});
    repair->addRow(QStringLiteral("提成模式"), cbxAllotMode);
    picker(edtDefaultCarMaster, "edtDefaultCarMaster", "默认车主");
    cbxDefaultRegister = new QComboBox(tsRepair);
    cbxDefaultRegister->setObjectName(QStringLiteral("cbxDefaultRegister"));
    cbxDefaultRegister->setEditable(true);
    repair->addRow(QStringLiteral("默认车牌前缀"), cbxDefaultRegister);
    cbxAutoUpTime = new QComboBox(tsRepair);
    cbxAutoUpTime->setObjectName(QStringLiteral("cbxAutoUpTime"));
    cbxAutoUpTime->addItems({QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("300"),
                             QStringLiteral("600")});
    {
        auto* row = new QHBoxLayout;
        row->addWidget(cbxAutoUpTime);
        row->addWidget(new QLabel(QStringLiteral("秒(0为不上传)"), tsRepair));
        repair->addRow(QStringLiteral("微信小程序上传汽修电子档案间隔时间"), row);
    }
    ConBook->insertTab(ConBook->indexOf(tsSystem) + 1, tsRepair, QStringLiteral("汽修"));

    // ---- the platform identity on the company page
    auto* platform = new QGroupBox(QStringLiteral("汽车电子健康档案系统"));
    auto* pf = new QFormLayout(platform);
    const auto line = [&](QLineEdit*& e, const char* name, const char* caption) {
        e = new QLineEdit(platform);
        e->setObjectName(QString::fromLatin1(name));
        pf->addRow(QString::fromUtf8(caption), e);
    };
    dtpQualifyBegin = new QDateEdit(QDate::currentDate(), platform);
    dtpQualifyBegin->setObjectName(QStringLiteral("dtpQualifyBegin"));
    dtpQualifyEnd = new QDateEdit(QDate::currentDate(), platform);
    dtpQualifyEnd->setObjectName(QStringLiteral("dtpQualifyEnd"));
    for (QDateEdit* d : {dtpQualifyBegin, dtpQualifyEnd}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    pf->addRow(QStringLiteral("经营许可证效期："), dtpQualifyBegin);
    pf->addRow(QStringLiteral("有效期止："), dtpQualifyEnd);
    line(edtPostalCode, "edtPostalCode", "邮编");
    line(edtDivisionCode, "edtDivisionCode", "企业区域编码");
    cbxCompanyCity = new QComboBox(platform);
    cbxCompanyCity->setObjectName(QStringLiteral("cbxCompanyCity"));
    for (int i = 0; i < ycb::carrecord::kRegionCount; ++i)
        cbxCompanyCity->addItem(ycb::carrecord::RegionName(i));
    pf->addRow(QStringLiteral("所在地区"), cbxCompanyCity);
    line(edtCompanyPassword, "edtCompanyPassword", "维修企业密码");
    line(edtCompanyUniqueCode, "edtCompanyUniqueCode", "维修企业编码");
    // Shown, not held: the hint must never reach the platform as the workshop's code.
    edtCompanyUniqueCode->setPlaceholderText(QStringLiteral("不可修改，由电子档案系统返回填写"));
    edtCompanyUniqueCode->setToolTip(QStringLiteral("不可修改，由电子档案系统返回填写"));
    edtCompanyUniqueCode->setReadOnly(true);
    line(edtApplicationID, "edtApplicationID", "公路院企业编号");
    rgpAutoUpRepairBill = new QButtonGroup(platform);
    {
        auto* row = new QHBoxLayout;
        int id = 0;
        for (const char* t : {"不上传健康系统", "维修单出厂上传", "维修单保存上传"}) {
            auto* b = new QRadioButton(QString::fromUtf8(t), platform);
            rgpAutoUpRepairBill->addButton(b, id++);
            row->addWidget(b);
        }
        rgpAutoUpRepairBill->button(0)->setChecked(true);
        pf->addRow(QStringLiteral("维修单出厂自动上传到电子健康档案系统"), row);
    }
    {
        auto* row = new QHBoxLayout;
        bbLoginTest = new QPushButton(QStringLiteral("登陆测试"), platform);
        bbLoginTest->setObjectName(QStringLiteral("bbLoginTest"));
        bbCarRepairReg = new QPushButton(QStringLiteral("汽车电子健康档案系统 维修企业注册"), platform);
        bbCarRepairReg->setObjectName(QStringLiteral("bbCarRepairReg"));
        sbUploadPic = new QPushButton(QStringLiteral("上传营业执照照片"), platform);
        sbUploadPic->setObjectName(QStringLiteral("sbUploadPic"));
        for (QPushButton* b : {bbLoginTest, bbCarRepairReg, sbUploadPic}) {
            b->setAutoDefault(false);
            row->addWidget(b);
        }
        pf->addRow(row);
    }
    memJson = new QPlainTextEdit(platform);
    memJson->setObjectName(QStringLiteral("memJson"));
    memJson->setReadOnly(true);
    memJson->setFixedHeight(60);
    pf->addRow(memJson);
    // Beside the company's own fields, so that the page keeps its height.
    {
        const int at = ConBook->indexOf(tsCompany);
        const QString caption = ConBook->tabText(at);
        ConBook->removeTab(at);
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tsCompanyVS"));
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(tsCompany, 1);
        tsCompany->show(); // the tab stack had hidden it
        row->addWidget(platform, 1, Qt::AlignTop);
        ConBook->insertTab(at, page, caption);
        ConBook->setCurrentIndex(at);
        // Taller than the room a 768-pixel screen leaves the dialog: it scrolls as the system page.
        ScrollPageContents(page);
    }

    connect(cbxCompanyCity, &QComboBox::currentIndexChanged, this, &TfrmSystemConfig_VS::PosMode_BoxChange);
    connect(dtpQualifyBegin, &QDateEdit::dateChanged, this, &TfrmSystemConfig_VS::dtpQualifyBeginChange);
    connect(dtpQualifyEnd, &QDateEdit::dateChanged, this, &TfrmSystemConfig_VS::dtpQualifyEndChange);
    connect(bbLoginTest, &QPushButton::clicked, this, &TfrmSystemConfig_VS::bbLoginTestClick);
    connect(bbCarRepairReg, &QPushButton::clicked, this, &TfrmSystemConfig_VS::bbCarRepairRegClick);
    connect(sbUploadPic, &QPushButton::clicked, this, &TfrmSystemConfig_VS::sbUploadPicClick);
    // The licence dates start at today.
    dtpQualifyBeginChange();
    dtpQualifyEndChange();
}

QLineEdit* TfrmSystemConfig_VS::companyEdit(const char* key) const
{
    for (QLineEdit* e : CompanyEdits)
        if (e->objectName() == QLatin1String(key))
            return e;
    return nullptr;
}

void TfrmSystemConfig_VS::say(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示"), text, QStringLiteral("myok"), answer);
}

void TfrmSystemConfig_VS::SetupGrids() { TfrmSystemConfig::SetupGrids(); }

bool TfrmSystemConfig_VS::LoadSettings()
{
    AttachToServer(BasicDataSet);
    BasicDataSet.Close();
    if (!ShowResultCodeMessage(SrvQueryBasicTable(GetUserID(), GetCompanyID(), QStringLiteral("AAAAAFH"), BasicDataSet)))
        return false;
    // The platform's password, codes and texts keep their letter case.
    for (BasicDataSet.First(); !BasicDataSet.Eof(); BasicDataSet.Next()) {
        const TField* n = BasicDataSet.FindField(QStringLiteral("SUBNAME"));
        const TField* v = BasicDataSet.FindField(QStringLiteral("SUBVALUE"));
        if (!n || !v)
            break;
        const QString name = n->AsString().trimmed();
        const QString value = v->AsString();
        const QString number = QString::number(ParseInt(value));
        if (name == QLatin1String("REPAIR_DEFAULT_ID"))
            RepairDefaultID = value.trimmed();
        else if (name == QLatin1String("REPAIR_WASH_ID"))
            RepairWashID = value.trimmed();
        else if (name == QLatin1String("PlanYear_Maintain_ID"))
            PlanYearMaintainID = value.trimmed();
        else if (name == QLatin1String("QX_Default_CarMaster_ID"))
            DefaultCarMasterID = value.trimmed();
        else if (name == QLatin1String("BasicRowCount"))
            edtBasicRowCount->setText(number);
        else if (name == QLatin1String("Repair_Sum_Allot_Mode"))
            cbxAllotMode->setCurrentIndex(qBound(0, ParseInt(value), 1));
        else if (name == QLatin1String("QX_AutoUpRepairBill")) {
            if (QAbstractButton* b = rgpAutoUpRepairBill->button(ParseInt(value)))
                b->setChecked(true);
        } else if (name == QLatin1String("QX_Default_Register_ID"))
            cbxDefaultRegister->setEditText(value);
        else if (name == QLatin1String("QX_AutoUp_QX_WWW_Time"))
            cbxAutoUpTime->setCurrentText(value.trimmed());
        else if (name == QLatin1String("QX_PostalCode"))
            edtPostalCode->setText(value);
        else if (name == QLatin1String("QX_DivisionCode"))
            edtDivisionCode->setText(value);
        else if (name == QLatin1String("QX_CompanyCity")) {
            const int region = ParseInt(value);
            const QSignalBlocker block(cbxCompanyCity);
            cbxCompanyCity->setCurrentIndex(region >= 0 && region < cbxCompanyCity->count() ? region : 0);
        } else if (name == QLatin1String("QX_CompanyPassword"))
            edtCompanyPassword->setText(value);
        else if (name == QLatin1String("QX_CompanyUniqueCode"))
            edtCompanyUniqueCode->setText(value);
        else if (name == QLatin1String("QX_ApplicationID"))
            edtApplicationID->setText(value);
        else
            for (size_t i = 0; i < RemindDayEdits.size(); ++i)
                if (name == QLatin1String(systemconfigvs::kRemindKeys[i][0]))
                    RemindDayEdits[i]->setText(number);
    }
    if (ParseInt(GetSysParam(QStringLiteral("INIOVER"), QString())) == 1)
        cbxAllotMode->setEnabled(false);
    // The names of the chosen items and owner.
    const auto name = [this](const QString& sql) {
        SQLDataSet.Close();
        if (PrepareSQLInto(SQLDataSet, sql) == 0 && SQLDataSet.Active() && SQLDataSet.RecordCount() > 0) {
            SQLDataSet.First();
            return SQLDataSet.FieldByName(QStringLiteral("LongName")).AsString();
        }
        return QString();
    };
    for (const auto& [id, edit] : {std::pair{&RepairDefaultID, edtRepairDefault}, {&RepairWashID, edtRepairWash},
                                   {&PlanYearMaintainID, edtPlanYearMaintain}})
        if (!id->isEmpty())
            edit->setText(name(QStringLiteral("Select LongName from AAAACAI where IndexID =") + QString::number(ParseInt(*id))));
    if (!DefaultCarMasterID.isEmpty()) {
        QString quoted = DefaultCarMasterID;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        edtDefaultCarMaster->setText(name(QStringLiteral("Select LongName from AAAAABY where SelfID ='") + quoted + QLatin1Char('\'')));
    }
    AllBeforLoadData();
    PosMode_BoxChange();
    return TfrmSystemConfig::LoadSettings();
}

bool TfrmSystemConfig_VS::SaveSettings()
{
    if (!TfrmSystemConfig::SaveSettings())
        return false;
    const auto integer = [](QLineEdit* e) { return QString::number(ParseInt(e->text())); };
    SrvSetSysParam(QStringLiteral("REPAIR_DEFAULT_ID"), RepairDefaultID, QStringLiteral("默认维修项目"));
    SrvSetSysParam(QStringLiteral("REPAIR_WASH_ID"), RepairWashID, QStringLiteral("洗车服务"));
    SrvSetSysParam(QStringLiteral("PlanYear_Maintain_ID"), PlanYearMaintainID, QStringLiteral("年审保养"));
    for (size_t i = 0; i < RemindDayEdits.size(); ++i)
        SrvSetSysParam(QLatin1String(systemconfigvs::kRemindKeys[i][0]), integer(RemindDayEdits[i]),
                       QString::fromUtf8(systemconfigvs::kRemindKeys[i][2]));
    SrvSetSysParam(QStringLiteral("BasicRowCount"), integer(edtBasicRowCount), QStringLiteral("汽修基本信息每页行数"));
    SrvSetSysParam(QStringLiteral("Repair_Sum_Allot_Mode"), QString::number(cbxAllotMode->currentIndex()), QStringLiteral("汽修提成模式"));
    SrvSetSysParam(QStringLiteral("QX_Default_CarMaster_ID"), DefaultCarMasterID, QStringLiteral("默认车主"));
    SrvSetSysParam(QStringLiteral("QX_Default_Register_ID"), cbxDefaultRegister->currentText(), QStringLiteral("默认车牌前缀"));
    SrvSetSysParam(QStringLiteral("QX_AutoUp_QX_WWW_Time"), cbxAutoUpTime->currentText(), QStringLiteral("微信小程序上传汽修电子档案间隔时间"));
    SrvSetSysParam(QStringLiteral("QX_PostalCode"), edtPostalCode->text(), QStringLiteral("企业邮编"));
    SrvSetSysParam(QStringLiteral("QX_DivisionCode"), edtDivisionCode->text(), QStringLiteral("企业区域编码"));
    SrvSetSysParam(QStringLiteral("QX_CompanyCity"), QString::number(cbxCompanyCity->currentIndex()), QStringLiteral("企业所在地区"));
    SrvSetSysParam(QStringLiteral("QX_CompanyPassword"), edtCompanyPassword->text(), QStringLiteral("维修企业密码"));
    SrvSetSysParam(QStringLiteral("QX_CompanyUniqueCode"), edtCompanyUniqueCode->text(), QStringLiteral("维修企业编码"));
    SrvSetSysParam(QStringLiteral("QX_ApplicationID"), edtApplicationID->text(), QStringLiteral("公路院企业编号"));
    SrvSetSysParam(QStringLiteral("QX_AutoUpRepairBill"), QString::number(qMax(0, rgpAutoUpRepairBill->checkedId())),
                   QStringLiteral("维修单出厂自动上传到电子健康档案系统"));
    return true;
}

void TfrmSystemConfig_VS::QX_AllButtonClick(TExEdit* edit)
{
    if (edit == edtDefaultCarMaster) {
        ycb::TBaseArray picks;
        if (!SelectBasic(QLatin1Char('B'), QLatin1Char('0'), QString(), QStringLiteral("00000"), QString(), 0, 0, picks) || picks.empty())
            return;
        DefaultCarMasterID = picks.front().SelfID;
        edit->setText(picks.front().LongName);
    } else {
        TBaseArray_QX picks;
        if (!SelectBasic_QX(QLatin1Char('J'), nullptr, 1, picks) || picks.isEmpty())
            return;
        QString& id = edit == edtRepairDefault ? RepairDefaultID : edit == edtRepairWash ? RepairWashID : PlanYearMaintainID;
        id = QString::number(picks.front().IndexID);
        edit->setText(picks.front().LongName);
    }
    m_entered[edit] = edit->text();
}

bool TfrmSystemConfig_VS::eventFilter(QObject* watched, QEvent* e)
{
    auto* edit = qobject_cast<TExEdit*>(watched);
    if (edit && (edit == edtRepairDefault || edit == edtRepairWash || edit == edtPlanYearMaintain || edit == edtDefaultCarMaster)) {
        if (e->type() == QEvent::FocusIn)
            m_entered[edit] = edit->text();
        else if (e->type() == QEvent::FocusOut) {
            // Typed text is no pick: the name shown before comes back; an emptied edit drops the ID.
            if (edit->text().isEmpty()) {
                (edit == edtDefaultCarMaster ? DefaultCarMasterID
                 : edit == edtRepairDefault  ? RepairDefaultID
                 : edit == edtRepairWash     ? RepairWashID
                                             : PlanYearMaintainID)
                    .clear();
            } else {
                edit->setText(m_entered.value(edit));
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            QX_AllButtonClick(edit);
            return true;
        } else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                QX_AllButtonClick(edit);
                return true;
            }
        }
    }
    return TfrmSystemConfig::eventFilter(watched, e);
}

bool TfrmSystemConfig_VS::SecondDialect() const
{
    const QString name = cbxCompanyCity->currentText();
    return name.startsWith(QStringLiteral("四川")) || name.startsWith(QStringLiteral("成都"));
}

void TfrmSystemConfig_VS::PosMode_BoxChange()
{
    // Each dialect's platform knows the workshops under its own application ID, set per deployment.
    const QString name = cbxCompanyCity->currentText();
    const QString key = name.startsWith(QStringLiteral("四川"))   ? QStringLiteral("AppIDSichuan")
                        : name.startsWith(QStringLiteral("成都")) ? QStringLiteral("AppIDChengdu")
                                                                   : QStringLiteral("AppID");
    // Without a default of the deployment the ID kept so far stays.
    const QString id = ReadClientIni(key, QString(), QStringLiteral("CarRecord")).trimmed();
    if (!id.isEmpty())
        edtApplicationID->setText(id);
}

void TfrmSystemConfig_VS::dtpQualifyBeginChange()
{
    if (QLineEdit* e = companyEdit("CO_QualifyBegin"))
        e->setText(dtpQualifyBegin->date().toString(QStringLiteral("yyyyMMdd")));
}

void TfrmSystemConfig_VS::dtpQualifyEndChange()
{
    if (QLineEdit* e = companyEdit("CO_QualifyEnd"))
        e->setText(dtpQualifyEnd->date().toString(QStringLiteral("yyyyMMdd")));
}

void TfrmSystemConfig_VS::AllBeforLoadData()
{
    const QString kept = cbxDefaultRegister->currentText();
    cbxDefaultRegister->clear();
    if (TClientDataSet* list = LoadBasicInfo_QX(QStringLiteral("RegisterInfo"), QLatin1Char('C')); list && list->Active()) {
        const TField* f = list->FindField(QStringLiteral("车牌前缀名称"));
        if (!f)
            f = list->FindField(QStringLiteral("LongName"));
        for (list->First(); f && !list->Eof(); list->Next())
            cbxDefaultRegister->addItem(f->AsString());
    }
    cbxDefaultRegister->setEditText(kept);
}

void TfrmSystemConfig_VS::bbLoginTestClick()
{
    const QJsonObject login{{QStringLiteral("companycode"), edtCompanyUniqueCode->text()},
                            {SecondDialect() ? QStringLiteral("password") : QStringLiteral("companypassword"), edtCompanyPassword->text()},
                            {QStringLiteral("applicationid"), edtApplicationID->text()}};
    const QByteArray json = QJsonDocument(login).toJson(QJsonDocument::Compact);
    memJson->setPlainText(QString::fromUtf8(json));
    bool ok = false;
    const QJsonObject reply = systemconfigvs::parse(ycb::carrecord::PostCarRecordJson(cbxCompanyCity->currentIndex(), 1, json), &ok);
    if (ok && systemconfigvs::codeIsOne(reply)) {
        ycb::carrecord::SetCarRecordSession(systemconfigvs::valueText(reply, "access_token"), edtApplicationID->text());
        say(QStringLiteral("返回信息: ") + systemconfigvs::valueText(reply, "status"));
    } else if (ok && reply.contains(QLatin1String("status"))) {
        QString text = QStringLiteral("返回信息: ") + systemconfigvs::valueText(reply, "status");
        if (reply.contains(QLatin1String("access_token")))
            text += QLatin1Char(' ') + systemconfigvs::valueText(reply, "access_token");
        say(text);
    } else {
        say(systemconfigvs::kUnreachable);
    }
}

void TfrmSystemConfig_VS::bbCarRepairRegClick()
{
    const auto co = [this](const char* key) {
        QLineEdit* e = companyEdit(key);
        return e ? e->text() : QString();
    };
    QJsonObject reg;
    QStringList order;
    const auto put = [&](const char* key, const QString& value) {
        reg.insert(QLatin1String(key), value);
        order << QLatin1String(key);
    };
    if (!SecondDialect()) {
        put("companyname", co("CO_ShortName"));
        put("companypassword", edtCompanyPassword->text());
        put("companyroadtransportationlicense", co("CO_LicenseNo"));
        put("companyunifiedsocialcreditidentifier", co("CO_QualifyNum"));
        put("companyaddress", co("CO_Address"));
        put("companypostalcode", edtPostalCode->text());
        put("companyeconomiccategory", QStringLiteral("100"));
        put("companycategory", QStringLiteral("01"));
        put("companylinkmanname", co("CO_LegalMan"));
        put("companylinkmantel", co("CO_Telephone"));
        put("companysuperintendentname", co("CO_LegalMan"));
        put("companysuperintendenttel", co("CO_Telephone"));
        put("companybusinessscope", co("CO_SaleScope"));
        put("roadtransportationlicensestartdate", co("CO_QualifyBegin"));
        put("roadtransportationlicenseenddate", co("CO_QualifyEnd"));
        put("companyoperationstate", QStringLiteral("1"));
        put("companyadministrativedivisioncode", edtDivisionCode->text());
        put("companyemail", co("CO_EMail"));
    } else {
        put("applicationid", edtApplicationID->text());
        put("companyname", co("CO_ShortName"));
        put("password", edtCompanyPassword->text());
        put("road_transportation_license", co("CO_LicenseNo"));
        put("licenseno", co("CO_QualifyNum"));
        put("address", co("CO_Address"));
        put("zip_code", edtPostalCode->text());
        put("economic_category", QStringLiteral("100"));
        put("category", QStringLiteral("01"));
        put("link_man", co("CO_LegalMan"));
        put("link_man_tel", co("CO_Telephone"));
        put("super_intendent_name", co("CO_LegalMan"));
        put("super_intendent_tel", co("CO_Telephone"));
        put("business_scope", co("CO_SaleScope"));
        put("road_transportation_license_start", dtpQualifyBegin->date().toString(QStringLiteral("yyyy-MM-dd")));
        put("road_transportation_license_end", dtpQualifyEnd->date().toString(QStringLiteral("yyyy-MM-dd")));
        put("operation_state", QStringLiteral("1"));
        put("areacode", edtDivisionCode->text());
        put("email", co("CO_EMail"));
    }
    // The fields go out in the platform's order, not QJsonObject's sorted one.
    QStringList parts;
    for (const QString& k : order)
        parts << QString::fromUtf8(QJsonDocument(QJsonObject{{k, reg.value(k)}}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    const QByteArray json = (QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
    memJson->setPlainText(QString::fromUtf8(json));
    bool ok = false;
    const QJsonObject reply = systemconfigvs::parse(ycb::carrecord::PostCarRecordJson(cbxCompanyCity->currentIndex(), 2, json), &ok);
    if (ok && systemconfigvs::codeIsOne(reply)) {
        if (reply.contains(QLatin1String("companycode")))
            edtCompanyUniqueCode->setText(systemconfigvs::valueText(reply, "companycode"));
        SrvSetSysParam(QStringLiteral("QX_CompanyUniqueCode"), edtCompanyUniqueCode->text(), QStringLiteral("维修企业编码"));
        say(QStringLiteral("维修企业注册成功，请妥善保管企业编码！"));
    } else if (ok && reply.contains(QLatin1String("status"))) {
        say(QStringLiteral("返回信息: ") + systemconfigvs::valueText(reply, "status"));
    } else {
        say(systemconfigvs::kUnreachable);
    }
}

void TfrmSystemConfig_VS::sbUploadPicClick()
{
    if (!SecondDialect()) {
        say(QStringLiteral("该功能只能四川地区使用！"));
        return;
    }
    const QString file = ChoosePictureFile() ? ChoosePictureFile()()
                                             : QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("所有文件(*.*)"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        say(systemconfigvs::kUnreachable);
        return;
    }
    // A token is taken first when none is held, so the upload does not go out without one.
    if (ycb::carrecord::CarRecordAccessToken().isEmpty())
        ycb::carrecord::LoginCarRecordServer();
    const QByteArray boundary = "----ycb" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray body;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"access_token\"\r\n\r\n"
            + ycb::carrecord::CarRecordAccessToken().toUtf8() + "\r\n";
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file1\"; filename=\""
            + QFileInfo(file).fileName().toUtf8() + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + f.readAll() + "\r\n";
    body += "--" + boundary + "--\r\n";
    const QString raw = ycb::carrecord::UploadCarRecordFile(cbxCompanyCity->currentIndex(),
                                                            "multipart/form-data; boundary=" + boundary, body);
    bool ok = false;
    QJsonObject reply = systemconfigvs::parse(raw, &ok);
    // A reply that is no JSON is shown as the platform's error status.
    if (!ok && !raw.isEmpty()) {
        reply = QJsonObject{{QStringLiteral("status"), QStringLiteral("Error:") + raw + QStringLiteral("！")}, {QStringLiteral("code"), 0}};
        ok = true;
    }
    if (ok && (systemconfigvs::codeIsOne(reply) || reply.contains(QLatin1String("status"))))
        say(QStringLiteral("返回信息: ") + systemconfigvs::valueText(reply, "status"));
    else
        say(systemconfigvs::kUnreachable);
}

void ShowSystemConfig_VS()
{
    auto* w = new TfrmSystemConfig_VS;
    w->ShowForm();
    w->Execute();
}
