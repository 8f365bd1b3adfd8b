// The multi-level audit strip of the bill windows: up to five levels under the detail grid, their
// captions and signers from the server (1067), and the questions the families ask before a post
// or a draft save.
#include "bills/framework/BaseBillForm.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "core/server/Calls.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace {

// Levels count from 1 to 5 throughout, while the widget arrays count from 0, so level k sits at
// index k - 1. Changing this number also means changing the caption table, the reply slots read
// below and the loops that name level 5 directly.
constexpr int kAuditLevels = 5;

// Sends twelve values, and callers read the reply by the same positions: slot 5 holds the level
// count, slots 6 to 10 one text per level, slot 11 the result. Hence the size checks against 12.
// Op 1 fetches captions, 2 signers, 3 withdraws a signature and 4 signs.
QVariantList billAuditCall(int op, int billType, int billId, int level = 0, const QString& user = QString())
{
    return CallServer(1067, {GetUserID(), GetCompanyID(), op, billType, billId, level, user, QString(), QString(),
                             QString(), QString(), 0});
}

void tellAudit(const QString& caption, const QString& text)
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer);
}

// Built on first use: most bill windows never audit.
void ensureAuditStrip(TfrmBaseBillForm& form)
{
    // A filled first slot means the strip exists, so repeated calls add nothing. Without the panel
    // the arrays stay null, which the callers test for.
    if (form.LabelInput[0] || !form.pnlCheckBottom)
        return;
    static const char* const kCaptions[] = {"审核人一:", "审核人二:", "审核人三:", "审核人四:", "审核人五:"};
    auto* row = new QHBoxLayout(form.pnlCheckBottom);
    row->setContentsMargins(4, 2, 4, 2);
    for (int k = 1; k <= kAuditLevels; ++k) {
        auto* caption = new QLabel(QString::fromUtf8(kCaptions[k - 1]), form.pnlCheckBottom);
        caption->setObjectName(QStringLiteral("LabelInput%1").arg(k));
        auto* signer = new QLabel(form.pnlCheckBottom);
        signer->setObjectName(QStringLiteral("edtCheckInput%1").arg(k));
        signer->setMinimumWidth(80);
        signer->setFrameShape(QFrame::StyledPanel);
        auto* button = new QPushButton(QStringLiteral("审核"), form.pnlCheckBottom);
        button->setObjectName(QStringLiteral("btnInput%1").arg(k));
        button->setProperty("Tag", k);
        // k is captured by value because the loop variable is gone when the click arrives. Passing
        // the form as context drops the connection when the form is destroyed.
        QObject::connect(button, &QPushButton::clicked, &form, [&form, k] { form.btnInput1Click(k); });
        row->addWidget(caption);
        row->addSpacing(1);
        row->addWidget(signer);
        row->addWidget(button);
        row->addSpacing(8);
        form.LabelInput[k - 1] = caption;
        form.edtCheckInput[k - 1] = signer;
        form.btnInput[k - 1] = button;
    }
    row->addStretch();
}

void showAuditLevel(TfrmBaseBillForm& form, int k, bool shown)
{
    form.LabelInput[k - 1]->setVisible(shown);
    form.edtCheckInput[k - 1]->setVisible(shown);
    form.btnInput[k - 1]->setVisible(shown);
}

bool auditLevelShown(const TfrmBaseBillForm& form, int k)
{
    // isHidden reports the level's own flag; isVisible would also be false while the window itself
    // is not yet on screen.
    return form.edtCheckInput[k - 1] && !form.edtCheckInput[k - 1]->isHidden();
}

bool auditLevelSigned(const TfrmBaseBillForm& form, int k)
{
    return form.edtCheckInput[k - 1] && !form.edtCheckInput[k - 1]->text().trimmed().isEmpty();
}

} // namespace

