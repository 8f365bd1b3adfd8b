// The member card editor as a user drives it against the in-process server: a card issued with
// its deposit and fee bills and the issue transaction, modified, and reissued under a new
// number after which the old number no longer pays; refused input stores nothing.
#include "members/manage/uEditBasicVIPCard.h"
#include "members/manage/uEditCardAddMoney.h"
#include "members/manage/uQueryVIPBaseInfo.h"

#include "masterdata/cards/IdentityCard.h"
#include "masterdata/cards/MemberInputBox.h"

#include "bills/entry/pictures/uBasicPicture.h"
#include "bills/framework/BaseBillForm.h"
#include "bills/framework/PostErrors.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/util/ObjectStorage.h"
#include "core/lookup/BillLookups.h"
#include "core/lookup/RecordLookups.h"
#include "server/store/Password.h"
#include "masterdata/select/uSelectBasic.h"
#include "controls/grid/StringExGrid.h"
#include "server/schema/Schema.h"
#include "ManageFixture.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace ycb::members;

namespace {

// The literals in this source are UTF-8; QLatin1String would read each Chinese character as
// several wrong ones, so text with Chinese in it goes through here and plain ASCII may use
// QLatin1String.
QString ed(const char* text) { return QString::fromUtf8(text); }

// Each test starts from the same small set of rows: one partner, one handler, a stored-value type,
// a plain type and one plain card E001 with phone 139. The count of 1 that tests expect in AAAAACW
// after a refusal is that card. The editor is modal, so run and runBatch do their typing from
// inside a hook that is called while the dialog is open.
class CardEditor : public managetest::ManageTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside startManage returns from that helper alone; the wrapper makes
        // SetUp stop as well, so nothing below uses a database that did not start.
        ASSERT_NO_FATAL_FAILURE(startManage(QStringLiteral("cardeditor"), ed("发卡")));
        // The new row's id comes back in customer; the tests later compare it with ClientID, which
        // shows that the picker's first row was this partner.
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "会员甲"}}, &customer);
        QString clerk;
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{"LongName", "张三"}}, &clerk);
        // The fiscal year is the current one, starting on 1 January, so that bills dated today
        // fall inside it whatever year the tests run in.
        const QString year = QString::number(QDate::currentDate().year());
        // Type 1 has IsSaveCard set and type 2 has not, which gives the form one type with stored
        // value and one without. The parameters use an upsert because rows with these names may be
        // there already. The marker %2 stands twice in the text and one arg call fills both
        // places.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(1, '储值卡', 100, 1);"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard) VALUES(2, '普卡', 100, 0);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, HolderTel) VALUES(1, 2, 'E001', 0, '%1', '139');"
            "INSERT INTO AAAAAFH(SubName, SubValue) VALUES('INIOVER', '1'), ('FiscalYear', '%2'), ('StartDate', '%2-01-01'), "
            "('MemberCardUseIC', '2'), ('MemberCardCompanyID', 'YCB') ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue;")
                                 .arg(customer, year)));
        // The parameters were just written by plain SQL, so they are loaded after the insert and
        // before any form reads them.
        ASSERT_TRUE(LoadSysParams());
        ycb::LoadSystemAccountIDs();
    }

    // Opens the editor in `mode`, lets `fill` type into it, picks the partner and the handler
    // when asked, presses OK; the messages shown on the way. `newNumber` answers the reissue box.
    QStringList run(QChar mode, const QString& cardNo, const std::function<void(TfrmEditBasicVIPCard&)>& fill, bool* saved = nullptr,
                    const QString& newNumber = QString())
    {
        // Declared outside the hook because the message recorder lives only inside it; the list
        // must outlast the dialog to be returned.
        QStringList shown;
        // One hook serves the editor and the dialogs that open on top of it. PickPartner or the
        // reissue number box calls it again while the editor's own call is still running, so the
        // dialog's type has to be tested on each entry, with the editor as the last possibility.
        // An unexpected dialog fails with its class name.
        ScopedModalHook hook([&](QDialog& d) {
            if (answerPicker(d))
                return;
            if (auto* box = dynamic_cast<TfrmEditInputBox_Member*>(&d)) {
                box->Edit1->setText(newNumber);
                return box->ok_button->click();
            }
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            // Created before fill so that messages raised while typing are caught too. It answers
            // with a single "myok", enough for a confirmation or a closing message; a test that
            // needs other messages separately puts its own recorder inside fill.
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            if (fill)
                fill(*w);
            w->btnOK->click();
            // Copied while the recorder still exists, since it goes when this call of the hook
            // ends.
            shown = answers.texts();
        });
        // No list rows are passed, so the card is found by its number; the result tells whether
        // the editor saved.
        const bool r = ShowMemberCardEditor(cardNo, 1, mode, nullptr);
        if (saved)
            *saved = r;
        return shown;
    }
    // Fills a form that is valid as it stands, so a test can spoil or change one field afterwards.
    // The gift is fixed at 10: an initial value of "100" ends as a balance of 110, and a test that
    // wants a card without money must set the gift back to 0 after this call. The phone is fixed
    // at 138, so a second card issued in the same test may need another one, a phone already held
    // being refused.
    static void issueForm(TfrmEditBasicVIPCard& w, const char* number, const char* initial, const char* fee)
    {
        w.edtCardNO->setText(QLatin1String(number));
        w.cbxCardType->setCurrentIndex(0); // 储值卡
        w.edtHolderName->setText(ed("王五"));
        w.VIPTel_Edit->setText(QStringLiteral("138"));
        w.edtInitMoney->setText(QLatin1String(initial));
        w.edtLargessSumTo->setText(QStringLiteral("10"));
        w.edtCardFareSumTo->setText(QLatin1String(fee));
        w.edtUserPassword->setText(QStringLiteral("123"));
        w.edtPassWordAgin->setText(QStringLiteral("123"));
        // The two picks open modal pickers, so this function works only while a hook that calls
        // answerPicker is in force.
        w.PickPartner();
        w.PickPerson();
    }
    // The partner and handler pickers take their first row.
    static bool answerPicker(QDialog& d)
    {
        // Any dialog that is not a picker gives false and is left untouched, so that the calling
        // hook goes on to its own cases.
        auto* s = qobject_cast<TfrmSelectBasic*>(&d);
        if (!s)
            return false;
        // Row 0 of the grid holds the headings, so row 1 is the first record; Return then takes it
        // as a user would.
        s->MainGrid->SetRow(1);
        QTest::keyClick(s->MainGrid, Qt::Key_Return);
        return true;
    }
    // A null or non-numeric value converts to 0, which is why tests that need a real id assert
    // that it is greater than 0 before using it.
    qint64 number(const QString& sql) { return scalar(sql).toLongLong(); }
    // 批量发卡 of the range `first` to `last` with the form `fill` leaves; the messages shown.
    QStringList runBatch(const char* first, const char* last, bool* saved, const std::function<void(TfrmEditBasicVIPCard&)>& fill)
    {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            if (answerPicker(d))
                return;
            // This btnLots belongs to the range window and starts the issue; the editor's button
            // of the same name, pressed further down, opens this window.
            if (auto* r = dynamic_cast<TfrmEditLotsMember*>(&d)) {
                r->edtNoBegin->setText(QLatin1String(first));
                r->edtNoEnd->setText(QLatin1String(last));
                return r->btnLots->click();
            }
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            fill(*w);
            w->btnLots->click();
            shown = answers.texts();
        });
        *saved = ShowMemberCardEditor(QString(), 1, QLatin1Char('A'), nullptr);
        return shown;
    }

    QString customer;
};

