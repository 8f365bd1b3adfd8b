// The employee dialog "基本信息--公司职员录入框".
#include "controls/edit/ExEdit.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/Pinyin.h"
#include "core/server/ClientDataSet.h"
#include "core/util/CodeUtils.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"
#include "masterdata/EditDialogBase.h"
#include "masterdata/PickerField.h"
#include "masterdata/MasterCalls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Stands for "no date". It equals the date editors' minimum, so an editor resting on its lowest
// value means nothing was entered, and SaveRecord sends it as an empty string.
const QString kNoDate = QStringLiteral("1900-01-01");


// The column name does double duty: it is the key into m_text and the field name LoadRecord reads
// from the data set. A new row here is therefore created, loaded and made read-only without more
// code, but SaveRecord lists its arguments by hand and needs its own entry. Row order is grid
// order.
const TextField kTexts[] = {
    {"EditFull", "职员全名", "LongName", 100},        {"EditCode", "职员编号", "CodeName", 50},
    {"EditBopomofo", "拼音编码", "Bopomofo", 30},     {"EditTelephone", "联系电话", "Telephone", 20},
    {"editMovePhone", "移动电话", "MovePhone", 50},   {"edtQQNumber", "联系QQ号", "QQNumber", 50},
    {"editEMail", "电子邮件", "EMail", 50},           {"EditAddr", "联系地址", "ADDRESS", 200},
    {"edtBasicWage", "基本工资", "BasicWage", 20},    {"edtWageAccount", "工资账号", "WageAccount", 50},
    {"edtSaleBounty", "提成比率(%)", "SaleBounty", 20}, {"edtIdentityNumber", "身份证号", "IdentityNumber", 50},
    {"edtPQualifyType", "证书类型", "PQualifyType", 50}, {"edtPQualifyNum", "证书编号", "PQualifyNum", 50},
    {"edtPQualifyDate", "证书效期", "PQualifyDate", 50}, {"edtPQualifyIssue", "注册时间", "PQualifyIssue", 50},
    {"edtPQualifyAttach", "证书附件", "PQualifyAttach", 100}, {"edtPAppraisalCorp", "鉴定单位", "PAppraisalCorp", 50},
    {"edtFingerMark", "指纹数据", "FingerMark", 50},
};

