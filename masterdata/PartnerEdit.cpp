// The partner dialog "基本信息--往来单位录入框".
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/util/CodeUtils.h"
#include "core/login/Rights.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/PickerField.h"
#include "masterdata/MasterCalls.h"
#include "masterdata/PartnerDocs.h"
#include "masterdata/SaleScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGridLayout>
#include <functional>

namespace {


// The plain text fields in the order of the page.
const TextField kTextFields[] = {
    {"CodeNameEdit", "单位编号", "CodeName", 50},        {"LongNameEdit", "单位全名", "LongName", 100},
    {"NameEdit", "单位简名", "ShortName", 38},            {"EditBopomofo", "拼音编码", "Bopomofo", 30},
    {"AddressEdit", "单位地址", "Address", 200},          {"TelEdit", "单位电话", "Telephone", 50},
    {"MovePhoneEdit", "移动电话", "MovePhone", 50},       {"FaxEdit", "传 真 号", "Faxes", 50},
    {"PostCodeEdit", "单位邮编", "PostalCode", 50},       {"PersonEdit", "联 系 人", "Linkman", 50},
    {"edtQQNumber", "联系人QQ", "QQNumber", 50},          {"TaxEdit", "税　　号", "TAXNUMBER", 50},
    {"BankEdit", "开户行及账号", "BankAcount", 100},      {"edtEMail", "电子邮件", "EMail", 50},
    {"edtHttp", "主　　页", "HTTP", 50},                  {"edtIdentityNumber", "身份证号", "IdentityNumber", 50},
    {"edtFromCorpID", "电子监管ID", "FromCorpID", 50},
};

// One box that holds a picked record. The control name becomes the objectName that picker()
// searches for. An empty caption is filled in by the constructor from the PosName parameter. An
// empty nameColumn makes LoadRecord take the id alone and leave the box's text as it is. The kind
// letter goes to SelectBasicRecord and also decides in pickInto which filter and search text are
// used.
struct PickerField {
    const char* control;
    const char* caption;
    const char* nameColumn;
    const char* idColumn;
    char kind;
};

// The id columns are read by LoadRecord; SaveRecord finds the boxes again by control name. A
// renamed control must therefore be changed in SaveRecord, GetRowValue and the constructor's
// hideField calls too.
const PickerField kPickers[] = {
    {"AreaEdit", "地　　区", "AreaName", "AreaID", 'Z'},
    {"edtServerArea", "服务区域", "", "ServiceID", 'R'},
    {"StockEdit", "对应仓库", "StockName", "StockID", 'K'},
    {"PositionEdit", "", "PositionName", "PositionID", 'O'},
    {"EmployeeEdit", "业 务 员", "EmployeeName", "EmployeeID", 'E'},
    {"edtFreightName", "运输单位", "FreightName", "FreightID", 'F'},
    {"edtPayeeSetName", "结算单位", "PayeeSetName", "PayeeSetID", 'B'},
};

// A number box, which may be a sum, a day count or a rate. The column is both the key in m_money
// and the dataset column LoadRecord reads.
struct MoneyField {
    const char* control;
    const char* caption;
    const char* column;
    bool readOnly;
};

// The four read-only rows are current balances: they are loaded and shown, but SaveRecord does not
// send them. The four Init rows are the opening figures that setOpeningEditable locks.
const MoneyField kMoney[] = {
    {"ArSumToEdit", "期初应收账款", "InitReceiveSumTo", false},   {"ApSumToEdit", "期初应付账款", "InitPayableSumTo", false},
    {"PreArSumToEdit", "期初预收账款", "InitPreReceiveSumTo", false}, {"PreApSumToEdit", "期初预付账款", "InitPrePayableSumTo", false},
    {"edtReceive", "应收账款", "ReceiveSumTo", true},               {"edtPayable", "应付账款", "PayableSumTo", true},
    {"edtPreReceive", "预收账款", "PreReceiveSumTo", true},         {"edtPrePayable", "预付账款", "PrePayableSumTo", true},
    {"edt_skqx", "收款期限(天)", "ReceiveTimeLimit", false},        {"Editcredit", "应收款上限(元)", "ReceiveLimit", false},
    {"edtChangeDay", "换货期限(天)", "ChangeDay", false},           {"edtChangeRate", "换货比率(％)", "ChangeRate", false},
    {"edtBillTaxRate", "进销税率(％)", "BillTaxRate", false},
};

// List item i is stored as i below 3 and as i + 1 from 3 on.
int typeToStored(int item) { return item < 3 ? item : item + 1; }
// Turns the stored number into a list item: 0, 1 and 2 stay, 4 gives 3 and 5 gives 4. Since 3
// shares item 2 with the stored 2, a record opened with 3 is written back as 2. Numbers outside 0
// to 5 are not caught here; Open clamps the result for its preset.
int storedToType(int v)
{
    // Has to come before the general rule, which would also give 2 for 3 but only by chance of the
    // subtraction; the line marks the case as intended.
    if (v == 3)
        return 2; // no item of its own: shown as supplier
    return v < 3 ? v : v - 1;
}

// The constructor builds the boxes from the tables above and files them by column name, so
// loading, saving and the list row can all look them up by that name. EditClientInfo drives it:
// SetOpening, then Open, which presets and loads, then Run. SaveRecord checks the sums, sends the
// values in one positional list and then stores the sale scope. For picked records the text in the
// box is display only; the id that is saved lives in m_ids.
class TfrmBasicInfoClient : public TfrmMasterEditDialog {
public:
    // Creates the whole page first and only then hides or disables parts by edition, rights and
    // options. Hidden boxes still exist and keep their values, so LoadRecord and SaveRecord need
    // no special cases for them.
    TfrmBasicInfoClient() : TfrmMasterEditDialog('B', QStringLiteral("基本信息--往来单位录入框"))
    {
        // The map key is the dataset column. Later code dereferences m_text.value(...) without a
        // check, so a column dropped from the table must also go from the places that name it.
        for (const TextField& f : kTextFields) {
            QLineEdit* e = AddEdit(QLatin1String(f.control), QString::fromUtf8(f.caption), f.maxLength);
            m_text.insert(QLatin1String(f.column), e);
        }
        cbxUnitType = new QComboBox(this);
        cbxUnitType->setObjectName(QStringLiteral("cbxUnitType"));
        // The position of an item is its meaning: typeToStored converts it for saving, and
        // pickInto treats items 3 and 4, the two shop types, differently. New items cannot be
        // slipped in between without changing both.
        cbxUnitType->addItems({QStringLiteral("一般单位"), QStringLiteral("客　户"), QStringLiteral("供应商"),
                               QStringLiteral("自营店"), QStringLiteral("加盟店")});
        AddField(QStringLiteral("单位类型"), cbxUnitType);
        // The system parameter PosName can rename the storage position; when it is empty the
        // standard word is used.
        const QString posName = GetSysParam(QStringLiteral("PosName"), QString()).isEmpty()
            ? QStringLiteral("货位")
            : GetSysParam(QStringLiteral("PosName"), QString());
        for (const PickerField& p : kPickers) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(p.control));
            QString caption = QString::fromUtf8(p.caption);
            // A two-character name gets a suffix, so 货位 becomes 货位名称; a longer or shorter one is
            // used unchanged.
            if (caption.isEmpty())
                caption = posName.size() == 2 ? posName + QStringLiteral("名称") : posName;
            QLabel* label = AddField(caption, e);
            m_pickers.append({e, label, p});
            // Emptying the box must drop the id as well, because SaveRecord sends the id and not
            // the text; otherwise the former record would stay assigned.
            connect(e, &QLineEdit::editingFinished, this, [this, e] {
                if (e->text().isEmpty())
                    m_ids[e].clear();
            });
            QAction* pick = e->addAction(QIcon(), QLineEdit::TrailingPosition);
            // The kind is copied out here because the lambdas outlive the loop; they capture it
            // and the box by value.
            const QChar kind = QLatin1Char(p.kind);
            // A click picks with mode '0', Enter with kNameTyped and the typed flag set, so that
            // the typed text is searched for in each kind.
            connect(pick, &QAction::triggered, this, [this, e, kind] { pickInto(e, kind, QLatin1Char('0')); });
            PickTypedOnEnter(e, [this, e, kind](const QString&) { pickInto(e, kind, kNameTyped, true); });
        }
        for (const MoneyField& m : kMoney) {
            // True for ReceiveTimeLimit and ChangeDay, the two day counts. SaveRecord reads these
            // with ParseInt and the other figures it sends with ParseFloat.
            const bool days = QByteArray(m.column).endsWith("TimeLimit") || QByteArray(m.column) == "ChangeDay";
            QLineEdit* e = AddNumberEdit(QLatin1String(m.control), QString::fromUtf8(m.caption), 14, !days);
            e->setText(QStringLiteral("0"));
            e->setReadOnly(m.readOnly);
            m_money.insert(QLatin1String(m.column), e);
        }
        // The default credit limit for a new partner. It survives only where LoadRecord is skipped
        // or returns early for a blank new record; otherwise the loaded limit replaces it.
        m_money.value(QStringLiteral("ReceiveLimit"))->setText(GetSysParam(QStringLiteral("ClientReceivableUp"), QStringLiteral("0")));
        // In this list and the next three the item index itself is saved, without conversion.
        // Reordering items would change the meaning of stored records.
        cbxUsePrice = addList(QStringLiteral("cbxUsePrice"), QStringLiteral("适用价格"),
                              {QString(), QStringLiteral("零 售 价"), QStringLiteral("批 发 价"), QStringLiteral("预设售价2"),
                               QStringLiteral("预设售价3"), QStringLiteral("预设售价4"), QStringLiteral("预设售价5"),
                               QStringLiteral("含税售价"), QStringLiteral("含税进价")});
        cbxLevyDeduct = addList(QStringLiteral("cbxLevyDeduct"), QStringLiteral("商场抽成率"),
                                {QString(), QStringLiteral("预设抽成率1"), QStringLiteral("预设抽成率2"),
                                 QStringLiteral("预设抽成率3"), QStringLiteral("预设抽成率4")});
        cbxBalanceMode = addList(QStringLiteral("cbxBalanceMode"), QStringLiteral("结算方式"),
                                 {QStringLiteral("单据上选择"), QStringLiteral("按单据结算"), QStringLiteral("按商品结算")});
        cbxManageTypes = addList(QStringLiteral("cbxManageTypes"), QStringLiteral("经营类型"),
                                 {QStringLiteral("批发"), QStringLiteral("零售"), QStringLiteral("批发和零售")});
        cbxFirstCheck = new QCheckBox(QStringLiteral("首营企业"), this);
        cbxFirstCheck->setObjectName(QStringLiteral("cbxFirstCheck"));
        // Outside the YY and YX editions LoadRecord leaves this box alone, so it stays checked
        // there and SaveRecord sends 1.
        cbxFirstCheck->setChecked(true);
        AddField(QString(), cbxFirstCheck);
        // Shown only: LoadRecord fills it without its braces and SaveRecord does not send it.
        edtAppUUID = AddEdit(QStringLiteral("edtAppUUID"), QStringLiteral("UUID(配送)"), 200);
        edtAppUUID->setReadOnly(true);
        edtSaleScope = addMemo(QStringLiteral("edtSaleScope"), QStringLiteral("超长备注"));
        CommentMemo = addMemo(QStringLiteral("CommentMemo"), QStringLiteral("备　　注"));

