// 导入 of the vehicle list: one vehicle per row of Sheet1 of a workbook, saved as the vehicle
// form saves one (basic data with the owner, contact data, service data). The owner must be a
// partner already; rows without one or without a plate are skipped and listed at the end, a
// refused contact or service save ends the import.
#include "repair/BasicInfoList_QX.h"

#include "forms/MessageForm.h"
#include "forms/SheetImport.h"
#include "core/login/LoginContext.h"
#include "core/login/Rights.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/util/NumberUtils.h"

#include <QtCore/QDate>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>

namespace carimport {

// Folds a thrown ServerCallError into -1, so that a failed call and a refused save both reach the
// caller as a nonzero code. The reply is copied before the code is worked out, so it is filled on
// a refusal too, but stays as it was when the call throws.
int callSave(int dispId, const QVariantList& args, QVariantList* reply = nullptr)
{
    try {
        const QVariantList r = CallServer(dispId, args);
        if (reply)
            *reply = r;
        return ResultCode(r);
    } catch (const ServerCallError&) {
        return -1;
    }
}

// The message form needs somewhere to put the pressed button. With a single button there is
// nothing to choose, so the answer is dropped.
void say(const QString& text)
{
    QString answer;
    ShowMessageForm(QStringLiteral("提示信息"), text, QStringLiteral("myok"), answer);
}

// The partner or employee of a trimmed full name; empty for a blank name or none found.
QString idOfName(const QString& table, const QString& text)
{
    const QString name = text.trimmed();
    return name.isEmpty() ? QString() : ycb::GetIDByLongName(table, name);
}

// Tells the import loop how to go on after the basic data. Saved means the car id is set and the
// other two saves may follow, Stop ends the import with the text as its message, and Skip adds the
// text to the log and moves to the next row.
enum class TBasic { Saved, Stop, Skip };

// Turns one sheet row into the argument lists of three server calls. Basic must come first,
// because it yields the car id that Contact and Service send along. The class keeps nothing
// between rows, so one object serves the whole sheet.
class TCarImport {
public:
    explicit TCarImport(const TImportSheet& sheet) : s(sheet) {}