// The worked case is an initial value of 100, a gift of 10 and a fee of 20. The card must hold
// 110, the receipt and the fee bill must both be posted, and the transaction must point to the
// receipt and not to the fee bill.
TEST_F(CardEditor, IssueWithMoneyAndFeePostsBothBillsAndTheTransaction)
{
    bool saved = false;
    EXPECT_EQ(run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard& w) { issueForm(w, "N100", "100", "20"); }, &saved),
              QStringList{ed("恭喜你，发卡成功！")});
    EXPECT_TRUE(saved);
    const qint64 id = number(QStringLiteral("SELECT CardID FROM AAAAACW WHERE CardNo = 'N100'"));
    ASSERT_GT(id, 0);
    // SQL joins the real balance as text with its decimal, hence "110.0" and not "110". The fee of
    // 20 is no part of the balance.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HolderName || '|' || ClientID || '|' || BalanceMoney FROM AAAAACW WHERE CardID = %1").arg(id)).toString(),
              ed("王五|") + customer + QStringLiteral("|110.0"));
    // The inner ORDER BY fixes the order in which the types are joined, so the expected text also
    // says that the receipt got the lower BillID and was made before the fee bill.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(BillType) FROM (SELECT BillType FROM AAAAABG WHERE Draft = 2 ORDER BY BillID)")).toString(),
              QStringLiteral("171,175"));
    // The transaction names the receipt that carries the stored value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Type || '/' || BillType || '/' || SaveSumTo FROM AAAAABV WHERE CardID = %1").arg(id)).toString(),
              QStringLiteral("2/171/110.0"));
}

TEST_F(CardEditor, RefusedIssuesStoreNothing)
{
    // Each case spoils one field of an otherwise valid form, so the message can come from that
    // field alone. The taken number and phone are those of E001. The date case makes both dates
    // equal, the boundary: the end must lie strictly after the start.
    const struct {
        const char* what;
        std::function<void(TfrmEditBasicVIPCard&)> change;
        const char* message;
    } cases[] = {
        {"number taken", [](TfrmEditBasicVIPCard& w) { w.edtCardNO->setText(QStringLiteral("E001")); }, "此卡号已经存在,请选择其他的卡号！"},
        {"phone taken", [](TfrmEditBasicVIPCard& w) { w.VIPTel_Edit->setText(QStringLiteral("139")); }, "会员电话重复,请重新输入！"},
        {"empty number", [](TfrmEditBasicVIPCard& w) { w.edtCardNO->clear(); }, "卡号不能为空！"},
        {"passwords differ", [](TfrmEditBasicVIPCard& w) { w.edtPassWordAgin->setText(QStringLiteral("124")); },
         "【密码】和【确认新密码】不一致，请重新输入"},
        {"no type", [](TfrmEditBasicVIPCard& w) { w.cbxCardType->setCurrentIndex(-1); }, "请选择会员卡类型！"},
        {"same dates", [](TfrmEditBasicVIPCard& w) { w.dtCardEnd->setDate(w.dtCardBegin->date()); }, "有效止期必须大于签发日期!"},
    };
    for (const auto& k : cases) {
        // Starts as true so that the check below passes only if the editor really reported a
        // refusal.
        bool saved = true;
        // The form is filled anew for each case with the same number N200; that works because no
        // earlier case may have stored it.
        const QStringList shown = run(QLatin1Char('A'), QString(), [&](TfrmEditBasicVIPCard& w) {
            issueForm(w, "N200", "50", "0");
            k.change(w);
        }, &saved);
        EXPECT_FALSE(saved) << k.what;
        // value(0) gives an empty string if no message came, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(shown.value(0), ed(k.message)) << k.what;
    }
    // Counted once after all the cases: a row left behind by any of them would show here. The one
    // card is E001.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")), 0);
}

// The same row goes through a change of holder, a refused reissue, a good reissue and a refused
// top-up. Each step depends on the state the one before it left, so their order matters.
TEST_F(CardEditor, ModifyAndReissueKeepTheCardAndRetireTheOldNumber)
{
    bool saved = false;
    run(QLatin1Char('M'), QStringLiteral("E001"), [](TfrmEditBasicVIPCard& w) {
        EXPECT_EQ(w.btnOK->text(), ed("保存"));
        EXPECT_TRUE(w.edtCardNO->isReadOnly());
        w.edtHolderName->setText(ed("赵六"));
        w.PickPerson();
    }, &saved);
    EXPECT_TRUE(saved);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HolderName FROM AAAAACW WHERE CardID = 1")).toString(), ed("赵六"));

    // The reissue is run on a card in state 2; the row read after it shows that a good reissue
    // brings the state back to 0.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET CardState = 2 WHERE CardID = 1")));
    // The card's own present number counts as taken, so answering the number box with E001 is
    // refused. This runs before the good reissue because afterwards E001 would no longer be in
    // use.
    EXPECT_EQ(run(QLatin1Char('B'), QStringLiteral("E001"), [](TfrmEditBasicVIPCard& w) { w.PickPerson(); }, &saved,
                  QStringLiteral("E001")),
              QStringList{ed("卡号已经存在,请选择其他的卡号！")});
    EXPECT_FALSE(saved);
    run(QLatin1Char('B'), QStringLiteral("E001"), [](TfrmEditBasicVIPCard& w) { w.PickPerson(); }, &saved, QStringLiteral("E009"));
    EXPECT_TRUE(saved);
    // Read by CardID and not by number: the row keeps its id while its number changes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CardNo || '|' || CardState FROM AAAAACW WHERE CardID = 1")).toString(), QStringLiteral("E009|0"));
    // Still one row, so the reissue renumbers the card and does not add a second one beside it.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);

    // The old number cannot take a top-up any more: the top-up finds no card under it.
    QStringList topUp;
    {
        // The top-up is another window than the one run knows, so it gets its own hook. Its
        // messages are collected before Cancel is pressed, which keeps anything the closing might
        // show out of them.
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<TfrmEditCardAddMoney*>(&d);
            ASSERT_TRUE(w);
            ScopedMessageAnswers answers;
            w->edtCardNo->setText(QStringLiteral("E001"));
            w->ReadCardNo->click();
            topUp = answers.texts();
            w->Cance_Botton->click();
        });
        ShowCardAddMoney(1);
    }
    // The wording is left open here; what counts is that reading the old number gives a message.
    EXPECT_FALSE(topUp.isEmpty());
    // No transaction row at all: the modification and the reissue write none, and the refused
    // top-up added none.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")), 0);
}

