// The card editor with a chip reader (读写), as a user drives it on the simulated reader: an
// issue writes the whole card before the row is stored, a card already issued is refused
// without storing anything, and a recycle blanks the card and stops its row.
#include "members/cards/tests/MemberCardsFixture.h"

#include "members/manage/uEditBasicVIPCard.h"
#include "masterdata/cards/SimulatedCard.h"

#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/lookup/BillLookups.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtCore/QDate>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace cardeditorreadertest {

namespace members = ycb::members;

class EditorReader : public membercardstest::MemberCards {
protected:
    void SetUp() override
    {
        MemberCards::SetUp();
        if (HasFatalFailure())
            return;
        const QString year = QString::number(QDate::currentDate().year());
        for (const auto& [name, value] : {std::pair{"INIOVER", QStringLiteral("1")}, {"FiscalYear", year}, {"StartDate", year + QStringLiteral("-01-01")},
                                          {"MemberCardUseIC", QStringLiteral("0")}, {"MemberCardPassword", QStringLiteral("123456")},
                                          {"FactoryCardPassword", QStringLiteral("FFFFFFFFFFFF")}, {"MemberCardCompanyID", QStringLiteral("YCB")},
                                          {"WriteData2Card", QStringLiteral("1")}})
            ASSERT_NO_FATAL_FAILURE(setParam(name, value));
        dm->IsOnline = true;
        ycb::LoadSystemAccountIDs();
        QString clerk;
        schema::insertTreeRow(*db, QStringLiteral("AAAAADG"), QStringLiteral("00000"), {{"LongName", "张三"}}, &clerk);
        ASSERT_TRUE(openReader(members::ReadICTypeSet::DC_4442));
    }

    // Opens the editor in `mode` for `cardNo`; `fill` types into it, the pickers take their first
    // row; OK is pressed. The messages shown on the way.
    QStringList edit(QChar mode, const QString& cardNo, const std::function<void(members::TfrmEditBasicVIPCard&)>& fill)
    {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            if (pickFirst(d))
                return;
            auto* w = dynamic_cast<members::TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            ScopedMessageAnswers answers({QStringLiteral("myok"), QStringLiteral("myok")});
            if (fill)
                fill(*w);
            w->btnOK->click();
            shown = answers.texts();
        });
        members::ShowMemberCardEditor(cardNo, 1, mode, nullptr);
        return shown;
    }
    // The partner and handler pickers take their first row.
    static bool pickFirst(QDialog& d)
    {
        auto* s = qobject_cast<TfrmSelectBasic*>(&d);
        if (!s)
            return false;
        s->MainGrid->SetRow(1);
        QTest::keyClick(s->MainGrid, Qt::Key_Return);
        return true;
    }
    static void issue(members::TfrmEditBasicVIPCard& w, const char* number)
    {
        w.edtCardNO->setText(QLatin1String(number));
        w.cbxCardType->setCurrentIndex(0); // 金卡, stored value: the reader writes it
        EXPECT_TRUE(w.chkIcCard->isChecked());
        w.edtHolderName->setText(QString::fromUtf8("王五"));
        w.VIPTel_Edit->setText(QLatin1String(number));
        w.edtHolderID->setText(QStringLiteral("440101199001011234"));
        w.edtInitMoney->setText(QStringLiteral("100"));
        w.edtLargessSumTo->setText(QStringLiteral("10"));
        w.PickPartner();
        w.PickPerson();
    }
    QString onCard(int field) { return members::GlobalCardComponent()->ReadText(field).trimmed(); }
    qint64 rows(const char* number)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo = '%1'").arg(QLatin1String(number))).toLongLong();
    }
};

TEST_F(EditorReader, IssueWritesTheBlankCardAndAnIssuedCardIsRefused)
{
    EXPECT_EQ(edit(QLatin1Char('A'), QString(), [](members::TfrmEditBasicVIPCard& w) { issue(w, "N500"); }).value(1),
              QString::fromUtf8("恭喜你，发卡成功！")); // after the question on the type's discount
    EXPECT_EQ(rows("N500"), 1);
    EXPECT_EQ(onCard(members::cfCardNo), QStringLiteral("N500"));
    EXPECT_EQ(onCard(members::cfHoldName), QString::fromUtf8("王五"));
    EXPECT_EQ(onCard(members::cfCompanyMark), QStringLiteral("YCB"));
    EXPECT_DOUBLE_EQ(cardNumber(members::cfBalance), 110);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceMoney FROM AAAAACW WHERE CardNo = 'N500'")).toDouble(), 110);

    // The same card again: it carries a company mark, so it is no blank card.
    EXPECT_EQ(edit(QLatin1Char('A'), QString(), [](members::TfrmEditBasicVIPCard& w) { issue(w, "N501"); }).value(1),
              QString::fromUtf8("请插入一张空卡，此卡已经发出！"));
    EXPECT_EQ(rows("N501"), 0);
    EXPECT_EQ(onCard(members::cfCardNo), QStringLiteral("N500"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toInt(), 1); // the one deposit receipt
}

TEST_F(EditorReader, RecycleBlanksTheCardAndStopsItsRow)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = 'V001', BalanceMoney = 0 WHERE CardID = 1")));
    issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, "YCB"}, {members::cfHoldName, "甲"}});
    ASSERT_EQ(onCard(members::cfHoldName), QString::fromUtf8("甲"));
    const QStringList shown = edit(QLatin1Char('F'), QStringLiteral("V001"), [](members::TfrmEditBasicVIPCard& w) {
        EXPECT_TRUE(w.chkIcCard->isChecked());
    });
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("会员信息将被冻结，卡内资料将被清除！")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT CardState FROM AAAAACW WHERE CardID = 1")).toInt(), 1);
    EXPECT_TRUE(onCard(members::cfCardNo).isEmpty());
    EXPECT_TRUE(onCard(members::cfCompanyMark).isEmpty());
    EXPECT_TRUE(onCard(members::cfHoldName).isEmpty());
}