        const QString edition = AppInfo().IndustryCode;
        const bool pharmacy = edition == QLatin1String("YY") || edition == QLatin1String("YX");
        addDocumentButtons(edition, pharmacy);
        // 经营范围 of the pharmacy editions, below the partner's data; neither loaded nor saved elsewhere.
        tsSaleScope = new TSaleScopePage(this);
        AddField(QStringLiteral("经营范围"), tsSaleScope, 2);
        if (!pharmacy)
            hideField(tsSaleScope);
        cbxManageTypes->setVisible(pharmacy);
        cbxFirstCheck->setVisible(pharmacy);
        // Without the receivable or payable rights those figures stay out of sight.
        static const char* const receivable[] = {"ReceiveSumTo", "PreReceiveSumTo", "InitReceiveSumTo", "InitPreReceiveSumTo"};
        static const char* const payable[] = {"PayableSumTo", "PrePayableSumTo", "InitPayableSumTo", "InitPrePayableSumTo"};
        // Hiding changes the display and nothing else. The opening figures keep their loaded
        // values, and SaveRecord still checks and sends them, so a user without the right does not
        // reset them to 0.
        if (!CheckRight(470, 1, false))
            for (const char* c : receivable)
                hideField(m_money.value(QLatin1String(c)));
        if (!CheckRight(471, 1, false))
            for (const char* c : payable)
                hideField(m_money.value(QLatin1String(c)));
        // Without this right the credit terms remain visible but cannot be changed.
        if (!CheckRight(595, 1, false)) {
            m_money.value(QStringLiteral("ReceiveTimeLimit"))->setEnabled(false);
            m_money.value(QStringLiteral("ReceiveLimit"))->setEnabled(false);
        }
        // Hidden in each edition, yet the box is kept: it carries the loaded value through to
        // SaveRecord, which sends it back.
        hideField(m_text.value(QStringLiteral("FromCorpID")));
        if (!SysOption(187))
            hideField(picker(QStringLiteral("edtPayeeSetName")));
        if (!(SessionSettings().PosMode == 0))
            hideField(picker(QStringLiteral("PositionEdit")));
        const QChar mode = AppInfo().DeployMode;
        // The UUID is shown for deploy modes e, o and w only.
        if (mode != 'e' && mode != 'o' && mode != 'w')
            hideField(edtAppUUID);

