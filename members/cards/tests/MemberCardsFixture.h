#pragma once
// The member-card services against an in-process server: a customer, three goods, card types,
// three cards (V001 stored value 30 with overdraft 10, V002 on member-day rules, V003 stopped),
// the ID-card medium, and the workstation's simulated readers.
#include "masterdata/cards/CardComponent.h"
#include "masterdata/cards/CardReader.h"
#include "masterdata/cards/SimulatedCard.h"
#include "members/cards/tests/SimulatedReader.h"

#include "forms/FormsSetup.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "server/schema/Schema.h"
#include "tests/support/InProcessLogin.h"

#include <gtest/gtest.h>

namespace membercardstest {

namespace members = ycb::members;

class MemberCards : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(QStringLiteral("cards"), QStringLiteral("会员")));
        InstallMessageForms();
        QString id;
        schema::insertTreeRow(*db, QStringLiteral("AAAAABY"), QStringLiteral("00000"), {{"LongName", "会员甲"}}, &customer);
        for (int i = 0; i < 3; ++i) {
            schema::insertTreeRow(*db, QStringLiteral("AAAAAFT"), QStringLiteral("00000"),
                                  {{"LongName", QStringLiteral("商品%1").arg(i)}}, &id);
            goods << id;
        }
        // Goods 0: member price 8, member discount 95, 2 points a unit; goods 1: nothing of its own
        // (0 price, 100 discount) and 1 point; goods 2 earns no points.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "UPDATE AAAAAFT SET MemberPrice1 = 8, VipMemberDis1 = 95, IsWareIntegral = 1, WareIntegralValue = 2 WHERE SelfID = '%1';"
            "UPDATE AAAAAFT SET MemberPrice1 = 0, VipMemberDis1 = 100, IsWareIntegral = 1, WareIntegralValue = 1 WHERE SelfID = '%2';"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, PriceFieldName, DiscountFieldName) "
            "VALUES(1, '金卡', 90, 1, 'MemberPrice1', 'VipMemberDis1');"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount, IsSaveCard, DaySoleVipDiscount, DaySoleVipPrice, "
            "PriceFieldName, DiscountFieldName) VALUES(2, '日卡', 85, 0, 1, 1, 'MemberPrice1', 'VipMemberDis1');"
            "INSERT INTO AAAAACZ(MemberTypeID, MemberTypeName, Discount) VALUES(3, '普卡', 0);"
            "INSERT INTO AAAAACS(MemberTypeID, PerMoney, Integral, BaseMoney) VALUES(1, 100, 1, 50);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID, BalanceMoney, LimitOverdrawMoney, PassWord, "
            "IntegralFirst) VALUES(1, 1, 'V001  ', 0, '%3', 30, 10, '123', 100);"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID) VALUES(2, 2, 'V002', 0, '%3');"
            "INSERT INTO AAAAACW(CardID, MemberTypeID, CardNo, CardState, ClientID) VALUES(3, 3, 'V003', 1, '%3');")
                                 .arg(goods[0], goods[1], customer)));
        setParam("MemberCardUseIC", "2");
    }

    void TearDown() override
    {
        members::CloseCardReader();
        members::ResetSimulatedCards();
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    void setParam(const char* name, const QString& value)
    {
        store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue) VALUES(?, ?) "
                                                   "ON CONFLICT(SubName) DO UPDATE SET SubValue = excluded.SubValue"));
        s.bindAll({QString::fromLatin1(name), value});
        s.step();
        ASSERT_TRUE(LoadSysParams());
    }

    // The workstation's reader of this kind, the simulated device behind it, as the global component.
    bool openReader(members::ReadICTypeSet kind) { return cardreadertest::openSimulatedReader(kind); }

    // Issues the card in the global reader as the card editor does: the issue password, then every field.
    void issueCard(std::initializer_list<std::pair<int, const char*>> fields)
    {
        members::TRestaurantMember& card = *members::GlobalCardComponent();
        for (const auto& [field, value] : fields)
            card.SetField(field, QString::fromUtf8(value));
        ASSERT_TRUE(card.ChangeCardPassword(true));
        card.WriteCard(members::IssuePasswordText().isEmpty() ? card.WriteCardPassWord : members::IssuePasswordText());
    }

    double cardNumber(int field) { return members::GlobalCardComponent()->ReadNumber(field).toDouble(); }

    QByteArray savedHome;
    QString customer;
    QStringList goods;
};

} // namespace membercardstest
