// Top-up and withdrawal through the dialog, as a user drives it against the in-process server:
// each save posts the card's money bill and its transaction, so the card's balance always equals
// its issue balance plus the logged changes; refused input posts nothing, and a lost card
// cannot be paid out.
#include "members/manage/uEditCardAddMoney.h"
#include "members/manage/uEditBasicVIPCard.h"

#include "masterdata/cards/MemberCardData.h"

#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/lookup/BillLookups.h"
#include "masterdata/select/uSelectBasic.h"
#include "controls/grid/StringExGrid.h"
#include "server/schema/Schema.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace ycb::members;

namespace {

// Runs the money dialog through single saves, refusals, number-range batches, the reader setting
// and receipt printing. Two helpers carry the tests: one fills in a whole entry, the other opens
// the top-up dialog and hands it to a test's own steps. Both answer nested dialogs from one modal
// hook and return the messages shown. The tests then compare those messages with the balances,
// transaction log and bills in the database, which is seeded again for each test.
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
        // The card types cover the three cases the dialog tells apart: stored value without a
        // minimum, stored value with a minimum of 100, and no stored value. Card 1 holds 30 with
        // an overdraft of 50 and the password 123, so 80 can be taken out; card 4 is the lost one,
        // with state 2.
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
        // The parameters were written straight into the table, so they must be loaded again before
        // a dialog is opened.
        ASSERT_TRUE(LoadSysParams());
        ycb::LoadSystemAccountIDs();
    }

    // One user entry. The defaults name a handler and give the password of cards 1 and 4, so a
    // case spells these out only when it wants them missing or wrong.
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
        // Three kinds of dialog arrive here: the handler picker, the card password prompt and the
        // money dialog itself. The first two open on top of the third, so the lambda is entered
        // again while its outer call is still running.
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
            // The card is read before the amounts are typed, the order a user follows.
            w->ReadCardNo->click();
            w->edtCurMoney->setText(QLatin1String(e.amount));
            w->edtPreferential->setText(QLatin1String(e.gift));
            if (e.handler)
                w->ChooseHandler();
            w->BitSave->click();
            // The texts are copied while the answering object still exists; it ends with this
            // lambda.
            shown = answers.texts();
            w->Cance_Botton->click();
        });
        ShowCardAddMoney(mode);
        return shown;
    }
    double balance(int card) { return scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardID = %1").arg(card)).toDouble(); }
    // A card without transactions gives a NULL sum, which IFNULL turns into 0.
    double logged(int card) { return scalar(QStringLiteral("SELECT IFNULL(SUM(SaveSumTo), 0) FROM AAAAABV WHERE CardID = %1").arg(card)).toDouble(); }
    // Counts the bills of both money types over all cards, so one figure shows whether anything at
    // all was posted.
    int bills() { return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType IN (171, 172)")).toInt(); }

    QString customer;
};

TEST_F(CardAddMoney, TopUpAndWithdrawalKeepTheBalanceEqualToTheLog)
{
    // Read before the first save, since the log holds only later changes and not this opening 30.
    const double issued = balance(1);
    EXPECT_EQ(run(1, {"V001", "100", "20"}), QStringList{money("恭喜你，充值成功！")});
    EXPECT_DOUBLE_EQ(balance(1), issued + 120);
    // Only one transaction exists at this point, so the query needs no ordering.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Type || '/' || BillType FROM AAAAABV WHERE CardID = 1")).toString(), QStringLiteral("3/171"));
    // Down to the overdraft limit: 150 shown, 50 overdraft, 200 out is the most.
    EXPECT_EQ(run(2, {"V001", "200", "0"}), QStringList{money("恭喜你，取款成功！")});
    EXPECT_DOUBLE_EQ(balance(1), -50);
    // In numbers: 30 issued, plus 120, minus 200, gives -50.
    EXPECT_DOUBLE_EQ(balance(1), issued + logged(1));
    EXPECT_EQ(bills(), 2);
    // The amount pair is remembered once per pair.
    run(1, {"V001", "100", "20"});
    // The split keeps empty parts, so a separator at the end of the stored list would count
    // towards the 2 as well.
    EXPECT_EQ(GetCompanyParam(QStringLiteral("VIP_PAY_RECORD_LIST")).toString().split(QLatin1Char('\n')).size(), 2);
    // The repeated top-up takes the card from -50 to 70, and the log must have moved by the same
    // 120.
    EXPECT_DOUBLE_EQ(balance(1), issued + logged(1));
}

TEST_F(CardAddMoney, RefusedInputPostsNothing)
{
    // Each entry breaks one rule and is otherwise acceptable. The overdraft case sits just past
    // the edge: 30 balance plus 50 credit allows 80, and 81 is asked for. A lost card gets the
    // same answer as a number that does not exist.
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
        // Must be fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(shown.isEmpty());
        // Reading the card and saving can each show a message, so the last one is compared.
        EXPECT_EQ(shown.back(), money(c.message));
        // The cases share one database, so a bill posted by one of them would also fail the cases
        // after it.
        EXPECT_EQ(bills(), 0);
        EXPECT_DOUBLE_EQ(balance(1), 30);
        EXPECT_DOUBLE_EQ(balance(4), 40);
    }
    // A card that holds no stored value cannot be read for money.
    EXPECT_EQ(run(1, {"V003", "10", "0"}).value(0), money("不是储值卡不能充值！"));
}