// Calls the range function directly, without a window. It shares a prefix between both ends and
// counts through the rest with leading zeros kept. A0099 to A0100 must carry over into the next
// digit; A5 to A100 counts 5 to 100 at the width of the longer end, giving A005 up to A100; ends
// given in reverse still come out ascending.
TEST_F(CardEditor, NumberRangesExpandByTheirCommonPrefix)
{
    const struct {
        const char *first, *last, *expected, *message;
    } cases[] = {
        {"A0010", "A0025", "A0010,A0011,A0024,A0025", ""},
        {"A0025", "A0010", "A0010,A0011,A0024,A0025", ""},
        {"A0099", "A0100", "A0099,A0100", ""},
        {"A5", "A100", "A005,A006,A099,A100", ""},
        {"123", "123", "123", ""},
        {"A1X", "A20", "", "输入的起始号后部分不是数字或不匹配！"},
        {"A10", "A2Y", "", "输入的结束号后部分不是数字或不匹配！"},
    };
    for (const auto& k : cases) {
        // A recorder for each case, so that the message of one bad range is not counted against
        // the next.
        ScopedMessageAnswers answers;
        QStringList got = ExpandCardNumberRange(QLatin1String(k.first), QLatin1String(k.last));
        // Long results are cut to their first two and last two numbers: A0010 to A0025 gives 16
        // numbers and is compared as A0010,A0011,A0024,A0025. A result of four or fewer is
        // compared whole.
        if (got.size() > 4)
            got = QStringList{got[0], got[1], got[got.size() - 2], got.back()};
        EXPECT_EQ(got.join(QLatin1Char(',')), QLatin1String(k.expected)) << k.first << " " << k.last;
        // A good range must show nothing, and joining an empty list gives an empty string, so good
        // and bad cases share this one check.
        EXPECT_EQ(answers.texts().join(QString()), ed(k.message)) << k.first;
    }
}

TEST_F(CardEditor, BatchIssueOfFiveHundredCardsIssuesAllOrNone)
{
    // The number box stays empty because the range supplies the numbers. Initial value, fee and
    // gift are all 0, so these cards need no bills.
    const auto batch = [&](const char* first, const char* last, bool* saved) {
        return runBatch(first, last, saved, [](TfrmEditBasicVIPCard& w) {
            issueForm(w, "", "0", "0");
            w.edtLargessSumTo->setText(QStringLiteral("0"));
            EXPECT_EQ(w.btnLots->text(), ed("批量发卡"));
        });
    };
    // L0300 sits in the middle of the range tried next, so a batch that stored cards one at a time
    // would leave L0001 to L0299 behind.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACW(MemberTypeID, CardNo, ClientID) VALUES(1, 'L0300', '%1')").arg(customer)));
    bool saved = true;
    EXPECT_EQ(batch("L0001", "L0500", &saved), QStringList{ed("此卡号已经存在,请选择其他的卡号！")});
    EXPECT_FALSE(saved);
    // The two cards are E001 and the L0300 inserted above; none of the batch stayed.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 2);

    const QStringList shown = batch("M0001", "M0500", &saved);
    EXPECT_TRUE(saved);
    ASSERT_EQ(shown.size(), 1);
    // The message lists the issued numbers, one on a line; its beginning is compared, and the
    // count below covers the rest.
    EXPECT_TRUE(shown[0].startsWith(ed("发卡成功，卡号为：\r\nM0001\r\nM0002\r\n")));
    // BETWEEN compares text here, which follows the number order because the numbers in the range
    // have the same width. The holder condition shows that the form's fields reached all 500 rows.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo BETWEEN 'M0001' AND 'M0500' AND HolderName = '王五'")), 500);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
}

TEST_F(CardEditor, CardListAddsAndModifiesThroughTheEditor)
{
    // The program's opener, as the main window installs it.
    CardListOpeners().cardEditor = [](const QString& cardNo, int recNo, QChar mode, TClientDataSet& rows) {
        // The editor takes the rows by pointer because other callers have none and pass null; the
        // list hands over a reference, so its address is passed on.
        return ShowMemberCardEditor(cardNo, recNo, mode, &rows);
    };
    TfrmQueryVIPBaseInfo* list = ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    // Checked first because a disabled action ignores trigger(): the dialog would not open and the
    // failure would show up much later as a missing card.
    ASSERT_TRUE(list->item(QStringLiteral("tbAdd"))->isEnabled());
    {
        // The editor is opened by the list's own action here, so run cannot be used and the hook
        // repeats its steps.
        ScopedModalHook hook([&](QDialog& d) {
            if (answerPicker(d))
                return;
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            EXPECT_EQ(w->Mode, QLatin1Char('A'));
            issueForm(*w, "N300", "0", "0");
            w->edtLargessSumTo->setText(QStringLiteral("0"));
            w->btnOK->click();
        });
        list->item(QStringLiteral("tbAdd"))->trigger();
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo = 'N300'")), 1);
    // Row 0 is the heading row, so 0 serves as "not found". The loop searches for the number
    // because the place of the new card in the list is not assumed.
    int row = 0;
    for (int r = 1; r < list->MainGrid->RowCount(); ++r)
        if (list->MainGrid->GetGridCell(1, r) == QLatin1String("N300"))
            row = r;
    ASSERT_GT(row, 0) << "the list shows the new card";
    // The edit action works on the list's current row, so it has to be chosen before the trigger.
    list->MainGrid->SetRow(row);
    QString loaded;
    {
        ScopedModalHook hook([&](QDialog& d) {
            if (answerPicker(d))
                return;
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w);
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            // Taken before anything is typed: it shows that the editor was filled from the chosen
            // row.
            loaded = w->edtCardNO->text() + QLatin1Char('/') + w->edtHolderName->text() + QLatin1Char('/') + w->cbxCardType->currentText();
            w->edtHolderName->setText(ed("钱七"));
            w->btnOK->click();
        });
        list->item(QStringLiteral("tbEdit"))->trigger();
    }
    EXPECT_EQ(loaded, ed("N300/王五/储值卡"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT HolderName FROM AAAAACW WHERE CardNo = 'N300'")).toString(), ed("钱七"));
}

// Three presses on one card: refused while it holds 0.01, accepted at 0, then refused because it
// is already out of use. Each press relies on the state the previous one left, so the order must
// stay.
TEST_F(CardEditor, RecycleStopsOnlyACardInUseWithoutValue)
{
    // One hundredth is the smallest step at two decimals; a check that rounded the balance to
    // whole units would let this card through.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 0.01 WHERE CardID = 1")));
    const auto recycle = [&](bool* saved) {
        return run(QLatin1Char('F'), QStringLiteral("E001"), [](TfrmEditBasicVIPCard& w) {
            EXPECT_EQ(w.windowTitle(), ed("会员卡回收"));
            EXPECT_EQ(w.btnOK->text(), ed("回收"));
        }, saved);
    };
    bool saved = true;
    EXPECT_EQ(recycle(&saved), QStringList{ed("卡内余额不为零,不能回收！")});
    EXPECT_FALSE(saved);
    EXPECT_EQ(number(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = 1")), 0);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET BalanceMoney = 0 WHERE CardID = 1")));
    // Here the message is a question before the act, and the single "myok" from run is what lets
    // the recycling go on.
    EXPECT_EQ(recycle(&saved), QStringList{ed("会员信息将被冻结，卡内资料将被清除！")});
    EXPECT_TRUE(saved);
    // State 1 is what the recycling leaves, and it is the reason the third press is refused.
    EXPECT_EQ(number(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = 1")), 1);
    EXPECT_EQ(recycle(&saved), QStringList{ed("无此会员或者会员卡已停用,不能回收！")});
    EXPECT_FALSE(saved);
}

// Esc asks outside view mode: No leaves without saving, Yes runs the mode's OK action; in view
// mode it closes at once. Enter walks the boxes and from 确认密码 goes to OK.
TEST_F(CardEditor, EscAsksWhetherToSaveAndEnterWalksTheBoxes)
{
    // Does what run does, except that the caller chooses the answers and Escape takes the place of
    // the OK button. The answers are used in order, one for each message box.
    const auto escape = [&](QChar mode, const QString& cardNo, const QStringList& answers, bool* saved) {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            if (answerPicker(d))
                return;
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w);
            ScopedMessageAnswers replies(answers);
            // The form is filled in add mode alone; view mode is just opened and left.
            if (mode == QLatin1Char('A')) {
                issueForm(*w, "N400", "0", "0");
                w->edtPassWordAgin->setFocus();
                QTest::keyClick(w->edtPassWordAgin, Qt::Key_Return);
                // The window's focusWidget() gives the child that holds the focus within it even
                // when the window is not the active one, so the check does not depend on the
                // desktop the test runs on.
                EXPECT_EQ(w->focusWidget(), w->btnOK);
            }
            QTest::keyClick(w, Qt::Key_Escape);
            shown = replies.texts();
        });
        *saved = ShowMemberCardEditor(cardNo, 1, mode, nullptr);
        return shown;
    };
    // The two lines of the question are parted by a bare carriage return, which is part of the
    // text and has to match.
    const QString question = ed("是：保存信息，继续录入。\r否：不保存信息，并退出。");
    bool saved = true;
    EXPECT_EQ(escape(QLatin1Char('A'), QString(), {QStringLiteral("mycancel")}, &saved), QStringList{question});
    EXPECT_FALSE(saved);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo = 'N400'")), 0);
    // Two answers are needed, one for the question and one for the success message that follows
    // the save. The parentheses round the expected list keep its comma from being read as a
    // further macro argument.
    EXPECT_EQ(escape(QLatin1Char('A'), QString(), {QStringLiteral("myok"), QStringLiteral("myok")}, &saved),
              (QStringList{question, ed("恭喜你，发卡成功！")}));
    EXPECT_TRUE(saved);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo = 'N400'")), 1);
    // No answers are supplied and no message may appear; the result is false because closing a
    // view stores nothing.
    EXPECT_TRUE(escape(QLatin1Char('R'), QStringLiteral("E001"), {}, &saved).isEmpty());
    EXPECT_FALSE(saved);
}