// The employee form. A reference to a department, store or company is held as two parts, the name
// in the line edit and the id in m_ids. Dates are also held twice, as the text to be saved and as
// the editor's display, so that a stored value the editor can't show is not lost.
class TfrmBasicInfoPerson : public TfrmMasterEditDialog {
public:
    // The order of creation sets the place in the grid, since AddField fills cells one after
    // another.
    TfrmBasicInfoPerson() : TfrmMasterEditDialog('E', QStringLiteral("基本信息--公司职员录入框"))
    {
        for (const TextField& f : kTexts)
            m_text.insert(QLatin1String(f.column), AddEdit(QLatin1String(f.control), QString::fromUtf8(f.caption), f.maxLength));
        for (const char* number : {"BasicWage", "SaleBounty"})
            SetNumberEntry(text(number), true);
        text("BasicWage")->setText(QStringLiteral("0"));
        text("SaleBounty")->setText(QStringLiteral("0"));
        EditDarp = picker(QStringLiteral("EditDarp"), QStringLiteral("所属部门"), 'D', 0);
        EditClient = picker(QStringLiteral("EditClient"), QStringLiteral("所属门店"), 'B', 3);
        EditCompany = picker(QStringLiteral("EditCompany"), QStringLiteral("所属公司"), 'G', 0);
        EditBDay = date(QStringLiteral("EditBDay"), QStringLiteral("出生日期"), &m_birthday);
        dateWork = date(QStringLiteral("dateWork"), QStringLiteral("入职日期"), &m_workDate);
        cbxSex = list(QStringLiteral("cbxSex"), QStringLiteral("性别"), {QStringLiteral("男"), QStringLiteral("女")}, true);
        cbxLearning = list(QStringLiteral("cbxLearning"), QStringLiteral("学历"),
                           {"博士", "硕士", "研究生", "本科", "专科", "中专", "高中", "中学", "小学", "其它"}, true);
        cbxJobTitle = list(QStringLiteral("cbxJobTitle"), QStringLiteral("公司职位"),
                           {"企业法人", "质量负责人", "销售业务员", "库管", "进货验收人员", "销售出库人员", "售后负责人"}, true);
        // The item's position is what gets saved and loaded in both price lists, so the order is
        // data. The two differ: 零售价 is index 1 in this list but index 7 in the sales list, and
        // index 0 is the blank entry in both. New choices belong at the end.
        cbxRetailPriceMode = list(QStringLiteral("cbxRetailPriceMode"), QStringLiteral("零售价格"),
                                  {"", "零 售 价", "预设售价1", "预设售价2", "预设售价3", "预设售价4", "预设售价5", "预设售价6"}, false);
        cbxSalePriceMode = list(QStringLiteral("cbxSalePriceMode"), QStringLiteral("销售价格"),
                                {"", "预设售价1", "预设售价2", "预设售价3", "预设售价4", "预设售价5", "预设售价6", "零 售 价"}, false);
        cbxAbdicate = check(QStringLiteral("cbxAbdicate"), QStringLiteral("是否离职"));
        cbxIsManagerMan = check(QStringLiteral("cbxIsManagerMan"), QStringLiteral("部门经理"));
        cbxIsJobPermit = check(QStringLiteral("cbxIsJobPermit"), QStringLiteral("就业准入"));
        cbxIsImpleDoctor = check(QStringLiteral("cbxIsImpleDoctor"), QStringLiteral("执业药师"));
        EditMemo = new QPlainTextEdit(this);
        EditMemo->setObjectName(QStringLiteral("EditMemo"));
        AddField(QStringLiteral("备注"), EditMemo, 2);
        AddField(QString(), new QLabel(QStringLiteral("手机版可使用@号来使用多账套"), this), 2);
        const QString edition = AppInfo().IndustryCode;
        const bool pharmacy = edition == QLatin1String("YY") || edition == QLatin1String("YX");
        // Hidden boxes still take part in loading and saving, so their stored values survive an
        // edit in the other editions.
        cbxIsJobPermit->setVisible(pharmacy);
        cbxIsImpleDoctor->setVisible(pharmacy);
        if (!SysOption(23)) {
            EditCompany->hide();
            // picker() does not hand back the caption label, so it is found through the buddy link
            // that AddField set. Without this the caption would stay beside an empty cell.
            for (QLabel* l : findChildren<QLabel*>())
                if (l->buddy() == EditCompany)
                    l->hide();
        }
        // editingFinished comes from the user leaving the field or pressing Enter, not from
        // setText, so loading a record does not recompute the code. A finished edit of the name
        // replaces a code typed earlier by hand.
        connect(text("LongName"), &QLineEdit::editingFinished, this,
                [this] { text("Bopomofo")->setText(ycb::GetPinYinCode(text("LongName")->text())); });
        connect(text("SaleBounty"), &QLineEdit::editingFinished, this, [this] {
            // Exactly 100 passes and 100.5 is warned about. The text is left in place for the user
            // to correct.
            if (ParseFloat(text("SaleBounty")->text()) > 100) {
                Warn(QStringLiteral("提示"), QStringLiteral("销售提成比率不能大于100，请重新录入！"), QStringLiteral("stop"));
                text("SaleBounty")->setFocus();
            }
        });
        connect(text("BasicWage"), &QLineEdit::editingFinished, this, [this] {
            // The limit applies to the size whatever the sign: 99999999.9999 is accepted,
            // 100000000 is warned about and cleared.
            if (std::fabs(ParseFloat(text("BasicWage")->text())) > 99999999.9999) {
                Warn(QStringLiteral("错误"), QStringLiteral("输入的数据太大, 超出系统允许范围!"), QStringLiteral("stop"));
                text("BasicWage")->clear();
                text("BasicWage")->setFocus();
            }
        });
    }

    bool Open(const QString& preset)
    {
        // Filled in before the load on purpose of order: a plain add returns from LoadRecord early
        // and keeps this number, while a copy or an edit overwrites it with the stored MovePhone.
        if (IsMobileNumber(preset))
            text("MovePhone")->setText(preset.trimmed());
        if (Operation != 'F') {
            // Set before the load because a plain add never reaches the part of LoadRecord that
            // reads dates; the marker then goes out as empty.
            m_birthday = kNoDate;
            m_workDate = kNoDate;
            if (!LoadRecord())
                return false;
            if (Operation == 'R')
                SetViewOnly();
            if (Operation == 'M')
                ModifyFlag = 1;
        }
        text("LongName")->setFocus();
        return true;
    }