// Opens the top-up dialog with the handler named; `body` works in it, the range dialog takes
// `first` to `last`, and the messages are answered in turn by `answers` (then OK).
QStringList moneyBatchRun(const QString& first, const QString& last, const QStringList& answers,
                          const std::function<void(TfrmEditCardAddMoney&)>& body)
{
    QStringList shown;
    ScopedModalHook pickers([&](QDialog& d) {
        if (auto* s = qobject_cast<TfrmSelectBasic*>(&d)) {
            s->MainGrid->SetRow(1);
            QTest::keyClick(s->MainGrid, Qt::Key_Return);
            return;
        }
        // The batch button opens this range dialog from inside the body, so it is filled in while
        // the outer call waits.
        if (auto* range = qobject_cast<TfrmEditLotsMember*>(&d)) {
            range->edtNoBegin->setText(first);
            range->edtNoEnd->setText(last);
            return range->btnLots->click();
        }
        // Any other dialog fails here. There is no branch for the password prompt, so these
        // top-ups also show that V001, which has a password, is not asked for it.
        auto* w = dynamic_cast<TfrmEditCardAddMoney*>(&d);
        ASSERT_TRUE(w) << d.metaObject()->className();
        ScopedMessageAnswers replies(answers);
        // Done before the body, so that a missing handler is never the reason for a refusal.
        w->ChooseHandler();
        body(*w);
        shown = replies.texts();
        w->Cance_Botton->click();
    });
    ShowCardAddMoney(1);
    return shown;
}

TEST_F(CardAddMoney, BatchTopUpGoesThroughTheRangeAndAsksAfterAFailure)
{
    // X001 and X003 exist and X002 does not, which puts a failure in the middle of the range. X003
    // starts at 5 to tell its opening balance from the logged changes.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney) VALUES"
                                        "(5, 1, 'X001', 0, '%1', 0), (6, 1, 'X003', 0, '%1', 5)")
                             .arg(customer)));
    const auto batch = [](TfrmEditCardAddMoney& w) {
        // The reader setting is not stored in this test, so the dialog starts on typed numbers,
        // which the batch requires.
        EXPECT_FALSE(w.chkIcCard->isChecked());
        EXPECT_TRUE(w.bbBatchRecharge->isEnabled());
        w.edtCurMoney->setText(QStringLiteral("100"));
        w.edtPreferential->setText(QStringLiteral("20"));
        w.bbBatchRecharge->click();
    };
    // X002 has no card: the question comes once, Yes goes on to X003.
    EXPECT_EQ(moneyBatchRun(QStringLiteral("X001"), QStringLiteral("X003"), {}, batch),
              (QStringList{money("没有此会员,卡号[X002],请核实！"), money("充值出错,是否继续！ \r是：继续充值其他号码\r否：取消充值"),
                           money("充值完成\r\n成功卡号,X001,X003\r\n失败卡号,X002")}));
    EXPECT_DOUBLE_EQ(balance(5), 120);
    EXPECT_DOUBLE_EQ(balance(6), 125);
    EXPECT_DOUBLE_EQ(balance(5), logged(5));
    // The opening 5 never went through the log, so it is added: 5 plus 120 is 125.
    EXPECT_DOUBLE_EQ(balance(6), 5 + logged(6));
    EXPECT_EQ(bills(), 2);
    // No stops the batch; it prints nothing and leaves the amount list alone.
    EXPECT_EQ(moneyBatchRun(QStringLiteral("X002"), QStringLiteral("X003"), {QStringLiteral("myok"), QStringLiteral("mycancel")}, batch)
                  .value(2),
              money("充值完成\r\n成功卡号\r\n失败卡号,X002"));
    EXPECT_DOUBLE_EQ(balance(6), 125);
    // Covers the successful batch above as well as the stopped one.
    EXPECT_TRUE(printed.isEmpty());
    // V002's type takes no less than 100, V003 holds no stored value: neither takes money.
    const QStringList refused = moneyBatchRun(QStringLiteral("V002"), QStringLiteral("V003"), {}, [](TfrmEditCardAddMoney& w) {
        w.edtCurMoney->setText(QStringLiteral("50"));
        w.bbBatchRecharge->click();
    });
    // Each refused card shows its reason and then the question, so the reasons stand at 0 and 2,
    // the questions at 1 and 3, and the summary at 4.
    EXPECT_EQ(refused.value(0), money("该卡最低充值额100,未达到每次最低充值额，不能充值。"));
    EXPECT_EQ(refused.value(2), money("不是储值卡不能充值！"));
    EXPECT_EQ(refused.value(4), money("充值完成\r\n成功卡号\r\n失败卡号,V002,V003"));
    EXPECT_EQ(bills(), 2);
    // Two cards were topped up with 100 and 20 above, yet the list of remembered amounts is still
    // empty; only single saves add to it.
    EXPECT_TRUE(GetCompanyParam(QStringLiteral("VIP_PAY_RECORD_LIST")).toString().isEmpty());
}