TEST_F(CardEditor, OptionAndMagneticStripeDecideWhereTheNumberComesFrom)
{
    // Option 184: a new card's number comes only from a reader.
    SetSysOption(184, true);
    run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard& w) {
        EXPECT_TRUE(w.edtCardNO->isReadOnly());
        w.btnCancel->click();
    });
    // Turned off again and the form opened a second time: the box can now be typed in, so it was
    // the option that had locked it.
    SetSysOption(184, false);
    run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard& w) {
        EXPECT_FALSE(w.edtCardNO->isReadOnly());
        w.btnCancel->click();
    });
    // With the stripe's check code the read button takes the swiped track through the member
    // input box: a track of another card fails its check there and the editor keeps its card.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('MemberCardUseIC', '3'), ('MemberMAGCardUseCheck', '1'), "
                                        "('MemberCardPassword', '654321') ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue;"
                                        "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, HolderName, CheckCode) "
                                        "VALUES(9, 1, 'M0000001', 0, '%1', '甲', '123');")
                             .arg(customer)));
    // The reader kind, the check flag and the password were changed by SQL, so the loaded
    // parameters must be refreshed before the editor opens.
    ASSERT_TRUE(LoadSysParams());
    // Gives the outcome as one text, messages#holder|number, so one comparison covers what was
    // said and what the form then shows.
    const auto swipe = [&](const QString& track) {
        QStringList shown;
        QString loaded;
        ScopedModalHook hook([&](QDialog& d) {
            // This box opens from inside the click on the read button below, through a nested call
            // of the same hook.
            if (auto* box = dynamic_cast<TfrmEditInputBox_Member*>(&d)) {
                box->Edit1->setText(track);
                box->ok_button->click();
                return;
            }
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w);
            ScopedMessageAnswers answers;
            // Emptied so that a name in the box after the swipe can only come from the card having
            // been loaded again.
            w->edtHolderName->clear();
            // The same button serves for batch issue in add mode; in modify mode with this reader
            // setting it reads a card.
            w->btnLots->click(); // 读卡
            loaded = w->edtHolderName->text() + QLatin1Char('|') + w->edtCardNO->text();
            shown = answers.texts();
            w->btnCancel->click();
        });
        ShowMemberCardEditor(QStringLiteral("M0000001"), 1, QLatin1Char('M'), nullptr);
        return shown.join(QLatin1Char('|')) + QLatin1Char('#') + loaded;
    };
    // Between its start and end marks the track holds the card number, the card's CheckCode 123
    // and the MemberCardPassword value. They agree with the stored row, so there is no message and
    // the cleared holder name is back.
    EXPECT_EQ(swipe(QStringLiteral(";M0000001123654321?")), ed("#甲|M0000001"));
    // The same track with 999 in place of 123: the check fails, the holder box stays empty as it
    // was cleared, and the number already open remains.
    EXPECT_EQ(swipe(QStringLiteral(";M0000001999654321?")), ed("不是有效的卡号，请重试!#|M0000001"));
}