    // Supplies the caller's list row after a save. The visible numbers follow the columns of kind
    // 'E' in DefineKindColumns counted from 1, for example 4 is 所属公司 and 16 is 离职, so the two must
    // change together. Column 3, the stop state, has no control here and answers false, leaving
    // `out` untouched.
    bool GetRowValue(bool hidden, int column, QString& out) const
    {
        if (hidden)
            return LinkValue(column, out);
        switch (column) {
        case 1: out = text("CodeName")->text(); break;
        case 2: out = text("LongName")->text(); break;
        case 4: out = EditCompany->text(); break;
        case 5: out = EditClient->text(); break;
        case 6: out = EditDarp->text(); break;
        case 7: out = cbxSex->currentText(); break;
        case 8: out = cbxLearning->currentText(); break;
        case 9: out = EditBDay->date().toString(QStringLiteral("yyyy-MM-dd")); break;
        case 10: out = dateWork->date().toString(QStringLiteral("yyyy-MM-dd")); break;
        case 11: out = text("Telephone")->text(); break;
        case 12: out = text("MovePhone")->text(); break;
        case 13: out = text("EMail")->text(); break;
        case 14: out = text("ADDRESS")->text(); break;
        case 15: out = EditMemo->toPlainText(); break;
        case 16: out = cbxAbdicate->isChecked() ? QStringLiteral("离职") : QStringLiteral("在职"); break;
        default: return false;
        }
        return true;
    }

protected:
    // Checks the name, sends the whole record in one call and lets FinishSave judge the code. The
    // name checks are written out because CheckNames also needs a short-name field, which this
    // dialog lacks.
    bool SaveRecord() override
    {
        QLineEdit* full = text("LongName");
        // Compared after trimming, so spaces around the reserved name do not get it through.
        if (full->text().trimmed() == QStringLiteral("管理员")) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为管理员!"));
            full->setFocus();
            return false;
        }
        if (IsBlank(full->text())) {
            Warn(QStringLiteral("警告！"), QStringLiteral("全名不能为空!"));
            full->setFocus();
            return false;
        }
        // Turns the "no date" marker into an empty string; any other text, even one the editor
        // could not show, goes out as stored.
        auto sent = [](const QString& d) { return d == kNoDate ? QString() : d; };
        auto t = [this](const char* c) { return text(c)->text(); };
        // The values are positional, so one inserted in the middle shifts all that follow. An add
        // sends the parent id, other operations the record's own: adding beside "0000100002" sends
        // "00001". Pickers send ids from m_ids, not the names on screen, and an empty picture goes
        // out as an invalid QVariant.
        const QVariantList args{
            GetUserID(), GetCompanyID(), AppInfo().IndustryCode, ModifyFlag, Operation == 'A' ? ParentID : SelfID,
            QStringLiteral("AAAAADG"), t("LongName"), t("CodeName"), cbxSex->currentText(), cbxLearning->currentText(),
            cbxJobTitle->currentText(), m_ids.value(EditCompany), m_ids.value(EditClient), m_ids.value(EditDarp),
            sent(m_birthday), sent(m_workDate), t("Telephone"), t("MovePhone"), t("QQNumber"), t("EMail"), t("ADDRESS"),
            EditMemo->toPlainText(), t("Bopomofo"), m_image.isEmpty() ? QVariant() : QVariant(m_image), t("BasicWage"),
            t("WageAccount"), cbxAbdicate->isChecked(), t("SaleBounty"), cbxRetailPriceMode->currentIndex(),
            cbxSalePriceMode->currentIndex(), t("IdentityNumber"), t("PQualifyType"), t("PQualifyNum"),
            t("PQualifyDate"), t("PQualifyIssue"), t("PQualifyAttach"), t("PAppraisalCorp"), t("FingerMark"),
            cbxIsManagerMan->isChecked(), cbxIsJobPermit->isChecked(), cbxIsImpleDoctor->isChecked(), RowNo};
        // NewID is passed to the call and read afterwards by LinkValue and EditBasicInfoPerson.
        const int code = SrvSaveBasicRecord(1004, args, NewID);
        static const QHash<int, QString> messages{
            {-8, QStringLiteral("此记录已经过账，不能再分类！")},
            {-4, QStringLiteral("编号不能为空或相同或全名不能相同！")},
            {-3, QStringLiteral("父亲ID号不存在！")},
            {-2, QStringLiteral("此记录还有应收应付或草稿中有数据,不能再分类！")},
            {-1, QStringLiteral("数据库操作失败！")}};
        // The lambda reads the controls when it is called, so the row shows what was just saved.
        // It holds `this` and must not be kept beyond the dialog's life.
        return FinishSave(code, messages, [this](bool h, int c, QString& t) { return GetRowValue(h, c, t); });
    }