TEST_F(EditorReader, ReadButtonLoadsTheCardInTheReaderOfThisCompanyAndHolder)
{
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAACW SET CardNo = 'V001', HolderName = '甲', HolderTel = '139' WHERE CardID = 1")));
    const auto read = [&] {
        QString loaded;
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            auto* w = dynamic_cast<members::TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w);
            ScopedMessageAnswers answers;
            w->chkIcCard->setChecked(true);
            w->edtHolderName->clear();
            w->btnLots->click(); // 读卡
            loaded = w->edtHolderName->text();
            shown = answers.texts();
            w->btnCancel->click();
        });
        members::ShowMemberCardEditor(QStringLiteral("V001"), 1, QLatin1Char('M'), nullptr);
        return shown.join(QLatin1Char('|')) + QLatin1Char('#') + loaded;
    };
    issueCard({{members::cfCardNo, "V001"}, {members::cfCompanyMark, "YCB"}, {members::cfTele, "139"}});
    EXPECT_EQ(read(), QString::fromUtf8("#甲"));
    // Another holder's telephone, another company's card: refused, nothing loaded.
    const auto rewrite = [](int field, const char* value) {
        members::TRestaurantMember& card = *members::GlobalCardComponent();
        card.SetField(field, QLatin1String(value));
        card.WriteCard(QStringLiteral("123456"));
    };
    rewrite(members::cfTele, "188");
    EXPECT_EQ(read(), QString::fromUtf8("持卡人身份验证失败，请核实！#"));
    rewrite(members::cfTele, "139");
    rewrite(members::cfCompanyMark, "XYZ");
    EXPECT_EQ(read(), QString::fromUtf8("不是本单位会员，请核实！#"));
}

// 批量发卡 of magnetic cards with the stripe's check code (读写): each card's stripe is written in
// turn with its own check code before the one call stores the cards; a stripe that cannot be
// written stops the batch and no card is issued.
TEST_F(EditorReader, BatchWritesEveryStripeBeforeTheCardsAreStored)
{
    ASSERT_NO_FATAL_FAILURE(setParam("MemberCardUseIC", QStringLiteral("3")));
    ASSERT_NO_FATAL_FAILURE(setParam("MemberMAGCardUseCheck", QStringLiteral("1")));
    WriteClientIni(QStringLiteral("MemberCardPort"), QStringLiteral("1"), QStringLiteral("ClientConfig"));
    ASSERT_TRUE(openReader(members::ReadICTypeSet::LK60X_MAG));
    members::TSimulatedCard& sim = members::SimulatedCard(members::ReadICTypeSet::LK60X_MAG);
    const auto batch = [&](bool* saved) {
        QStringList shown;
        ScopedModalHook hook([&](QDialog& d) {
            if (pickFirst(d))
                return;
            if (auto* r = dynamic_cast<members::TfrmEditLotsMember*>(&d)) {
                r->edtNoBegin->setText(QStringLiteral("101"));
                r->edtNoEnd->setText(QStringLiteral("103"));
                return r->btnLots->click();
            }
            auto* w = dynamic_cast<members::TfrmEditBasicVIPCard*>(&d);
            ASSERT_TRUE(w) << d.metaObject()->className();
            ScopedMessageAnswers answers({QStringLiteral("myok")});
            issue(*w, "");
            w->edtInitMoney->setText(QStringLiteral("0"));
            w->edtLargessSumTo->setText(QStringLiteral("0"));
            w->btnLots->click();
            shown = answers.texts();
        });
        *saved = members::ShowMemberCardEditor(QString(), 1, QLatin1Char('A'), nullptr);
        return shown;
    };
    const auto issued = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAACW WHERE CardNo IN ('00000101', '00000102', '00000103') "
                                     "AND length(CheckCode) = 3")).toInt();
    };
    bool saved = true;
    sim.magResult = -4;
    EXPECT_EQ(batch(&saved), (QStringList{QString::fromUtf8("写入失败!"), QString::fromUtf8("写卡不成功，请察看设备和卡是否就绪！")}));
    EXPECT_FALSE(saved);
    EXPECT_EQ(issued(), 0);

    sim.magResult = 0;
    const QStringList shown = batch(&saved);
    EXPECT_TRUE(saved);
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("发卡成功，卡号为：\r\n101\r\n102\r\n103"))) << shown[0].toStdString();
    EXPECT_EQ(issued(), 3);
    // Each card keeps the check code of its own stripe (three random codes all alike: one in a million).
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(DISTINCT CheckCode) FROM AAAAACW WHERE CardNo LIKE '00000%'")).toInt(), 1);
    // The last stripe written is the last card's: its number, its own check code, the issue password.
    const QString last = scalar(QStringLiteral("SELECT CardNo || CheckCode FROM AAAAACW WHERE CardNo = '00000103'")).toString();
    EXPECT_TRUE(QString::fromLatin1(sim.magTracks).contains(last + QStringLiteral("123456"))) << sim.magTracks.toStdString();
}

} // namespace cardeditorreadertest