TEST_F(CardEditor, IdentityCardGivesNumberNameSexAndBirthday)
{
    // This client setting selects the simulated reader, whose state the test then sets through
    // SimulatedIdentityReader().
    WriteClientIni(QStringLiteral("sdtapi"), QStringLiteral("simulated"), QStringLiteral("Library"));
    // The simulated reader is shared state, so it is reset before use and holds nothing from an
    // earlier test.
    SimulatedIdentityReader() = {};
    // The sex is given in the identity card's own code, where 2 is female. The form shows it as 女
    // and the card row stores it as 1, so the two codes must not be mixed up.
    SimulatedIdentityReader().text =
        IdentityCardText(ed("李四"), QStringLiteral("2"), QStringLiteral("19850607"), QStringLiteral("11010119850607222X"), false);
    bool saved = false;
    const QStringList shown = run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard& w) {
        // Filled beforehand to show that the number read from the card goes into the card number
        // box and leaves this one alone.
        w.edtHolderID->setText(QStringLiteral("ID-OLD"));
        w.sbGetIdentityCard->click();
        EXPECT_EQ(w.edtCardNO->text(), QStringLiteral("11010119850607222X"));
        // Once read, the number can no longer be typed over.
        EXPECT_TRUE(w.edtCardNO->isReadOnly());
        EXPECT_EQ(w.edtHolderName->text(), ed("李四"));
        EXPECT_EQ(w.cbxHolderSex->currentText(), ed("女"));
        EXPECT_EQ(w.dtpBirthday->date(), QDate(1985, 6, 7));
        EXPECT_EQ(w.edtHolderID->text(), QStringLiteral("ID-OLD"));
        // The remaining fields are set by hand because issueForm would overwrite the number and
        // the name just read. The plain type is saved here without money or password.
        w.cbxCardType->setCurrentIndex(1); // 普卡
        w.VIPTel_Edit->setText(QStringLiteral("137"));
        w.PickPartner();
        w.PickPerson();
    }, &saved);
    EXPECT_TRUE(saved) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT HolderName || '|' || HolderSex FROM AAAAACW WHERE CardNo = '11010119850607222X'")).toString(),
              ed("李四|1")); // 女
    // No card on the reader: its message, and the editor keeps what it has.
    SimulatedIdentityReader().cardPresent = false;
    run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard& w) {
        // A second recorder inside the one run holds, so that the messages of this one click can
        // be counted by themselves.
        ScopedMessageAnswers answers;
        w.edtHolderName->setText(ed("王五"));
        w.sbGetIdentityCard->click();
        EXPECT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(w.edtHolderName->text(), ed("王五"));
        // A failed read must not lock the number box, or the user could not go on by typing the
        // number.
        EXPECT_FALSE(w.edtCardNO->isReadOnly());
        w.btnCancel->click();
    });
}

TEST_F(CardEditor, LunarBirthdayFollowsTheSolarOneAndTurnsBack)
{
    bool saved = false;
    run(QLatin1Char('A'), QString(), [](TfrmEditBasicVIPCard& w) {
        // Setting the solar date alone must fill the three lunar boxes: 10 February 2024 is the
        // first day of the first month of lunar 2024.
        w.dtpBirthday->setDate(QDate(2024, 2, 10)); // the lunar new year
        EXPECT_EQ(w.cbxNLYear->currentText() + w.cbxNLMonth->currentText() + w.cbxNLDay->currentText(), ed("2024一月初一"));
        w.cbxNLMonth->setCurrentText(ed("腊月"));
        w.cbxNLDay->setCurrentText(ed("初八"));
        // The way back goes through this button. The eighth day of the twelfth month of lunar 2024
        // is 7 January 2025: the lunar year runs on into the next solar one, so the solar year
        // must not simply be copied from the lunar box.
        w.sbToNewDate->click();
        EXPECT_EQ(w.dtpBirthday->date(), QDate(2025, 1, 7));
        // Comes after the date work and does not touch the birthday. It picks the stored-value
        // type, so the plain type is chosen after it.
        issueForm(w, "N600", "0", "0");
        w.cbxCardType->setCurrentIndex(1);
        w.cbxIsBirthLunar->setChecked(true);
    }, &saved);
    ASSERT_TRUE(saved);
    // Both forms of the birthday are stored, the lunar one as text with the flag beside it. The
    // first ten characters of HolderBirth are the date, so a time part would not disturb the
    // comparison.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HolderLunar || '|' || IsBirthLunar || '|' || substr(HolderBirth, 1, 10) FROM AAAAACW WHERE CardNo = 'N600'"))
                  .toString(),
              ed("2024-腊月-初八|1|2025-01-07"));
}

} // namespace

namespace cardphoto {

// The file dialog's answer: `file` chosen.
std::function<void(QDialog&)> pickPhotoFile(const QString& file)
{
    // The path is captured by value because the returned function is used after this call has
    // ended.
    return [file](QDialog& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        ASSERT_TRUE(f) << d.metaObject()->className();
        f->selectFile(file);
        // accept() is protected in QFileDialog but is a slot, so it can be invoked by name; the
        // direct connection makes it run before this line returns.
        QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
    };
}

QString savedPhoto(const QTemporaryDir& dir, const char* name, QSize size, const char* format)
{
    // A format without alpha, since JPEG stores none. The picture's content is of no interest: the
    // tests tell the photos apart by their size.
    QImage p(size, QImage::Format_RGB32);
    p.fill(Qt::darkGreen);
    const QString file = dir.filePath(QLatin1String(name));
    p.save(file, format);
    return file;
}

// Objects put into the cloud storage, by key; deletes are logged.
struct PhotoStorage : TObjectStorage {
    // Holds pointers to the test's own containers and does not own them. The factory makes a new
    // storage object on each call, so what was uploaded has to be kept outside it and must outlive
    // it.
    PhotoStorage(QHash<QString, QByteArray>* o, QStringList* l) : objects(o), log(l) {}
    bool PutObject(const QString& key, const QByteArray& data, const QString&) override
    {
        objects->insert(key, data);
        return true;
    }
    // The key is logged but the object stays in the map, so the map's size counts the different
    // keys uploaded and does not go down on a delete.
    bool DeleteObject(const QString& key) override
    {
        *log << key;
        return true;
    }
    QHash<QString, QByteArray>* objects;
    QStringList* log;
};

} // namespace cardphoto