// Refreshes the strip and returns the lock value: 0 when nobody above level 1 has signed,
// otherwise 999 for a bill in state B and 1 for other states.
int TfrmBaseBillForm::LoadBillAuditState()
{
    ensureAuditStrip(*this);
    if (!LabelInput[0])
        return 0;
    int levels = 0;
    if (BillID > 0 && SysOption(40)) {
        const QVariantList captions = billAuditCall(1, BillType, BillID);
        // A short reply counts as zero levels, which hides the strip; the clamp keeps a larger
        // count within the five widgets.
        levels = captions.size() >= 12 ? std::clamp(captions[5].toInt(), 0, kAuditLevels) : 0;
        const QVariantList signers = billAuditCall(2, BillType, BillID);
        for (int k = 1; k <= kAuditLevels; ++k) {
            if (captions.size() >= 12)
                LabelInput[k - 1]->setText(captions[5 + k].toString() + QLatin1Char(':'));
            edtCheckInput[k - 1]->setText(signers.size() >= 12 ? signers[5 + k].toString().trimmed() : QString());
        }
    } else {
        for (QLabel* signer : edtCheckInput)
            signer->clear();
    }
    // Level 1 appears only alongside a second level: a count of 3 shows levels 1 to 3, a count of
    // 1 shows none.
    for (int k = 1; k <= kAuditLevels; ++k)
        showAuditLevel(*this, k, k == 1 ? levels > 1 : k <= levels);
    pnlCheckBottom->setVisible(levels > 0);
    if (BillID <= 0 || !SysOption(40) || !auditLevelShown(*this, 2))
        return 0;
    bool higherSigned = false;
    for (int k = 2; k <= kAuditLevels; ++k)
        higherSigned = higherSigned || auditLevelSigned(*this, k);
    if (!higherSigned)
        return 0;
    return BillState == QLatin1Char('B') ? 999 : 1;
}

// Unsaved bills are judged by the server's level count alone: 2 means incomplete, while 0, 1 or a
// missing value passes. Saved bills are judged by the strip's texts, so the answer is as fresh as
// the last load or click. Level 1 is not checked.
bool TfrmBaseBillForm::IsAuditComplete()
{
    if (!SysOption(40))
        return true;
    if (BillID <= 0) {
        const QVariantList levels = billAuditCall(1, BillType, 0);
        return levels.value(5).toInt() <= 1;
    }
    if (BillState == QLatin1Char('D') && billAuditCall(1, BillType, BillID).value(5).toInt() > 1)
        return false;
    for (int k = 2; k <= 4; ++k)
        if (auditLevelShown(*this, k) && !auditLevelSigned(*this, k))
            return false;
    return !auditLevelShown(*this, 5) || auditLevelSigned(*this, 5);
}

// Not the opposite of IsAuditComplete: with levels 2 and 3 shown and only 2 signed, both return
// false; with option 40 off, both return true.
bool TfrmBaseBillForm::IsUnaudited() const
{
    if (!SysOption(40) || BillID <= 0 || SysOption(62))
        return true;
    for (int k = 2; k <= kAuditLevels; ++k)
        if (auditLevelShown(*this, k) && auditLevelSigned(*this, k))
            return false;
    return true;
}

void TfrmBaseBillForm::btnInput1Click(int level)
{
    // Level 1 has a button too, but its click ends here.
    if (level <= 1 || level > kAuditLevels || !edtCheckInput[level - 1])
        return;
    if (BillState == QLatin1Char('D')) {
        tellAudit(QStringLiteral("错误"), QStringLiteral("单据已经过账，不能审核或反审核！"));
        return;
    }
    // Signing runs in order: level 3 needs a name at level 2. The same test applies when
    // withdrawing.
    if (!auditLevelSigned(*this, level - 1)) {
        tellAudit(QStringLiteral("提示信息"), QStringLiteral("请先通过前一级审核才能点击该级审核！"));
        return;
    }
    const QString industry = AppInfo().IndustryCode;
    if ((industry == QLatin1String("YY") || industry == QLatin1String("YX")) && BillType == 107 && SysOption(201)
        && !ycb::IsPhysicianEmployee(GetUserID())) {
        tellAudit(QStringLiteral("提示信息"), QStringLiteral("处方单经手人必须为执业医师，请重新选择！"));
        return;
    }
    // One button signs and withdraws, depending on whether the level already has a name. This is
    // read before the call because success rewrites that text.
    const bool withdraw = auditLevelSigned(*this, level);
    const QVariantList r = billAuditCall(withdraw ? 3 : 4, BillType, BillID, level, GetUserID());
    // A short reply becomes -1, which matches no branch below, so the strip stays as it was.
    const int result = r.size() >= 12 ? r[11].toInt() : -1;
    if (result == 0) {
        const QString name = GetUserName().trimmed().isEmpty() ? GetUserID() : GetUserName().trimmed();
        edtCheckInput[level - 1]->setText(withdraw ? QString() : name);
        // Only a new signature sets the lock; a withdrawal leaves AuditLock unchanged here.
        if (!edtCheckInput[level - 1]->text().isEmpty())
            AuditLock = 999;
    } else if (result == -101) {
        tellAudit(QStringLiteral("提示信息"), QStringLiteral("审核人与操作员不是同一人，不能反审核!"));
    } else if (result == -102) {
        tellAudit(QStringLiteral("提示信息"), QStringLiteral("您没有这种单据这一级的审核权限!"));
    }
}
