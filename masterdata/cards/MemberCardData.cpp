/*
 * Finds, loads and checks member cards for the card forms, and decides whether cards and the
 * hardware reader may be used at all. Queries are built as SQL text, with values quoted by
 * CardSqlText, and run into a dataset the caller passes in, whose earlier content is replaced; the
 * holder and car searches use the data module's shared QueryDataSet2 instead. Locking, deleting
 * and password checks go through named server calls and are judged by their result code.
 */
#include "masterdata/cards/MemberCardData.h"

#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/server/Calls.h"
#include "core/server/ClientDataSet.h"
#include "core/server/DataModule.h"
#include "core/util/NumberUtils.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace ycb::members {

namespace {

void tell(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// A FROM source limited to the cards this operator may see. Queries that read AAAAACW directly are
// not limited in this way.
QString visibleCards()
{
    return QStringLiteral("AAAACHV(") + CardSqlText(GetUserID()) + QLatin1Char(')');
}

// The first active card of the operator's view that meets `condition`; untouched when the query fails.
void findFirstActiveCard(QString& cardNo, const QString& condition)
{
    // The dataset is shared, so its previous rows are lost here. Both callers test DataModule1
    // before they come this far, because it is used without a check.
    TClientDataSet& q = DataModule1->QueryDataSet2;
    // The condition goes into the SQL as it is, so callers must quote their values first. Ordering
    // by CardID makes the choice repeatable when several cards match: the lowest CardID wins.
    const int r = PrepareSQLInto(q, QStringLiteral("SELECT CardNo FROM ") + visibleCards() + QStringLiteral(" WHERE CardState = 0 AND ") +
                                        condition + QStringLiteral(" ORDER BY CardID"));
    // No card clears the number: a number kept from an earlier search would be the wrong card.
    if (r >= 0 || r == kNoRowsResult)
        cardNo = r >= 0 && q.RecordCount() > 0 ? q.FieldByName(QStringLiteral("CardNo")).AsString() : QString();
    q.SetFilter(QString());
}

int mediumSetting()
{
    bool ok = false;
    const int v = GetSysParam(QStringLiteral("MemberCardUseIC"), QString()).trimmed().toInt(&ok);
    // IsCardReaderEnabled accepts only 0 and 1, so a value that is not a number counts as a site
    // without a hardware reader.
    return ok ? v : 2;
}

} // namespace

// Makes a quoted SQL literal with inner quotes doubled: a'b becomes 'a''b'. Apply it exactly once,
// to the whole value; a second pass would make the quotes part of the data.
QString CardSqlText(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// True says that the query ran, not that it found a row, so callers also look at RecordCount.
bool OpenMemberDataSet(TClientDataSet& ds, const QString& sql)
{
    if (sql.isEmpty())
        return false;
    return PrepareSQLInto(ds, sql) >= 0;
}

bool LoadMemberCard(TClientDataSet& ds, const QString& cardNo)
{
    if (cardNo.isEmpty())
        return false;
    // RTRIM lets a number stored with trailing blanks match. The state is not tested, so a card
    // that is not active loads too, but a card outside the operator's view gives no row.
    return OpenMemberDataSet(ds, QStringLiteral("SELECT A.* FROM AAAACBD A WHERE RTRIM(A.CardNO) = ") +
                                     CardSqlText(cardNo) + QStringLiteral(" AND A.CardID IN (SELECT CardID FROM ") +
                                     visibleCards() + QLatin1Char(')'));
}

bool CheckMemberCardVisible(TClientDataSet& ds, const QString& cardNo)
{
    const bool ok = OpenMemberDataSet(ds, QStringLiteral("SELECT CardID FROM ") + visibleCards() +
                                              QStringLiteral(" WHERE CardNo = ") + CardSqlText(cardNo) +
                                              QStringLiteral(" AND CardState = 0"));
    const bool found = ok && ds.RecordCount() > 0;
    // The dataset serves only for this test and is closed again, so no caller may expect the
    // card's row in it.
    ds.Close();
    return found;
}

bool LockMemberCard(const QString& cardNo)
{
    // Any result from 0 up counts as success here, while DeleteMemberCard accepts only 0. An
    // exception from the call passes to the caller.
    return ResultCode(CallServerByName(QStringLiteral("SrvLockMemberCard"), {cardNo, 0})) >= 0;
}

bool DeleteMemberCard(TClientDataSet& ds, const QString& cardNo)
{
    // Closed before the call, so the caller's dataset is closed even when the deletion is refused.
    ds.Close();
    try {
        return ResultCode(CallServerByName(QStringLiteral("SrvDeleteMemberCard"), {cardNo, 0})) == 0;
    } catch (...) {
        // Replaces whatever was thrown by one message for the operator. A result code other than 0
        // does not come here; it returns false.
        throw std::runtime_error(QStringLiteral("出错，请重试！").toStdString());
    }
}

void FindCardNoByHolder(const QString& text, QString& cardNo)
{
    // Blank text leaves cardNo as it was, while a search that finds nothing clears it.
    if (text.trimmed().isEmpty() || !DataModule1)
        return;
    const QString v = CardSqlText(text);
    // One arg call fills all four places, since QString::arg replaces every occurrence of %1. The
    // inserted value is not scanned again, so a percent sign in it does no harm.
    findFirstActiveCard(cardNo, QStringLiteral("(CardNo = %1 OR HolderTel = %1 OR HolderID = %1 OR HolderName = %1)").arg(v));
}

void FindCardNoByCar(const QString& text, QString& cardNo)
{
    if (!DataModule1)
        return;
    // The percent signs are added before quoting so that they end up inside the literal, and the
    // text matches anywhere in LongName.
    findFirstActiveCard(cardNo, QStringLiteral("CarID IN (SELECT IndexID FROM AAAABZI WHERE LongName LIKE %1)")
                                    .arg(CardSqlText(QLatin1Char('%') + text + QLatin1Char('%'))));
}

void GetEmployeeBranchID(TClientDataSet& ds, const QString& employeeId, QString& branchId)
{
    // Cleared first, so an empty, unknown or unreadable employee gives an empty branch and not the
    // caller's old value.
    branchId.clear();
    if (employeeId.isEmpty())
        return;
    if (OpenMemberDataSet(ds, QStringLiteral("SELECT BranchID FROM AAAAAND('00000') WHERE SelfID = ") + CardSqlText(employeeId)) &&
        ds.RecordCount() > 0)
        branchId = ds.FieldByName(QStringLiteral("BranchID")).AsString();
    ds.Close();
}

bool CheckMemberCardPassword(TClientDataSet& ds, const QString& cardNo)
{
    try {
        // The password never travels to the client: only whether the active card exists.
        if (!OpenMemberDataSet(ds, QStringLiteral("SELECT CardID FROM AAAAACW WHERE CardNO = ") + CardSqlText(cardNo) +
                                       QStringLiteral(" AND CardState = 0")) ||
            ds.RecordCount() == 0) {
            tell(QStringLiteral("提示"), QStringLiteral("可能此已经挂失！"));
            return false;
        }
        QString typed;
        // Cancelling ends the check without a message, and so does a password the server refuses
        // below; only the missing active card is reported here.
        if (!AskCardPassword(typed))
            return false;
        const QVariantList r = CallServerByName(QStringLiteral("SrvCheckMemberCardPassword"), {cardNo, typed, 0});
        if (ResultCode(r) != 0)
            return false;
        // Leaves the card's row in ds for the caller. The result of the load is not tested: true
        // stands for the accepted password alone.
        LoadMemberCard(ds, cardNo);
        return true;
    } catch (...) {
        return false;
    }
}

void GetCardClientID(TClientDataSet& ds, const QString& cardNo, QString& clientId)
{
    // An empty clientId afterwards means that no active card was found, that the query failed or
    // that the card has no holder. The dataset stays open.
    clientId.clear();
    if (OpenMemberDataSet(ds, QStringLiteral("SELECT ClientID FROM AAAAACW WHERE CardNO = ") + CardSqlText(cardNo) +
                                  QStringLiteral(" AND CardState = 0")) &&
        ds.RecordCount() > 0)
        clientId = ds.FieldByName(QStringLiteral("ClientID")).AsString();
}

// Codes -4 to -8 are use counts: in total, then per month, quarter, year and time segment. In the
// two-digit codes the first digit names the period in the same way, except that 4 means a single
// bill, and the second digit is 1 for spending and 2 for discount. So -52 is the month's discount
// limit. Discount texts end with the caller's suffix, because what happens next depends on the
// caller; codes -1 to -3 ignore the limit.
QString MemberCardCheckMessage(int code, const QString& suffix, double limit)
{
    const QString L = FloatToStr(limit);
    const QString center = QStringLiteral(",不能再使用,请与会员卡管理中心联系!");
    switch (code) {
    case -1: return QStringLiteral("该卡已经过期或停用,如有疑问,请与会员卡管理中心联系!");
    case -2: return QStringLiteral("该卡的累计消费金额在自动折扣金额段之外,不能使用,请与会员卡管理中心联系!");
    case -3: return QStringLiteral("该中类型卡的使用时间在卡自定义时间段之外,不能使用,请与会员卡管理中心联系!");
    case -4: return QStringLiteral("该卡的使用次数超过 ") + L + QStringLiteral(" 次的限制") + center;
    case -5: return QStringLiteral("该卡在本月的使用次数超过 ") + L + QStringLiteral(" 次的限制") + center;
    case -6: return QStringLiteral("该卡在本季度的使用次数超过 ") + L + QStringLiteral(" 次的限制") + center;
    case -7: return QStringLiteral("该卡在本年的使用次数超过 ") + L + QStringLiteral(" 次的限制") + center;
    case -8: return QStringLiteral("该卡在本时间段的使用次数超过 ") + L + QStringLiteral(" 次的限制") + center;
    case -41: return QStringLiteral("该卡的每单最高消费金额超过 ") + L + QStringLiteral(" 的限制,不能再使用,请用其它方式付款!");
    case -51: return QStringLiteral("该卡在本月的最高消费金额超过 ") + L + QStringLiteral(" 的限制") + center;
    case -61: return QStringLiteral("该卡在本季度的最高消费金额超过 ") + L + QStringLiteral(" 的限制") + center;
    case -71: return QStringLiteral("该卡在本年的最高消费金额超过 ") + L + QStringLiteral(" 的限制") + center;
    case -81: return QStringLiteral("该卡在本时间段的最高消费金额超过 ") + L + QStringLiteral(" 的限制") + center;
    case -42: return QStringLiteral("该卡的每单最高优惠金额超过 ") + L + QStringLiteral(" 的限制") + suffix;
    case -52: return QStringLiteral("该卡在本月的最高优惠金额超过 ") + L + QStringLiteral(" 的限制") + suffix;
    case -62: return QStringLiteral("该卡在本季度的最高优惠金额超过 ") + L + QStringLiteral(" 的限制") + suffix;
    case -72: return QStringLiteral("该卡在本年的最高优惠金额超过 ") + L + QStringLiteral(" 的限制") + suffix;
    case -82: return QStringLiteral("该卡在本时间段的最高优惠金额超过 ") + L + QStringLiteral(" 的限制") + suffix;
    default:
        return QStringLiteral("读取卡折扣失败!\r错误类型：") + QString::number(code);
    }
}

void ShowMemberCardCheckError(int code, const QString& suffix, double limit)
{
    tell(QStringLiteral("提示信息"), MemberCardCheckMessage(code, suffix, limit));
}

bool CanUseMemberCard(bool showMessage)
{
    // Without a data module the offline test is skipped and the parameter alone decides.
    if (DataModule1 && !DataModule1->IsOnline) {
        if (showMessage)
            tell(QStringLiteral("警告！"), QStringLiteral("离线模式不能使用会员卡,请切换到联网模式使用！"));
        return false;
    }
    const QString medium = GetSysParam(QStringLiteral("MemberCardUseIC"), QString()).trimmed();
    // Tests the raw text, not mediumSetting, whose fallback of 2 would make a site that was never
    // set up look configured.
    if (medium.isEmpty() || medium == QLatin1String("-1")) {
        if (showMessage)
            tell(QStringLiteral("警告！"), QStringLiteral("请先进行会员卡初始化配置或者重新配置！"));
        return false;
    }
    return true;
}

bool IsCardReaderEnabled(bool showMessage)
{
    if (!CanUseMemberCard(showMessage))
        return false;
    const int medium = mediumSetting();
    // Other media end here without a message, even with showMessage: having no hardware reader is
    // a normal setup, not an error.
    if (medium != 0 && medium != 1)
        return false;
    // A reader switched on whose library cannot load shows as a reader that is not ready.
    return ReadClientIni(QStringLiteral("MemberCardStartCard"), QStringLiteral("True"), QStringLiteral("ClientConfig")) ==
           QLatin1String("True");
}

TfrmEditVIPCardPassWord::TfrmEditVIPCardPassWord(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditVIPCardPassWord"));
    setWindowTitle(QStringLiteral("会员卡密码"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入会员密码:"), this));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    layout->addWidget(edtPassword);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    // Lets Enter in the password field confirm the dialog.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool AskCardPassword(QString& typed)
{
    TfrmEditVIPCardPassWord dlg;
    const bool ok = ExecModal(dlg) == QDialog::Accepted;
    // Filled on cancel as well, so callers must go by the result. Blanks around the password are
    // dropped before it is compared.
    typed = dlg.edtPassword->text().trimmed();
    return ok;
}

} // namespace ycb::members