        QLineEdit* longName = m_text.value(QStringLiteral("LongName"));
        // textEdited fires for the user's typing but not for setText, so filling the box in Open
        // or LoadRecord does not set the flag.
        connect(longName, &QLineEdit::textEdited, this, [this] { m_typedName = true; });
        connect(longName, &QLineEdit::editingFinished, this, [this, longName] {
            // editingFinished also comes when the focus merely leaves the box. Without this test,
            // passing through the full name would overwrite a pinyin code or short name that was
            // corrected by hand.
            if (!m_typedName)
                return;
            m_typedName = false;
            m_text.value(QStringLiteral("Bopomofo"))->setText(ycb::GetPinYinCode(longName->text()));
            m_text.value(QStringLiteral("ShortName"))->setText(ShortNameOf(longName->text()));
        });
    }

    // Needs SetOpening first, since it works from Operation and SelfID. The presets go in before
    // loading: they stay for a blank new record, while a copied or existing record overwrites
    // them. Returns false if the record cannot be loaded, and the dialog must then not be run.
    bool Open(int typePreset, const QString& presetText)
    {
        // typePreset is in the stored numbering. A preset of 4 selects item 3; 9 becomes 8 and is
        // clamped to 4; -1 is clamped to 0.
        if (Operation == 'A' || Operation == 'F')
            cbxUnitType->setCurrentIndex(std::clamp(storedToType(typePreset), 0, 4));
        // A text that looks like a mobile number serves as both full name and mobile phone. Other
        // texts are ignored.
        if (IsMobileNumber(presetText)) {
            m_text.value(QStringLiteral("LongName"))->setText(presetText.trimmed());
            m_text.value(QStringLiteral("MovePhone"))->setText(presetText.trimmed());
        }
        // Operation F loads nothing and keeps the constructor's defaults and the presets.
        if (Operation != 'F') {
            if (!IsOpeningPending())
                setOpeningEditable(false);
            if (!LoadRecord())
                return false;
            // Has to follow LoadRecord only in the sense that the page is complete then; setText
            // works on read-only boxes as well.
            if (Operation == 'R')
                SetViewOnly();
            // SaveRecord passes this flag to the server along with the record.
            if (Operation == 'M')
                ModifyFlag = 1;
        }
        m_text.value(QStringLiteral("LongName"))->setFocus();
        return true;
    }

    // Supplies the text of one list column after saving. Visible columns come from the boxes as
    // shown, so column 5 is the caption of the type and not its stored number; hidden ones are
    // left to LinkValue. An unlisted number, such as 3, returns false and leaves text untouched.
    bool GetRowValue(bool hidden, int column, QString& text) const
    {
        if (hidden)
            return LinkValue(column, text);
        auto t = [this](const char* col) { return m_text.value(QLatin1String(col))->text(); };
        auto m = [this](const char* col) { return m_money.value(QLatin1String(col))->text(); };
        auto p = [this](const char* name) { return picker(QLatin1String(name))->text(); };
        switch (column) {
        case 1: text = t("CodeName"); break;
        case 2: text = t("LongName"); break;
        case 4: text = t("ShortName"); break;
        case 5: text = cbxUnitType->currentText(); break;
        case 6: text = p("StockEdit"); break;
        case 7: text = t("Address"); break;
        case 8: text = t("Telephone"); break;
        case 9: text = t("MovePhone"); break;
        case 10: text = t("Faxes"); break;
        case 11: text = t("Linkman"); break;
        case 12: text = t("PostalCode"); break;
        case 13: text = t("TAXNUMBER"); break;
        case 14: text = t("BankAcount"); break;
        case 15: text = CommentMemo->toPlainText(); break;
        case 16: text = m("InitReceiveSumTo"); break;
        case 17: text = m("InitPayableSumTo"); break;
        case 18: text = m("InitPreReceiveSumTo"); break;
        case 19: text = m("InitPrePayableSumTo"); break;
        case 20: text = p("AreaEdit"); break;
        case 21: text = t("EMail"); break;
        case 22: text = t("QQNumber"); break;
        case 23: text = t("HTTP"); break;
        case 24: text = m("ReceiveLimit"); break;
        case 25: text = p("EmployeeEdit"); break;
        case 26: text = p("edtPayeeSetName"); break;
        default: return false;
        }
        return true;
    }