TEST_F(CardAddMoney, WorkstationSettingChoosesTheReaderAndTheBatchFollowsIt)
{
    // Only "1" selects the reader; zero, an unknown number and an empty value all fall back to
    // typed numbers.
    const struct {
        const char* setting;
        bool reader;
    } cases[] = {{"1", true}, {"0", false}, {"7", false}, {"", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.setting);
        // The row exists from the second round on, so the insert has to overwrite it on conflict.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('WriteData2Card', '%1') "
                                            "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue")
                                 .arg(QLatin1String(k.setting))));
        ASSERT_TRUE(LoadSysParams());
        // Used only to open the dialog: the body never presses the batch button, so the empty
        // range is not used.
        moneyBatchRun(QString(), QString(), {}, [&](TfrmEditCardAddMoney& w) {
            EXPECT_EQ(w.chkIcCard->isChecked(), k.reader);
            EXPECT_EQ(w.bbBatchRecharge->isEnabled(), !k.reader);
            EXPECT_EQ(w.edtCardNo->isReadOnly(), k.reader);
            // Switching by hand must move the batch button at once, the opposite way to the box.
            w.chkIcCard->setChecked(!k.reader);
            EXPECT_EQ(w.bbBatchRecharge->isEnabled(), k.reader);
        });
    }
}

TEST_F(CardAddMoney, ReceiptPrintsAfterASaveWhenAutoPrintIsTicked)
{
    // Nothing touches the auto-print box here, so this also shows that it is ticked by default.
    run(1, {"V001", "100", "20"});
    ASSERT_EQ(printed.size(), 1);
    // The values are flattened without their field names, so the test does not depend on how the
    // receipt names its columns.
    const QStringList values = [&] {
        QStringList out;
        for (const QVariant& v : printed.front())
            out << v.toString();
        return out;
    }();
    EXPECT_TRUE(values.contains(QStringLiteral("V001"))) << values.join(QLatin1Char('|')).toStdString();
    // The paid amount is a value of its own on the receipt, not merged with the 20 into 120.
    EXPECT_TRUE(values.contains(QStringLiteral("100")));
    moneyBatchRun(QString(), QString(), {}, [](TfrmEditCardAddMoney& w) {
        w.cbxAutoPrint->setChecked(false);
        w.edtCardNo->setText(QStringLiteral("V001"));
        w.ReadCardNo->click();
        w.edtCurMoney->setText(QStringLiteral("10"));
        w.BitSave->click();
    });
    // Still the one receipt from the first save, although the second save went through, as the
    // balance below shows.
    EXPECT_EQ(printed.size(), 1);
    // 30 issued, plus 120 from the first top-up, plus 10 from the second, is 160.
    EXPECT_DOUBLE_EQ(balance(1), 160);
    // The choice stays with the workstation.
    moneyBatchRun(QString(), QString(), {}, [](TfrmEditCardAddMoney& w) { EXPECT_FALSE(w.cbxAutoPrint->isChecked()); });
}

} // namespace