// 会员照片: a right-button press loads the photo from a file (a file that is no picture is
// refused and changes nothing), the card row keeps the file's own bytes, a later card load shows
// it, a click views it, and only outside view mode can it change.
TEST_F(CardEditor, PhotoIsTakenFromAFileStoredShownAndChanged)
{
    QTemporaryDir dir;
    const QString jpeg = cardphoto::savedPhoto(dir, "face.jpg", QSize(30, 40), "JPEG");
    const QString bmp = cardphoto::savedPhoto(dir, "face.bmp", QSize(20, 10), "BMP");
    // Has a picture's extension but plain text inside, so it is refused only if the content is
    // examined and not just the name.
    const QString bogus = dir.filePath(QStringLiteral("bogus.jpg"));
    {
        // The inner block closes the file, which writes its bytes out before the editor opens it.
        QFile f(bogus);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture");
    }
    const auto fileBytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The messages the load shows.
    const auto rightClick = [](TfrmEditBasicVIPCard& w, const QString& file) {
        // Laid over the hook that is already serving the editor, to answer the file dialog alone.
        // It and the recorder must exist before the click, because the dialog and any message come
        // up while the click is being handled.
        ScopedModalHook files(cardphoto::pickPhotoFile(file));
        ScopedMessageAnswers answers({QStringLiteral("myok")});
        QTest::mouseClick(w.Image1, Qt::RightButton);
        return answers.texts();
    };
    const auto photoOf = [&] {
        return scalar(QStringLiteral("SELECT UserImage FROM AAAAACW WHERE CardNo = 'P100'")).toByteArray();
    };

    EXPECT_EQ(run(QLatin1Char('A'), QString(), [&](TfrmEditBasicVIPCard& w) {
                  issueForm(w, "P100", "0", "0");
                  w.edtLargessSumTo->setText(QStringLiteral("0"));
                  EXPECT_EQ(rightClick(w, bogus), QStringList{ed("不支持这种格式的图片！")});
                  // The box was empty before the bad file, so it must still be empty after it.
                  EXPECT_TRUE(w.Image1->pixmap().isNull());
                  EXPECT_EQ(rightClick(w, jpeg), QStringList());
                  EXPECT_EQ(w.Image1->pixmap().size(), QSize(30, 40));
              }),
              QStringList{ed("恭喜你，发卡成功！")});
    // Compares the bytes themselves: a photo that was decoded and encoded again would have the
    // right size in pixels and still fail here.
    EXPECT_EQ(photoOf(), fileBytes(jpeg));

    // Modify: the stored photo shows; an unchanged photo is sent back as it is, a new one replaces it.
    QSize shown, viewed;
    bool editable = false;
    // After the viewing, run presses OK, so this also saves the card with its photo untouched; the
    // byte comparison further down depends on that save.
    run(QLatin1Char('M'), QStringLiteral("P100"), [&](TfrmEditBasicVIPCard& w) {
        shown = w.Image1->pixmap().size();
        ScopedModalHook view([&](QDialog& d) {
            auto* p = dynamic_cast<TfrmBasicPicture*>(&d);
            ASSERT_TRUE(p) << d.metaObject()->className();
            viewed = p->Picture().size();
            // The save button's visibility tells whether the picture window was opened for
            // changing or for viewing.
            editable = p->tbSave->isVisible();
        });
        QTest::mouseClick(w.Image1, Qt::LeftButton);
    });
    EXPECT_EQ(shown, QSize(30, 40));
    EXPECT_EQ(viewed, QSize(30, 40));
    EXPECT_TRUE(editable);
    EXPECT_EQ(photoOf(), fileBytes(jpeg));
    run(QLatin1Char('M'), QStringLiteral("P100"), [&](TfrmEditBasicVIPCard& w) { rightClick(w, bmp); });
    EXPECT_EQ(photoOf(), fileBytes(bmp));

    // View mode: the click views read-only, the right button opens no file dialog.
    QStringList dialogs;
    {
        ScopedModalHook hook([&](QDialog& d) {
            // Records the class of each dialog the hook sees, so the test can state afterwards
            // that no file dialog was among them.
            dialogs << QString::fromLatin1(d.metaObject()->className());
            if (auto* p = dynamic_cast<TfrmBasicPicture*>(&d)) {
                viewed = p->Picture().size();
                editable = p->tbSave->isVisible();
                return;
            }
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w);
            // The right button comes first: if it opened a file dialog, the name would be in the
            // list and the cast below it would fail as well.
            QTest::mouseClick(w->Image1, Qt::RightButton);
            QTest::mouseClick(w->Image1, Qt::LeftButton);
            w->btnCancel->click();
        });
        ShowMemberCardEditor(QStringLiteral("P100"), 1, QLatin1Char('R'), nullptr);
    }
    // Compared with an empty list and not just counted, so that a failure prints the names found.
    EXPECT_EQ(dialogs.filter(QStringLiteral("QFileDialog")), QStringList());
    // The value left from modify mode was 30 by 40, so 20 by 10 proves that the view window was
    // really reached and shows the replaced photo.
    EXPECT_EQ(viewed, QSize(20, 10));
    EXPECT_FALSE(editable);
}

// With cloud pictures (option 180) a new photo is uploaded and the card keeps its address; a
// card showing an address fetches the photo from it; the replaced photo goes from the storage
// once no card names it.
TEST_F(CardEditor, CloudPhotoIsUploadedFetchedAndTheReplacedOneGoes)
{
    for (const auto& [key, value] : {std::pair{"Endpoint", "oss.example.com"}, std::pair{"Bucket", "bkt"}, std::pair{"AccessKeyID", "id"},
                                     std::pair{"AccessKeySecret", "secret"}})
        WriteClientIni(QLatin1String(key), QLatin1String(value), QStringLiteral("OSS"));
    // The database's id becomes the first part of the object key, as the stored address checked
    // below shows.
    SessionSettings().DatabaseGuid = QStringLiteral("{SET}");
    SetSysOption(180, true);
    QHash<QString, QByteArray> objects;
    QStringList deleted;
    // The earlier factory is kept and put back at the end of the test: this one refers to local
    // containers that are gone once the function returns.
    const TObjectStorageFactory previous = SetObjectStorageFactory(
        [&](const TOssSettings&) { return std::make_unique<cardphoto::PhotoStorage>(&objects, &deleted); });
    QTemporaryDir dir;
    const QString jpeg = cardphoto::savedPhoto(dir, "face.jpg", QSize(30, 40), "JPEG");
    const QString bmp = cardphoto::savedPhoto(dir, "face.bmp", QSize(20, 10), "BMP");
    const auto photoOf = [&] { return scalar(QStringLiteral("SELECT UserImage FROM AAAAACW WHERE CardNo = 'P200'")).toString(); };

    run(QLatin1Char('A'), QString(), [&](TfrmEditBasicVIPCard& w) {
        issueForm(w, "P200", "0", "0");
        w.edtLargessSumTo->setText(QStringLiteral("0"));
        ScopedModalHook files(cardphoto::pickPhotoFile(jpeg));
        QTest::mouseClick(w.Image1, Qt::RightButton);
    });
    const QString first = photoOf();
    ASSERT_TRUE(first.startsWith(QStringLiteral("http://bkt.oss.example.com/{SET}/"))) << first.toStdString();
    ASSERT_EQ(objects.size(), 1);
    // The key is what follows the bucket's host in the stored address. The object must be found
    // under exactly this key, and the same key is expected in the delete log later.
    const QString firstKey = first.mid(QStringLiteral("http://bkt.oss.example.com/").size());
    EXPECT_EQ(QImage::fromData(objects.value(firstKey)).size(), QSize(30, 40));

    // The address stands for a fetched photo; a local copy of the object serves it here.
    const QString local = dir.filePath(QStringLiteral("object.jpg"));
    {
        QFile f(local);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(objects.value(firstKey));
    }
    // A file address takes the place of the uploaded one, so the editor's fetch runs without a
    // network.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET UserImage = '%1' WHERE CardNo = 'P200'").arg(QUrl::fromLocalFile(local).toString())));
    QSize fetched;
    run(QLatin1Char('M'), QStringLiteral("P200"), [&](TfrmEditBasicVIPCard& w) { fetched = w.Image1->pixmap().size(); });
    EXPECT_EQ(fetched, QSize(30, 40));
    EXPECT_EQ(photoOf(), QUrl::fromLocalFile(local).toString()) << "an unchanged photo is not uploaded again";
    EXPECT_EQ(objects.size(), 1);
    // The uploaded object's address goes back first, because the replaced photo's address is what
    // decides which object is to be deleted.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET UserImage = '%1' WHERE CardNo = 'P200'").arg(first)));

    run(QLatin1Char('M'), QStringLiteral("P200"), [&](TfrmEditBasicVIPCard& w) {
        ScopedModalHook files(cardphoto::pickPhotoFile(bmp));
        QTest::mouseClick(w.Image1, Qt::RightButton);
    });
    EXPECT_NE(photoOf(), first);
    // Two uploads in all; the first object is still counted because the test storage only logs
    // deletes.
    EXPECT_EQ(objects.size(), 2);
    // Exactly the first key, once: no other card names that photo, and the new one must not be
    // deleted.
    EXPECT_EQ(deleted, QStringList{firstKey});
    SetObjectStorageFactory(previous);
    SetSysOption(180, false);
    SessionSettings().DatabaseGuid.clear();
}