    // Checks the owner first and the plate second, then saves. carId is written on the Saved path
    // alone, so the caller must not use it after Stop or Skip.
    TBasic Basic(int row, qint64& carId, QString& text)
    {
        text.clear();
        // A missing owner column would fail for every row alike, hence Stop and not Skip.
        if (!s.Has(QStringLiteral("客户名称"))) {
            text = QStringLiteral("客户名称是必须字段");
            return TBasic::Stop;
        }
        const QString owner = t(row, "客户名称");
        if (owner.trimmed().isEmpty())
            return TBasic::Skip;
        const QString ownerId = ycb::GetIDByLongName(QStringLiteral("AAAAABY"), owner);
        if (ownerId.isEmpty()) {
            text = QStringLiteral("无法在数据库中找到 客户名称 = ") + owner + QStringLiteral(" 的数据！");
            return TBasic::Skip;
        }
        if (!s.Has(QStringLiteral("车牌号"))) {
            text = QStringLiteral("车牌号是必须字段");
            return TBasic::Skip;
        }
        const QString plate = t(row, "车牌号");
        if (plate.trimmed().isEmpty()) {
            text = QStringLiteral("客户名称 = ") + owner + QStringLiteral(" 的车牌号不能为空！");
            return TBasic::Skip;
        }
        const QString colour = t(row, "颜色");
        // The server reads these values by position, so empty entries must stay in place. The id
        // slot is 0 because the car is new, and the sheet's single colour fills two slots, at
        // indexes 12 and 29 counted from zero.
        QVariantList a{GetUserID(), GetCompanyID(), 0, QStringLiteral("00000"), t(row, "档案号"), plate, t(row, "识别号"),
                       QString(), t(row, "车型"), QString(), t(row, "厂牌"), QString(), colour, QString(), t(row, "发动机号"),
                       QString(), QString(), t(row, "发动机型号"), QString(), t(row, "变速箱号码"), t(row, "变速箱型号"),
                       t(row, "换档方式"), QString(), t(row, "车系"), QString(), t(row, "车辆型号"), QString(), t(row, "车型年款"),
                       QString(), colour, n(row, "排气量"), t(row, "音响密码"), t(row, "等级"), t(row, "钥匙号A"),
                       t(row, "钥匙号B"), t(row, "油漆代码"), QString(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                       t(row, "装备"), t(row, "生产年份"), t(row, "生产日期"), t(row, "燃料"), QString(), t(row, "前桥名称"),
                       QString(), t(row, "后桥名称"), t(row, "发动机走保编号"), t(row, "底盘走保编号"), t(row, "车身颜色代码"),
                       t(row, "内饰风格"), QString(), ownerId, QVariant(), QString(), 0, 0};
        QVariantList reply;
        const int code = callSave(10169, a, &reply);
        // The refusal is shown at once and the row is given up, while the import goes on with the
        // next one.
        if (code != 0) {
            ShowMasterSaveCode(code);
            return TBasic::Skip;
        }
        // The new id comes back in the reply at index 54, which in the argument list is the first
        // of the two closing zeros. Adding or removing an argument before it means changing this
        // index as well.
        carId = reply.value(54).toLongLong();
        return TBasic::Saved;
    }

    // Sends the contact data for the car that Basic saved. The captions stand in argument order:
    // 17 texts, the monthly income as a number, 10 more texts and a closing 0. The income is why
    // the texts are split into two loops.
    bool Contact(int row, qint64 carId)
    {
        QVariantList a{GetUserID(), GetCompanyID(), carId};
        for (const char* c : {"联系人", "联系人性别", "联系人手机", "联系人电话", "联系人家庭电话", "联系人地址", "联系人地址邮编",
                              "联系人住址", "联系人住址邮编", "联系人国籍", "联系人省份", "联系人城市", "联系人街区", "联系人主页",
                              "联系人证件号码", "联系人出生日期", "联系人婚姻状况"})
            a << t(row, c);
        a << n(row, "联系人家庭月收入");
        for (const char* c : {"联系人工作单位", "联系人工作电话", "联系人传真号码", "联系人E-Mail地址", "联系人职业",
                              "联系人工作行业", "联系人职务", "联系人籍贯", "联系人学历", "联系人爱好"})
            a << t(row, c);
        a << 0;
        return saved(callSave(10170, a));
    }

    // Sends the service data for the same car, again by position. Insurer, broker and receiving
    // employee are looked up by name and sent as ids; a name that is not found goes out as an
    // empty id and does not hold up the row, unlike the owner in Basic.
    bool Service(int row, qint64 carId)
    {
        QVariantList a{GetUserID(), GetCompanyID(), carId, n(row, "月行驶里程"), i(row, "是否警示客户"), t(row, "警示信息"),
                       n(row, "工时折扣率"), n(row, "零件折扣率"), t(row, "行驶环境"), t(row, "使用性质"),
                       idOfName(QStringLiteral("AAAAABY"), t(row, "保险公司")), t(row, "保单号"), t(row, "险种"),
                       t(row, "买保险时间"), n(row, "买保险里程"), t(row, "保险到期日"), n(row, "保险到期时里程"),
                       t(row, "继保提醒日"), t(row, "提醒方式"), i(row, "是否预约"), t(row, "车主回复"),
                       idOfName(QStringLiteral("AAAAABY"), t(row, "经纪人")), idOfName(QStringLiteral("AAAAADG"), t(row, "接车员")),
                       t(row, "首次入厂日期"), t(row, "上次入厂日期"), t(row, "上次出厂日期"), t(row, "上次接车单号"),
                       n(row, "上次入厂里程"), n(row, "历史维修费"), n(row, "历史维修次数"), n(row, "上次维修机油费"),
                       n(row, "保修期限里程"), t(row, "保修起始日期"), t(row, "保修期限日期"), t(row, "保修提醒日"),
                       t(row, "保修提醒方式"), t(row, "生日祝贺日期"), t(row, "生日祝贺方式"), t(row, "生日祝贺语"),
                       n(row, "换表前里程"), t(row, "换表日期"), n(row, "累计欠款"), t(row, "售后应回访日"), t(row, "维修应回访日"),
                       t(row, "应保养维修日"), n(row, "应保养维修里程"), t(row, "投诉应解决日"), t(row, "投诉应回访日"),
                       t(row, "咨询应回复日"), t(row, "年审日期"), t(row, "初领行驶证日期"), t(row, "维修客户来源"),
                       t(row, "维修客户来厂原因"), t(row, "新车首保回厂日期"), t(row, "新车首保未回厂原因"),
                       t(row, "新车首保流失原因"), i(row, "是否流失"), t(row, "流失日期"), t(row, "流失原因"), t(row, "流失方向"), 0};
        return saved(callSave(10171, a));
    }

private:
    // The captions are narrow literals decoded as UTF-8, so they match the sheet's headings only
    // if the compiler also stores them as UTF-8.
    QString t(int row, const char* caption) const { return s.Cell(row, QString::fromUtf8(caption)); }
    double n(int row, const char* caption) const { return ParseFloat(t(row, caption)); }
    int i(int row, const char* caption) const { return ParseInt(t(row, caption)); }
    // Any code but 0 counts as refused, including the -1 of a failed call. The user sees the
    // reason here, so the caller can simply leave.
    static bool saved(int code)
    {
        if (code == 0)
            return true;
        ShowMasterSaveCode(code);
        return false;
    }
    // Held by reference: the sheet must outlive the import object.
    const TImportSheet& s;
};

} // namespace carimport


// Goes through right check, file choice, row loop and closing message in that order. The list is
// reloaded only after a run that reached the last row.
void TfrmBasicInfo_QX::tbConversionClick()
{
    if (!CheckRight(569, 1, true))
        return;
    TImportSheet sheet(Qt::CaseInsensitive);
    if (!AskAndOpenImportSheet(this, MasterImportQuestion(), sheet, QStringLiteral("Microsof Excel 文件(*.xls)|*.xls")))
        return;
    // Restores the cursor in its destructor, so the early returns inside the loop cannot leave the
    // wait cursor behind.
    struct Cursor {
        Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    };
    QString log;
    {
        Cursor wait;
        carimport::TCarImport import(sheet);
        for (int row = 0; row < sheet.RowCount(); ++row) {
            // Just the list of kind 'Y' can be imported. For another kind the first row already
            // ends here, before anything is saved.
            if (m_kind != QLatin1Char('Y')) {
                carimport::say(QStringLiteral("此项目不支持导入功能！"));
                return;
            }
            qint64 carId = 0;
            QString text;
            const carimport::TBasic basic = import.Basic(row, carId, text);
            if (basic == carimport::TBasic::Stop) {
                carimport::say(text);
                return;
            }
            if (basic == carimport::TBasic::Skip) {
                // One line per skipped row, gathered for the closing message.
                log += text + QLatin1Char('\r');
                continue;
            }
            // Service is not called once Contact has failed. Both have shown their own message by
            // then, and nothing here takes back the rows already saved.
            if (!import.Contact(row, carId) || !import.Service(row, carId))
                return;
        }
    }
    carimport::say(QStringLiteral("数据导入成功！\r") + log);
    LoadPage(1);
}