private:
    // Lookup is exact, including case ("ADDRESS", "EMail"). A name not in kTexts gives a null
    // pointer, which the callers use without a test.
    QLineEdit* text(const char* column) const { return m_text.value(QLatin1String(column)); }

    // Loads the record behind SelfID. An add goes through here too: a plain add takes just a new
    // code, a copy takes the fields as well, and the other operations show the record as stored.
    bool LoadRecord()
    {
        TClientDataSet& ds = m_data;
        if (!LoadBasicInfoRecord('E', SelfID, ds))
            return false;
        // A field the data set does not have reads as empty text instead of a null access.
        auto field = [&ds](const QString& name) {
            TField* f = ds.FindField(name);
            return f ? f->AsString() : QString();
        };
        QString code = field(QStringLiteral("CodeName"));
        // An add proposes the successor of the highest code among the children of ParentID, in
        // place of the code of the loaded record.
        if (Operation == 'A')
            code = IncrementCode(GetMaxChildCode(QStringLiteral("AAAAADG"), ParentID));
        // The option decides the outcome just for a plain add, which returns right below; on the
        // other paths the code is set again after the loop.
        if (SysOption(166))
            text("CodeName")->setText(code);
        if (Operation == 'A' && CopyFlag == 0)
            return true;
        // This also writes the loaded record's own CodeName and replaces the "0" defaults of wage
        // and bounty.
        for (auto it = m_text.begin(); it != m_text.end(); ++it)
            it.value()->setText(field(it.key()));
        // Has to follow the loop, or a copy would show its source's code, and equal codes are
        // among the causes named for result -4.
        text("CodeName")->setText(code);
        if (Operation == 'A')
            text("Bopomofo")->clear();
        EditMemo->setPlainText(field(QStringLiteral("Memo")));
        // These three lists are editable, so a stored value that is not among the items is still
        // shown as text.
        cbxSex->setCurrentText(field(QStringLiteral("Sex")));
        cbxLearning->setCurrentText(field(QStringLiteral("Learning")));
        cbxJobTitle->setCurrentText(field(QStringLiteral("JobTitle")));
        // A missing or empty value converts to 0, the blank entry.
        cbxRetailPriceMode->setCurrentIndex(field(QStringLiteral("RetailPriceMode")).toInt());
        cbxSalePriceMode->setCurrentIndex(field(QStringLiteral("SalePriceMode")).toInt());
        cbxAbdicate->setChecked(field(QStringLiteral("Abdicate")) == QLatin1String("1"));
        cbxIsManagerMan->setChecked(field(QStringLiteral("IsManagerMan")) == QLatin1String("1"));
        cbxIsJobPermit->setChecked(field(QStringLiteral("IsJobPermit")) == QLatin1String("1"));
        cbxIsImpleDoctor->setChecked(field(QStringLiteral("IsImpleDoctor")) == QLatin1String("1"));
        // Id and name are set as a pair; setting the name alone would make the next save send an
        // empty id.
        m_ids[EditDarp] = field(QStringLiteral("BranchID"));
        EditDarp->setText(field(QStringLiteral("BranchName")));
        m_ids[EditClient] = field(QStringLiteral("ClientID"));
        EditClient->setText(field(QStringLiteral("ClientNAME")));
        m_ids[EditCompany] = field(QStringLiteral("CompanyID"));
        EditCompany->setText(field(QStringLiteral("CompanyNAME")));
        // Dates: the stored text goes back unchanged unless the user picks another date.
        m_birthday = field(QStringLiteral("Birthday")).left(10);
        // Ten characters keep the date and drop a time part: "2015-03-07 00:00:00" becomes
        // "2015-03-07".
        m_workDate = field(QStringLiteral("WorkDate")).left(10);
        showDate(EditBDay, m_birthday);
        showDate(dateWork, m_workDate);
        // No control shows the picture; it is kept so that SaveRecord can send it back with the
        // record.
        if (TField* img = ds.FindField(QStringLiteral("UserImage")); img && !img->IsNull())
            m_image = img->Value().toByteArray();
        return true;
    }

    static void showDate(QDateEdit* edit, const QString& text)
    {
        // The length test comes first because at() must not be called past the end of the text.
        const bool shaped = text.size() >= 10 && text.at(4) == '-' && text.at(7) == '-';
        const int year = text.left(4).toInt();
        const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        // Without the block, setDate would fire dateChanged and overwrite the stored text. With
        // it, "1899-12-30" is displayed as 1900-01-01 while m_birthday keeps "1899-12-30" and is
        // saved so.
        QSignalBlocker block(edit);
        edit->setDate(shaped && year >= 1901 && year <= 2099 && d.isValid() ? d : QDate(1900, 1, 1));
    }

    void SetViewOnly()
    {
        // Read-only instead of disabled, so the text can still be selected and copied.
        for (QLineEdit* e : m_text)
            e->setReadOnly(true);
        // The pickers are not in m_text, so the loop above misses them.
        for (QLineEdit* e : {EditCompany, EditClient, EditDarp})
            e->setReadOnly(true);
        EditMemo->setReadOnly(true);
        for (QWidget* w : std::initializer_list<QWidget*>{EditBDay, dateWork, cbxSex, cbxLearning, cbxJobTitle, Ok_Button})
            w->setEnabled(false);
    }

    // Makes a line edit whose text is a record's name and whose id sits in m_ids. The icon and
    // Enter both lead to the same selection, with a different mode.
    QLineEdit* picker(const QString& name, const QString& caption, char kind, int filter)
    {
        QLineEdit* e = AddEdit(name, caption, 100);
        QAction* pick = e->addAction(QIcon(), QLineEdit::TrailingPosition);
        // The parameters are captured by value because the lambda outlives this call. When the
        // selection returns false, both id and name stay as they were.
        const auto choose = [this, e, kind, filter](QChar mode) {
            QString id, nm;
            if (SelectBasicRecord(QLatin1Char(kind), mode, e->text(), filter, id, nm)) {
                m_ids[e] = id;
                e->setText(nm);
            }
        };
        connect(pick, &QAction::triggered, this, [choose] { choose(QLatin1Char('0')); });
        PickTypedOnEnter(e, [choose](const QString&) { choose(kNameTyped); });
        // Emptying the field drops the reference; otherwise the save would still send the id of a
        // name no longer shown.
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (e->text().isEmpty())
                m_ids[e].clear();
        });
        return e;
    }

    // `store` is written each time the date changes, long after this returns, so it must point to
    // something that lives as long as the editor, here a member of the dialog.
    QDateEdit* date(const QString& name, const QString& caption, QString* store)
    {
        auto* d = new QDateEdit(QDate(1900, 1, 1), this);
        d->setObjectName(name);
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        AddField(caption, d);
        connect(d, &QDateEdit::dateChanged, this, [store](const QDate& v) {
            // Going back to the minimum date means "none" and is stored as empty.
            const QString s = v.toString(QStringLiteral("yyyy-MM-dd"));
            *store = s == kNoDate ? QString() : s;
        });
        return d;
    }

    QComboBox* list(const QString& name, const QString& caption, const QStringList& items, bool editable)
    {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->addItems(items);
        c->setEditable(editable);
        // Adding items selects the first one; an editable list is reset so that a new record does
        // not start with a value nobody chose. The fixed lists stay on their blank first entry.
        if (editable)
            c->setCurrentIndex(-1);
        AddField(caption, c);
        return c;
    }

    QCheckBox* check(const QString& name, const QString& caption)
    {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(name);
        AddField(QString(), c);
        return c;
    }

    QHash<QString, QLineEdit*> m_text;
    // The id behind each picker, keyed by its control. This is what gets saved; the text is for
    // display.
    QHash<QLineEdit*, QString> m_ids;
    QLineEdit *EditDarp, *EditClient, *EditCompany;
    QDateEdit *EditBDay, *dateWork;
    QComboBox *cbxSex, *cbxLearning, *cbxJobTitle, *cbxRetailPriceMode, *cbxSalePriceMode;
    QCheckBox *cbxAbdicate, *cbxIsManagerMan, *cbxIsJobPermit, *cbxIsImpleDoctor;
    QPlainTextEdit* EditMemo;
    // The dates as they will be saved, changed by the user's picks through dateChanged but not by
    // showDate.
    QString m_birthday, m_workDate;
    QByteArray m_image;
    TClientDataSet m_data;
};

} // namespace

// Returns true only when the record was saved. False covers both a failed load, where the dialog
// is never shown and newId keeps its old content, and a dialog closed without saving, where newId
// is emptied.
bool EditBasicInfoPerson(const QString& selfId, int copyFlag, QChar op, const QString& preset, int rowNo,
                         const TRecordSavedEvent& onSaved, QString& newId)
{
    TfrmBasicInfoPerson dialog;
    // Must precede Open, which branches on Operation and loads by SelfID.
    dialog.SetOpening(selfId, copyFlag, op, rowNo, onSaved);
    if (!dialog.Open(preset))
        return false;
    const bool saved = dialog.Run();
    newId = saved ? dialog.NewID : QString();
    return saved;
}