// A batch carrying money issues each card with its deposit receipt, its card fee bill and its
// issue row, the money really moving, in one transaction: a number taken half-way leaves no card,
// no bill and no ledger row, and the bills' numbers are the workstation's next ones.
TEST_F(CardEditor, BatchIssueWithMoneyPostsEveryCardsBillsOrNothing)
{
    // Each card takes 100 plus a fee of 20 in cash and ends with 110 on it; the phone and the
    // other fields are the same for the whole range.
    const auto batch = [&](const char* first, const char* last, bool* saved) {
        return runBatch(first, last, saved, [](TfrmEditBasicVIPCard& w) { issueForm(w, "", "100", "20"); }); // and a gift of 10
    };
    const QString cash = ycb::SystemAccountID(QStringLiteral("ACCOUNT_CASH_MONEY_ID"));
    // Sums the ledger rows of the cash account; IFNULL turns the sum over no rows, which is null,
    // into 0.
    const auto cashMoved = [&] {
        return scalar(QStringLiteral("SELECT IFNULL(SUM(SumTo), 0) FROM AAAAAAN WHERE AccountID = '%1'").arg(cash)).toDouble();
    };
    bool saved = true;
    // Books not opened yet: the first receipt's post is refused with its message, shown as the
    // program shows posting messages from its start, before any bill window has opened; and
    // nothing stays.
    InstallBillErrorHooks();
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'")));
    const QStringList refused = batch("P0001", "P0040", &saved);
    // Two messages are expected: the posting's own reason first, then the editor's general one.
    // This is an assertion because the next lines index the list.
    ASSERT_EQ(refused.size(), 2) << refused.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refused[0].contains(ed("期初建账没有完成，请到期初建账..开账中进行“开账”处理，再过账!"))) << refused[0].toStdString();
    EXPECT_EQ(refused[1], ed("向数据库保存数据失败！"));
    EXPECT_FALSE(saved);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER'")));

    // Q0030 lies inside the next range, so cards and bills for Q0001 to Q0029 would be left over
    // if the batch were not undone as a whole.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAACW(MemberTypeID, CardNo, ClientID) VALUES(1, 'Q0030', '%1')").arg(customer)));
    EXPECT_EQ(batch("Q0001", "Q0040", &saved), QStringList{ed("此卡号已经存在,请选择其他的卡号！")});
    EXPECT_FALSE(saved);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABV")), 0);
    EXPECT_DOUBLE_EQ(cashMoved(), 0);

    const QStringList shown = batch("R0001", "R0040", &saved);
    EXPECT_TRUE(saved);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(ed("发卡成功，卡号为：\r\nR0001\r\n"))) << shown[0].toStdString();
    // 110 is the initial 100 plus the gift of 10; the gift is also kept on its own in
    // LargessSumTo.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo LIKE 'R%' AND BalanceMoney = 110 AND LargessSumTo = 10")), 40);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(BillType || ':' || n) FROM (SELECT BillType, COUNT(*) AS n FROM AAAAABG "
                                    "WHERE Draft = 2 AND StageID IS NULL GROUP BY BillType ORDER BY BillType)")).toString(),
              QStringLiteral("171:40,175:40"));
    // Forty receipts and forty fee bills: a number used twice, within a type or across the two,
    // would bring the count below 80.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT Number) FROM AAAAABG")), 80);
    // Each card's issue row names its receipt, the cash account and the operator.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABV L JOIN AAAAABG B ON B.BillID = L.BillID AND B.VipCardID = L.CardID "
                                    "WHERE L.Type = 2 AND B.BillType = 171 AND L.SaveSumTo = 110 AND L.AccountName = '%1' "
                                    "AND L.AuditingMan = '00000'").arg(cash)),
              40);
    // 40 × 120 = 4800: the gift of 10 on each card adds to its balance but moves no cash.
    EXPECT_DOUBLE_EQ(cashMoved(), 40 * (100 + 20));

    // A single issue afterwards takes the numbers after the batch's.
    EXPECT_EQ(run(QLatin1Char('A'), QString(),
                  [](TfrmEditBasicVIPCard& w) {
                      issueForm(w, "S001", "100", "20");
                      // The form's usual phone 138 already went into the batch, and a phone in use
                      // is refused.
                      w.VIPTel_Edit->setText(QStringLiteral("137"));
                  }),
              QStringList{ed("恭喜你，发卡成功！")});
    // The 80 numbers of the batch plus two for this card's receipt and fee bill; a number taken
    // over from the batch would leave the count under 82.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(DISTINCT Number) FROM AAAAABG")), 82);
}

// The server decides the right to issue: a batch sent without right 320 stores nothing.
TEST_F(CardEditor, BatchIssueWithoutTheIssueRightIsRefused)
{
    // The rights are one long text of 0 and 1 in which right n stands at position n × 7. Here
    // right 323 alone is set, at 2261, so the operator has a right but not 320.
    QString rights(8000, QLatin1Char('0'));
    rights[323 * 7] = QLatin1Char('1');
    // Limit is an SQL keyword, so the column name is quoted. The rights text and the password hash
    // are bound as values and not put into the statement.
    store::Stmt ins(db->handle(), QStringLiteral("INSERT INTO AAAAACV(PersonID, PassWord, \"Limit\") VALUES('00021', ?, ?)"));
    ins.bindAll({store::hashPassword(QStringLiteral("pw")), rights});
    ins.step();
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    // The arguments go by position, so their order and number must match what the server procedure
    // expects. The same list is sent twice and only the operator's rights differ between the
    // calls.
    QVariantList values{QStringLiteral("00021"), QStringLiteral("00001"), QStringLiteral("A"), 0, QString(), QStringLiteral("2026-01-01"),
                        QStringLiteral("2029-01-01"), QStringLiteral("1"), 0, ed("王五"), QString(), QString(), QString(), QString(), 0,
                        ed("男"), ed("一级"), QString(), QString(), customer, 0, QStringLiteral("0"), QStringLiteral("1"), QString(),
                        QString(), QString(), 0.0, QVariant()};
    // The card numbers travel in one string, one on a line, so a single call issues both T0001 and
    // T0002.
    values << QStringLiteral("T0001\nT0002") << 100.0 << 0.0 << QDate::currentDate().toString(Qt::ISODate) << QString() << QString()
           << QString() << QStringLiteral("D1\nD2") << QString() << 0 << QString() << QString() << QString() << QString() << 0;
    // Called directly, without the editor, so no check in a window can be what stops it; the
    // refusal comes as an exception.
    EXPECT_ANY_THROW(CallServerByName(QStringLiteral("SrvBatchIssueMemberCards"), values));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")), 0);

    // The same call once the operator holds the right issues both cards with their receipts.
    rights[320 * 7] = QLatin1Char('1');
    store::Stmt grant(db->handle(), QStringLiteral("UPDATE AAAAACV SET \"Limit\" = ? WHERE PersonID = '00021'"));
    grant.bindAll({rights});
    grant.step();
    // The operator logs in again after the rights row has changed, so that the second call is made
    // under the new rights.
    ASSERT_EQ(LoginOperator(QStringLiteral("00021"), QStringLiteral("pw")), 0);
    EXPECT_EQ(ResultCode(CallServerByName(QStringLiteral("SrvBatchIssueMemberCards"), values)), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo IN ('T0001', 'T0002') AND BalanceMoney = 100")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAABG WHERE BillType = 171 AND Draft = 2")), 2);
}

