// Top-up and withdrawal through the dialog, as a user drives it against the in-process server:
// each save posts the card's money bill and its transaction, so the card's balance always equals
// its issue balance plus the logged changes; refused input posts nothing, and a lost card
// cannot be paid out.
#include "members/manage/uEditCardAddMoney.h"

#include "members/cards/MemberCardData.h"

#include "core/forms/FormsSetup.h"
#include "core/forms/MessageForm.h"
#include "core/forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "masterdata/select/uSelectBasic.h"
#include "controls/grid/StringExGrid.h"
#include "server/schema/Schema.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace ycb::members;

namespace {

QString money(const char* text) { return QString::fromUtf8(text); }

class CardAddMoney : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("addmoney"), money("储值")));
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "会员甲"}}, &customer);
        QString clerk;
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{"LongName", "张三"}}, &clerk);
        const QString year = QString::number(QDate::currentDate().year());
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, MinRecharge) VALUES(1, '储值卡', 100, 1, 0);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, MinRecharge) VALUES(2, '大额卡', 100, 1, 100);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(3, '普卡', 95, 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, LimitOverdrawMoney, PassWord) VALUES"
            "(1, 1, 'V001', 0, '%1', 30, 50, '123'), (2, 2, 'V002', 0, '%1', 0, 0, ''), (3, 3, 'V003', 0, '%1', 0, 0, ''),"
            "(4, 1, 'V004', 2, '%1', 40, 0, '123');"
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('INIOVER', '1'), ('FiscalYear', '%2'), ('StartDate', '%2-01-01'), "
            "('MemberCardUseIC', '2') ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue;")
                                 .arg(customer, year)));
        ASSERT_TRUE(LoadSysParams());
        ycb::LoadSystemAccountIDs();
    }

    struct Entry {
        const char* card;
        const char* amount;
        const char* gift;
        bool handler = true;
        const char* password = "123";
    };
    // Opens the dialog of `mode`, types the card, reads it, types the amounts, names the handler
    // and saves; the messages shown on the way.
    QStringList run(int mode, const Entry& e)
    {
        QStringList shown;
        ScopedModalHook pickers([&](QDialog& d) {
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
                s->MainGrid->SetRow(1);
                QTest::keyClick(s->MainGrid, Qt::Key_Return);
                return;
            }
            if (auto* p = dynamic_cast<TfrmEditVIPCardPassWord*>(&d)) {
                p->edtPassword->setText(QLatin1String(e.password));
                return p->accept();
            }
            auto* w = dynamic_cast<TfrmEditCardAddMoney*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            ScopedMessageAnswers answers;
            w->edtCardNo->setText(QLatin1String(e.card));
            w->ReadCardNo->click();
            w->edtCurMoney->setText(QLatin1String(e.amount));
            w->edtPreferential->setText(QLatin1String(e.gift));
            if (e.handler)
                w->ChooseHandler();
            w->BitSave->click();
            shown = answers.texts();
            w->Cance_Botton->click();
        });
        ShowCardAddMoney(mode);
        return shown;
    }
    double balance(int card) { return scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = %1").arg(card)).toDouble(); }
    double logged(int card) { return scalar(QStringLiteral("SELECT IFNULL(SUM(SaveSumTo), 0) FROM AAAAABV WHERE CardID = %1").arg(card)).toDouble(); }
    int bills() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType IN (171, 172)")).toInt(); }

    QString customer;
};

TEST_F(CardAddMoney, TopUpAndWithdrawalKeepTheBalanceEqualToTheLog)
{
    const double issued = balance(1);
    EXPECT_EQ(run(1, {"V001", "100", "20"}), QStringList{money("恭喜你，充值成功！")});
    EXPECT_DOUBLE_EQ(balance(1), issued + 120);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Type || '/' || BillType FROM AAAAABV WHERE CardID = 1")).toString(), QStringLiteral("3/171"));
    // Down to the overdraft limit: 150 shown, 50 overdraft, 200 out is the most.
    EXPECT_EQ(run(2, {"V001", "200", "0"}), QStringList{money("恭喜你，取款成功！")});
    EXPECT_DOUBLE_EQ(balance(1), -50);
    EXPECT_DOUBLE_EQ(balance(1), issued + logged(1));
    EXPECT_EQ(bills(), 2);
    // The amount pair is remembered once per pair.
    run(1, {"V001", "100", "20"});
    EXPECT_EQ(GetCompanyParam(QStringLiteral("VIP_PAY_RECORD_LIST")).toString().split(QLatin1Char('\n')).size(), 2);
    EXPECT_DOUBLE_EQ(balance(1), issued + logged(1));
}

TEST_F(CardAddMoney, RefusedInputPostsNothing)
{
    const struct {
        const char* what;
        int mode;
        Entry entry;
        const char* message;
    } cases[] = {
        {"no handler", 1, {"V001", "100", "0", false}, "经手人不能为空，请录入完整！"},
        {"nothing to move", 1, {"V001", "0", "0"}, "处理金额不能小于或者等于零！"},
        {"below the minimum top-up", 2, {"V002", "50", "0"}, "该卡最低充值额100,未达到每次最低充值额，不能充值。"},
        {"beyond the overdraft", 2, {"V001", "81", "0"}, "储值卡余额和信用额度不足,请修改金额！"},
        {"wrong password", 2, {"V001", "10", "0", true, "999"}, "储值卡刷卡失败,请输入正确的密码！"},
        {"lost card", 2, {"V004", "10", "0"}, "没有此会员,卡号[V004],请核实！"},
        {"unknown card", 1, {"V999", "10", "0"}, "没有此会员,卡号[V999],请核实！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList shown = run(c.mode, c.entry);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.back(), money(c.message));
        EXPECT_EQ(bills(), 0);
        EXPECT_DOUBLE_EQ(balance(1), 30);
        EXPECT_DOUBLE_EQ(balance(4), 40);
    }
    // A card that holds no stored value cannot be read for money.
    EXPECT_EQ(run(1, {"V003", "10", "0"}).value(0), money("不是储值卡不能充值！"));
}

} // namespace