protected:
    // Runs the checks from cheap to costly: names, then the opening sums, then the server call. A
    // failed check returns false before anything is sent.
    bool SaveRecord() override
    {
        QLineEdit* longName = m_text.value(QStringLiteral("LongName"));
        QLineEdit* shortName = m_text.value(QStringLiteral("ShortName"));
        if (!CheckNames(longName, shortName, QStringLiteral("往来单位"), QStringLiteral("全名不能为空！")))
            return false;
        auto amount = [this](const char* col) { return ParseFloat(m_money.value(QLatin1String(col))->text()); };
        // Amounts up to the tolerance count as zero when two sums exclude each other. With a
        // tolerance of 0.01, 100 against 0.005 passes and 100 against 5 is refused. The tests for
        // negative sums compare with 0 exactly.
        const double tol = SessionSettings().ZeroTolerance;
        const double ar = amount("InitReceiveSumTo"), ap = amount("InitPayableSumTo");
        const double par = amount("InitPreReceiveSumTo"), pap = amount("InitPrePayableSumTo");
        // Returns false after the message so that each check can end the save in a single
        // statement.
        auto stop = [this](const QString& text) {
            Warn(QStringLiteral("错误"), text, QStringLiteral("stop"));
            return false;
        };
        if (ar < 0 || ap < 0)
            return stop(QStringLiteral("[应收款]和[应付款]不能为负数！"));
        if (ar > tol && ap > tol)
            return stop(QStringLiteral("[应收款]和[应付款]不能同时为非零值！"));
        if (par < 0 || pap < 0)
            return stop(QStringLiteral("[预收款]和[预付款]不能为负数！"));
        if (par > tol && pap > tol)
            return stop(QStringLiteral("[预收款]和[预付款]不能同时为非零值！"));

        auto t = [this](const char* col) { return m_text.value(QLatin1String(col))->text(); };
        // An empty box gives an empty id. So does a control name that picker() does not find,
        // because looking up a null key just yields the default; a misspelt name would go
        // unnoticed.
        auto id = [this](const char* name) { return m_ids.value(picker(QLatin1String(name))); };
        // The server call takes these by position, so order and count must not change on this side
        // alone. The fifth value is the parent's id for a new record and the record's own id
        // otherwise. Picked records go as ids, the type in its stored numbering.
        const QVariantList args{
            GetUserIDText(), GetCompanyIDText(), AppInfo().IndustryCode, ModifyFlag,
            Operation == 'A' ? ParentID : SelfID, QStringLiteral("AAAAABY"), t("LongName"), t("ShortName"),
            t("CodeName"), t("Telephone"), t("MovePhone"), t("Address"), t("PostalCode"), t("Linkman"), t("TAXNUMBER"),
            t("BankAcount"), t("QQNumber"), t("EMail"), t("HTTP"), ar, ap, par, pap, CommentMemo->toPlainText(),
            t("Bopomofo"), typeToStored(cbxUnitType->currentIndex()), id("StockEdit"), id("AreaEdit"),
            id("edtServerArea"), t("Faxes"), amount("ReceiveLimit"), RowNo,
            ParseInt(m_money.value(QStringLiteral("ReceiveTimeLimit"))->text()),
            ParseInt(m_money.value(QStringLiteral("ChangeDay"))->text()), amount("ChangeRate"),
            cbxUsePrice->currentIndex(), cbxLevyDeduct->currentIndex(), cbxBalanceMode->currentIndex(),
            amount("BillTaxRate"), id("PositionEdit"), id("EmployeeEdit"), cbxFirstCheck->isChecked() ? 1 : 0,
            t("IdentityNumber"), t("FromCorpID"), cbxManageTypes->currentIndex(), edtSaleScope->toPlainText(),
            id("edtFreightName"), id("edtPayeeSetName")};
        const int code = SrvSaveBasicRecord(1001, args, NewID);
        // Negative codes mean failure; these are the texts FinishSave gets for them.
        static const QHash<int, QString> messages{
            {-1, QStringLiteral("数据库操作失败！")},
            {-2, QStringLiteral("此记录还有应付款或草稿中有数据,不能再分类！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-5, QStringLiteral("已经完成开账，不能修改应收应付！")},
            {-8, QStringLiteral("此记录已经过账，不能再分类！")}};
        // The sale scope is stored under NewID, so it can follow only after the partner itself was
        // saved without an error.
        if (code >= 0)
            tsSaleScope->SaveSaleScope(NewID);
        return FinishSave(code, messages, [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    static QString GetUserIDText();
    static QString GetCompanyIDText();

    // Fills the page from the record SelfID. For operation A that record is the one to copy from;
    // with CopyFlag 0 just the suggested code is used and the other boxes keep their defaults.
    bool LoadRecord()
    {
        TClientDataSet& ds = m_data;
        if (!LoadBasicInfoRecord('B', SelfID, ds))
            return false;
        QString code = ds.FieldByName(QStringLiteral("CodeName")).AsString();
        if (Operation == 'A') {
            // A new record does not take over the loaded code but gets the one after the highest
            // code among the children of ParentID.
            code = IncrementCode(GetMaxChildCode(QStringLiteral("AAAAABY"), ParentID));
            if (SysOption(166))
                m_text.value(QStringLiteral("CodeName"))->setText(code);
            // Leaves before the loops below, which would otherwise fill a blank new record with
            // another partner's data.
            if (CopyFlag == 0)
                return true;
        }
        // A column absent from the dataset reads as empty text, and toInt then makes 0 of it.
        auto field = [&ds](const QString& name) {
            TField* f = ds.FindField(name);
            return f ? f->AsString() : QString();
        };
        for (auto it = m_text.begin(); it != m_text.end(); ++it)
            it.value()->setText(field(it.key()));
        // Must stay after the loop, which has just written the loaded code into this box. For a
        // copy this puts the new code in its place, whatever option 166 says.
        m_text.value(QStringLiteral("CodeName"))->setText(code);
        // The copy will get another name; its pinyin code is made anew once the full name is
        // typed.
        if (Operation == 'A')
            m_text.value(QStringLiteral("Bopomofo"))->clear();
        // Empty figures are shown as 0, the same as in a new record.
        for (auto it = m_money.begin(); it != m_money.end(); ++it)
            it.value()->setText(field(it.key()).isEmpty() ? QStringLiteral("0") : field(it.key()));
        cbxUnitType->setCurrentIndex(storedToType(field(QStringLiteral("isClient")).toInt()));
        cbxUsePrice->setCurrentIndex(field(QStringLiteral("ApplyPriceMode")).toInt());
        cbxLevyDeduct->setCurrentIndex(field(QStringLiteral("LevyDeductMode")).toInt());
        cbxBalanceMode->setCurrentIndex(field(QStringLiteral("SelBalanceMode")).toInt());
        // Id and name are loaded side by side so that saving without touching the box keeps the
        // assignment.
        for (const Picker& p : m_pickers) {
            m_ids[p.edit] = field(QLatin1String(p.spec.idColumn));
            if (*p.spec.nameColumn)
                p.edit->setText(field(QLatin1String(p.spec.nameColumn)));
        }
        edtAppUUID->setText(StripEnclosing(field(QStringLiteral("App_UUID")), '{', '}'));
        CommentMemo->setPlainText(field(QStringLiteral("Memo")));
        edtSaleScope->setPlainText(field(QStringLiteral("SaleScope")));
        const QString edition = AppInfo().IndustryCode;
        if (edition == QLatin1String("YY") || edition == QLatin1String("YX")) {
            cbxFirstCheck->setChecked(field(QStringLiteral("FirstCheck")) == QLatin1String("1"));
            // Empty selects no item. Plain toInt would give 0 and show the first item as if it had
            // been chosen.
            cbxManageTypes->setCurrentIndex(field(QStringLiteral("ManageTypes")).isEmpty()
                                                ? -1
                                                : field(QStringLiteral("ManageTypes")).toInt());
        }
        // Only CopyFlag 1 drops the short name and the opening sums; another non-zero flag keeps
        // them as loaded.
        if (Operation == 'A' && CopyFlag == 1) {
            m_text.value(QStringLiteral("ShortName"))->clear();
            for (const char* c : {"InitReceiveSumTo", "InitPayableSumTo", "InitPreReceiveSumTo", "InitPrePayableSumTo"})
                m_money.value(QLatin1String(c))->setText(QStringLiteral("0"));
        }
        // The opening figures are locked here as well as in Open. Neither place unlocks them, so
        // one of the two conditions is enough.
        if (GetSysParam(QStringLiteral("Iniover"), QStringLiteral("0")) == QLatin1String("1"))
            setOpeningEditable(false);
        // For a copy this loads the scope of the source record, which SaveRecord then stores under
        // the new partner's id.
        tsSaleScope->LoadSaleScope(SelfID);
        return true;
    }

    // The text boxes become read-only instead of disabled, so their content can still be selected
    // and copied. Lists have no read-only state and are disabled.
    void SetViewOnly()
    {
        for (QLineEdit* e : m_text)
            e->setReadOnly(true);
        for (QLineEdit* e : m_money)
            e->setReadOnly(true);
        for (const Picker& p : m_pickers)
            p.edit->setReadOnly(true);
        CommentMemo->setReadOnly(true);
        cbxUsePrice->setEnabled(false);
        cbxLevyDeduct->setEnabled(false);
        cbxBalanceMode->setEnabled(false);
        Ok_Button->setEnabled(false);
    }

    // Sets both states of the four opening boxes together, so an unlocked box is really writable
    // and a locked one is greyed out. A box hidden for lack of rights stays hidden.
    void setOpeningEditable(bool on)
    {
        for (const char* c : {"InitReceiveSumTo", "InitPayableSumTo", "InitPreReceiveSumTo", "InitPrePayableSumTo"}) {
            m_money.value(QLatin1String(c))->setEnabled(on);
            m_money.value(QLatin1String(c))->setReadOnly(!on);
        }
    }

    // `typed`: the box's text was typed, and is looked for whatever the kind.
    void pickInto(QLineEdit* edit, QChar kind, QChar mode, bool typed = false)
    {
        QString id, name;
        // For warehouses the filter depends on the partner type: 2 for the two shop types, items 3
        // and 4, and 1 for the rest. Other kinds pass 0.
        const int filter = kind == 'K' && cbxUnitType->currentIndex() >= 3 ? 2 : kind == 'K' ? 1 : 0;
        // On a click the box's text is used as search text for kinds Z, R and K only; the others
        // start with an empty search.
        const bool withText = typed || kind == 'Z' || kind == 'R' || kind == 'K';
        // Id and name change together and only after a successful pick. A cancelled one leaves the
        // former assignment in place.
        if (SelectBasicRecord(kind, mode, withText ? edit->text() : QString(), filter, id, name)) {
            m_ids[edit] = id;
            edit->setText(name);
        }
    }

    // 营业执照, 许可证, 委托书, 合　同: the partner's documents, once it is saved.
    void addDocumentButtons(const QString& edition, bool pharmacy)
    {
        // The function type lets documents with different signatures share one click handler; the
        // permit's extra kind argument is fixed to 0 by a lambda in the table.
        struct Doc {
            const char* name;
            const char* text;
            const char* unsaved;
            bool shown;
            std::function<void(const QString&, QString&, QString&)> open;
        };
        // Permits are also shown for the SP and NZ editions, while the authorisation letter is
        // kept to the pharmacy ones.
        const bool permits = pharmacy || edition == QLatin1String("SP") || edition == QLatin1String("NZ");
        const Doc docs[] = {
            {"bbBusiness", "营业执照", "请先保存往来单位信息再录入营业执照！", true, EditBusinessLicense},
            {"bbApprobate", "许可证", "请先保存往来单位信息再录入单位许可证！", permits,
             [](const QString& id, QString& n, QString& d) { EditApprobateLicense(0, id, n, d); }},
            {"bbAuthorize", "委托书", "请先保存往来单位信息再录入单位委托书！", pharmacy, EditAuthorizeLicense},
            {"bbContract", "合　同", "请先保存往来单位信息再录入单位合同！", true, EditContractNoteBook},
        };
        for (const Doc& d : docs) {
            QPushButton* b = AddSideButton(QLatin1String(d.name), QString::fromUtf8(d.text));
            b->setVisible(d.shown);
            const QString unsaved = QString::fromUtf8(d.unsaved);
            // The message and the function are copied into the handler, because the docs array is
            // gone by the time a button is clicked.
            connect(b, &QPushButton::clicked, this, [this, unsaved, open = d.open] {
                // A partner being added has no id of its own yet; in a copy SelfID is even the
                // source record, whose documents would be opened instead.
                if (Operation == 'A') {
                    Warn(QStringLiteral("提示信息"), unsaved);
                    return;
                }
                // The document dialogs need somewhere to hand back number and date; this page does
                // not use them.
                QString number, validDate;
                open(SelfID, number, validDate);
            });
        }
    }

    QComboBox* addList(const QString& name, const QString& caption, const QStringList& items)
    {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        c->setCurrentIndex(0);
        AddField(caption, c);
        return c;
    }

    QPlainTextEdit* addMemo(const QString& name, const QString& caption)
    {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(name);
        m->setMaximumHeight(60);
        AddField(caption, m, 2);
        return m;
    }

    // Accepts null, which picker() and the maps return for an unknown name. The caption is found
    // through its buddy link, so a label without one would stay visible.
    void hideField(QWidget* w)
    {
        if (!w)
            return;
        w->hide();
        for (QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == w)
                l->hide();
    }

    // Searches by objectName and returns null if there is no such box. GetRowValue uses the result
    // directly, so its names must match the table.
    QLineEdit* picker(const QString& name) const
    {
        for (const Picker& p : m_pickers)
            if (p.edit->objectName() == name)
                return p.edit;
        return nullptr;
    }

    // Ties a box to its caption and its table row. The widgets are not owned here; the struct can
    // be copied freely.
    struct Picker {
        QLineEdit* edit;
        QLabel* label;
        PickerField spec;
    };
    // Both maps are keyed by dataset column, spelled exactly as in the tables, since the lookup is
    // case-sensitive.
    QHash<QString, QLineEdit*> m_text;
    QHash<QString, QLineEdit*> m_money;
    QList<Picker> m_pickers;
    // The ids to be saved, by box. A box without an entry counts as having no record assigned.
    QHash<QLineEdit*, QString> m_ids;
    QComboBox* cbxUnitType;
    QComboBox* cbxUsePrice;
    QComboBox* cbxLevyDeduct;
    QComboBox* cbxBalanceMode;
    QComboBox* cbxManageTypes;
    QCheckBox* cbxFirstCheck;
    QLineEdit* edtAppUUID;
    QPlainTextEdit* edtSaleScope;
    QPlainTextEdit* CommentMemo;
    TSaleScopePage* tsSaleScope;
    TClientDataSet m_data;
    // Set while the user's changes to the full name have not yet been carried over to the pinyin
    // code and short name.
    bool m_typedName = false;
};

} // namespace

QString TfrmBasicInfoClient::GetUserIDText() { return GetUserID(); }
QString TfrmBasicInfoClient::GetCompanyIDText() { return GetCompanyID(); }

// Returns true only if the dialog ended with a save; newId then holds the saved id. After a
// cancelled dialog newId is empty, but if the record could not be loaded it keeps the caller's
// value.
bool EditClientInfo(const QString& selfId, int copyFlag, QChar op, const TRecordSavedEvent& onSaved, int rowNo,
                    QString& newId, int typePreset, const QString& presetText)
{
    TfrmBasicInfoClient dialog;
    // Must come before Open, which already decides by the operation and loads by the id.
    dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
    if (!dialog.Open(typePreset, presetText))
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}