// View mode opened with the card list's rows shows the chosen row as the list holds it: the
// initial value box the stored value less its gift, the stored-value layout of a stored-value
// card with its password boxes shut, the card's type and photo, and nothing can change.
TEST_F(CardEditor, ViewModeFillsFromTheCallersListRow)
{
    QTemporaryDir dir;
    const QString jpeg = cardphoto::savedPhoto(dir, "face.jpg", QSize(30, 40), "JPEG");
    run(QLatin1Char('A'), QString(), [&](TfrmEditBasicVIPCard& w) {
        issueForm(w, "V100", "100", "0"); // with a gift of 10
        ScopedModalHook files(cardphoto::pickPhotoFile(jpeg));
        QTest::mouseClick(w.Image1, Qt::RightButton);
    });
    ASSERT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo = 'V100' AND BalanceMoney = 110")), 1);
    TfrmQueryVIPBaseInfo* list = ShowMemberCardList(321, QLatin1Char('C'));
    ASSERT_TRUE(list);
    // Turns a card number into the record number the editor expects, which is kept in the list's
    // link cell and need not equal the grid row. 0 means the card is not listed, and view checks
    // for it.
    const auto recordOf = [&](const char* cardNo) {
        for (int r = 1; r < list->MainGrid->RowCount(); ++r)
            if (list->MainGrid->GetGridCell(1, r) == QLatin1String(cardNo))
                return list->LinkCell(0, r).toInt();
        return 0;
    };
    // The flags start opposite to what the stored-value card must show, so if the hook never
    // reached the editor the checks would fail and not pass by accident.
    struct Shown {
        QString number, holder, type, initial, gift, label, toSave;
        bool storedLayout = false, passwordsOpen = true, editable = true;
        QSize photo;
    };
    const auto view = [&](const char* cardNo) {
        Shown s;
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            // The values go in the order the members are declared. isVisibleTo asks whether the
            // box would show inside its window, which tells the layout even if the window itself
            // is not on screen. Either an enabled group box or an enabled OK button counts as
            // editable.
            s = {w->edtCardNO->text(), w->edtHolderName->text(), w->cbxCardType->currentText(), w->edtInitMoney->text(),
                 w->edtLargessSumTo->text(), w->lblInitMoney->text(), w->CardNoToSave, w->edtInitMoney->isVisibleTo(w),
                 w->edtUserPassword->isEnabled(), w->Main_GroupBox->isEnabled() || w->btnOK->isEnabled(), w->Image1->pixmap().size()};
            w->btnCancel->click();
        });
        const int rec = recordOf(cardNo);
        EXPECT_GT(rec, 0) << cardNo;
        // The opener's number is the caller's own; the row decides what shows.
        ShowMemberCardEditor(QStringLiteral("caller"), rec, QLatin1Char('R'), list->BasicDataSet);
        return s;
    };
    const Shown stored = view("V100");
    EXPECT_EQ(stored.number, QStringLiteral("V100"));
    EXPECT_EQ(stored.holder, ed("王五"));
    EXPECT_EQ(stored.type, ed("储值卡"));
    // The row holds 110 with a gift of 10, so the box shows 110 − 10 = 100. Compared as a number
    // so that the way the amount is written does not matter.
    EXPECT_DOUBLE_EQ(stored.initial.toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored.gift.toDouble(), 10);
    EXPECT_EQ(stored.label, ed("会员卡余额"));
    // The number the caller passed stays in CardNoToSave while the box shows the row's own number:
    // the two are kept apart.
    EXPECT_EQ(stored.toSave, QStringLiteral("caller"));
    EXPECT_TRUE(stored.storedLayout);
    EXPECT_FALSE(stored.passwordsOpen);
    EXPECT_FALSE(stored.editable);
    EXPECT_EQ(stored.photo, QSize(30, 40));

    // Viewed through the same list with another record number, so it also shows that the number
    // selects the row. E001 is of the plain type and was stored without a photo.
    const Shown plain = view("E001");
    EXPECT_EQ(plain.number, QStringLiteral("E001"));
    EXPECT_EQ(plain.type, ed("普卡"));
    EXPECT_FALSE(plain.storedLayout);
    EXPECT_TRUE(plain.photo.isEmpty());
}

// 读写 as the editor opens: ticked where a reader works or the workstation writes cards; then the
// parameter WriteData2Card has the last word (0 clears, 1 ticks, another value leaves it). In
// modify mode the number can be typed only while 读写 is off.
TEST_F(CardEditor, CardMediumBoxFollowsTheReaderAndTheParameter)
{
    // Case "1" with medium 2 ticks the box though there is no reader; "0" with a chip reader
    // clears it; "2" leaves whatever the reader decided, ticked for medium 0 and not for medium 2.
    const struct {
        const char* writeToCard;
        const char* medium; // MemberCardUseIC: 0 a chip reader, 2 none
        bool ticked;
    } cases[] = {{"1", "2", true}, {"0", "0", false}, {"2", "0", true}, {"2", "2", false}, {"", "0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.writeToCard) + "/" + c.medium);
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES('WriteData2Card', '%1'), ('MemberCardUseIC', '%2') "
                                            "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue")
                                 .arg(QLatin1String(c.writeToCard), QLatin1String(c.medium))));
        ASSERT_TRUE(LoadSysParams());
        // Starts as the opposite of the expected state, so a hook that never ran would fail the
        // comparison below.
        bool ticked = !c.ticked;
        QStringList readOnly;
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            ticked = w->chkIcCard->isChecked();
            // Each change of the box, both ways: the box read-only exactly while ticked.
            for (bool on : {!ticked, ticked}) {
                w->chkIcCard->setChecked(on);
                // Each entry is two digits, the box and then the number's read-only state: "11" is
                // ticked and locked, "00" unticked and open to typing.
                readOnly << QString::number(on) + QString::number(w->edtCardNO->isReadOnly());
            }
            w->btnCancel->click();
        });
        ShowMemberCardEditor(QStringLiteral("E001"), 1, QLatin1Char('M'), nullptr);
        EXPECT_EQ(ticked, c.ticked);
        // The order of the entries follows from the opening state: a box that opened ticked is
        // cleared first, giving "00" and then "11"; one that opened clear gives them the other way
        // round.
        EXPECT_EQ(readOnly, (QStringList{c.ticked ? QStringLiteral("00") : QStringLiteral("11"),
                                         c.ticked ? QStringLiteral("11") : QStringLiteral("00")}));
    }
}
