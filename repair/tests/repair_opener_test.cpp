// The auto-repair bill opener over every kind of bill type: the store mode, the rights, the view
// letters, the own-bill test, the auto-parts forms of existing bills and the repair-order windows.
#include "bills/framework/BillOpener.h"
#include "repair/order/RepairBillOpener.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using namespace ycb::bills;

// Runs the opener against recorders instead of windows. The hooks read the members below when they
// are called, so a test may change the deployment letter, the rights or the own bill after SetUp.
// What the opener does ends up as texts in opened and messages and as flags in redraws.
class RepairOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are one object shared by the whole process, so the present ones are copied
        // before they are overwritten and TearDown assigns the copy back.
        saved = OpenerHooks();
        BillOpenerHooks& h = OpenerHooks();
        h.deploymentMode = [this] { return deployment; };
        h.isShopBillType = [](int t) { return t == 171 || t == 117; };
        // Kind 1 is the view right and kind 2 the entry right. The hook reports a refusal only
        // when told to, so a case that expects kNoEntry alone also proves that the entry right was
        // asked for silently.
        h.checkBillRight = [this](int, int kind, bool tell) {
            if (tell && !rights.contains(kind))
                messages << QStringLiteral("rights");
            return rights.contains(kind);
        };
        h.isOwnBill = [this](int id) { return id == 0 || id == ownBill; };
        h.showMessage = [this](const QString& text, const QString& caption) { messages << caption + QLatin1Char(':') + text; };
        h.setClientRedraw = [this](bool on) { redraws << on; };
        h.familyNotBuilt = [this](BillFamily, const BillOpenRequest& r) { opened << QStringLiteral("none %1").arg(r.billType); };
        // The letters land crosswise: the mode letter given to the opener arrives as the request's
        // state and the action as its mode. A new bill opened with 'B' and 'E' is therefore logged
        // as "std 0 BE".
        const auto log = [this](const char* form) {
            return [this, form](const BillOpenRequest& r) {
                opened << QStringLiteral("%1 %2 %3%4").arg(QLatin1String(form)).arg(r.billId).arg(r.state).arg(r.mode);
            };
        };
        for (BillFamily f : {BillFamily::Order, BillFamily::Trade, BillFamily::Retail, BillFamily::Production,
                             BillFamily::StockChange, BillFamily::Money, BillFamily::Service, BillFamily::Voucher})
            RegisterFamilyOpener(f, log("std"));
        for (BillFamily f : {BillFamily::Order, BillFamily::Trade, BillFamily::Retail, BillFamily::Production,
                             BillFamily::StockChange})
            RegisterPartsVariantOpener(f, log("qp"));
        RegisterPartsVariantOpener(BillFamily::Money, {}); // its auto-parts form is not there
        // The repair-order openers get the type, the ID and the action but no mode letter, hence
        // texts such as "repair251 0 E".
        for (int t = 251; t <= 255; ++t)
            RegisterRepairBillOpener(t, [this](int type, int id, QChar action, const BillChangeCallback&) {
                opened << QStringLiteral("repair%1 %2 %3").arg(type).arg(id).arg(action);
            });
    }
    void TearDown() override
    {
        // The recorders hold a pointer to this fixture, so the hooks and the repair and auto-parts
        // registrations are taken back before it is destroyed.
        OpenerHooks() = saved;
        for (int t = 251; t <= 255; ++t)
            RegisterRepairBillOpener(t, {});
        for (BillFamily f : {BillFamily::Order, BillFamily::Trade, BillFamily::Retail, BillFamily::Production,
                             BillFamily::StockChange})
            RegisterPartsVariantOpener(f, {});
    }

    BillOpenerHooks saved;
    QChar deployment = QLatin1Char('d');
    QList<int> rights{1, 2};
    // With 0 no stored bill is the user's own; a new bill, ID 0, passes the own-bill test in any
    // case.
    int ownBill = 0;
    QStringList messages, opened;
    QList<bool> redraws;
};

// The expected texts carry the caption and a colon in front, as the showMessage recorder joins
// them.
const QString kStore = QStringLiteral("提示:门店版，不能使用该单据，请在总店中使用！");
const QString kNoEntry = QStringLiteral("提示:你没有录入单据的权限，请与管理员联系！");
const QString kOthers = QStringLiteral("错误:您没有权限查看别人的单据，请与管理员联系！");

TEST_F(RepairOpener, OpensEachTypeInItsFormOrRefusesWithItsMessage)
{
    struct Case {
        const char* what;
        char deploy;
        int type, id;
        char mode, action;
        // Flag 0 gives an existing bill its auto-parts form and a new bill the standard one; 1
        // asks for the auto-parts form of a new bill, 2 for the standard form of an existing one.
        int variant;
        QList<int> rights;
        int own; // the ID of the user's own bill
        bool result;
        QString opened; // empty: nothing
        QString message;
    } cases[] = {
        {"store: a store-usable type", 'm', 171, 0, 'B', 'E', 0, {1, 2}, 0, true, "std 0 BE", ""},
        {"store: a head-office type", 'm', 181, 0, 'B', 'E', 0, {1, 2}, 0, false, "", kStore},
        {"store: the repair order", 'm', 251, 0, 'B', 'E', 0, {1, 2}, 0, true, "repair251 0 E", ""},
        {"store: the quick service", 'm', 255, 7, ' ', 'I', 0, {1}, 7, true, "repair255 7 I", ""},
        {"a chain client is not refused", 'j', 181, 0, 'B', 'E', 0, {1, 2}, 0, true, "std 0 BE", ""},
        {"print becomes view, blank mode D", 'd', 112, 3, ' ', 'P', 2, {1}, 3, true, "std 3 DI", ""},
        {"read-only becomes view", 'd', 251, 3, ' ', 'D', 0, {1}, 3, true, "repair251 3 I", ""},
        {"timed edit stays, blank mode B", 'd', 133, 0, ' ', 'T', 0, {1, 2}, 0, true, "std 0 BT", ""},
        {"a given mode letter stays", 'd', 133, 4, 'D', 'I', 2, {1}, 4, true, "std 4 DI", ""},
        {"edit without the entry right", 'd', 112, 0, 'B', 'E', 0, {1}, 0, false, "", kNoEntry},
        {"edit of another's bill: no own-bill test", 'd', 112, 9, 'B', 'E', 2, {1, 2}, 0, true, "std 9 BE", ""},
        {"view without the view right", 'd', 112, 9, 'D', 'I', 0, {2}, 9, false, "", "rights"},
        {"view of another's bill", 'd', 112, 9, 'D', 'I', 0, {1}, 0, false, "", kOthers},
        {"view of another's repair order", 'd', 252, 9, 'D', 'I', 0, {1}, 0, false, "", kOthers},
        {"another's on-site service bill", 'd', 179, 9, 'D', 'I', 0, {1}, 0, true, "std 9 DI", ""},
        {"another's retail bill", 'd', 117, 9, 'D', 'I', 0, {1}, 0, true, "qp 9 DI", ""},
        {"existing bill, flag 0: auto-parts form", 'd', 112, 5, 'D', 'I', 0, {1}, 5, true, "qp 5 DI", ""},
        {"existing bill, flag 2: standard form", 'd', 112, 5, 'D', 'I', 2, {1}, 5, true, "std 5 DI", ""},
        {"new bill, flag 0: standard form", 'd', 112, 0, 'B', 'E', 0, {1, 2}, 0, true, "std 0 BE", ""},
        {"new bill, flag 1: auto-parts form", 'd', 105, 0, 'B', 'E', 1, {1, 2}, 0, true, "qp 0 BE", ""},
        {"300 has one form whatever the flag", 'd', 300, 0, 'B', 'E', 1, {1, 2}, 0, true, "std 0 BE", ""},
        {"196 has one form whatever the flag", 'd', 196, 5, 'D', 'I', 1, {1}, 5, true, "std 5 DI", ""},
        {"the voucher has one form", 'd', 181, 5, 'D', 'I', 0, {1}, 5, true, "std 5 DI", ""},
        {"a money bill before its auto-parts form exists", 'd', 171, 5, 'D', 'I', 0, {1}, 5, true, "std 5 DI", ""},
        {"the production bill in its auto-parts form", 'd', 119, 5, 'D', 'E', 0, {1, 2}, 0, true, "qp 5 DE", ""},
        {"a type without a window", 'd', 250, 0, 'B', 'E', 0, {1, 2}, 0, true, "", ""},
    };
    // One fixture serves all the cases, so the answers are set and the three logs emptied before
    // each call. EXPECT with the case's text lets the remaining cases run after a failure.
    for (const Case& c : cases) {
        deployment = QLatin1Char(c.deploy);
        rights = c.rights;
        ownBill = c.own;
        messages.clear();
        opened.clear();
        redraws.clear();
        const bool ok = OpenBillByType_QX(nullptr, c.type, c.id, QLatin1Char(c.mode), QLatin1Char(c.action), c.variant, {});
        EXPECT_EQ(ok, c.result) << c.what;
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << c.what;
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.what;
        if (ok) {
            // The list must hold something before its front and back are read. Painting goes off
            // first and is on again at the end, whatever happens in between.
            ASSERT_FALSE(redraws.isEmpty()) << c.what;
            EXPECT_FALSE(redraws.front()) << c.what;
            EXPECT_TRUE(redraws.back()) << c.what;
        } else {
            EXPECT_TRUE(redraws.isEmpty()) << "a refusal leaves the painting alone: " << c.what;
        }
    }
}

TEST_F(RepairOpener, TheTillKeepsTheDesktopPainting)
{
    // Type 118 switches the painting back on as its very next step. Only the first two entries are
    // compared, since more may follow.
    ASSERT_TRUE(OpenBillByType_QX(nullptr, 118, 0, QLatin1Char('B'), QLatin1Char('E'), 0, {}));
    ASSERT_GE(redraws.size(), 2);
    EXPECT_EQ(redraws.mid(0, 2), (QList<bool>{false, true}));
}

TEST_F(RepairOpener, ARepairOrderWithoutItsWindowIsReportedNotOpened)
{
    // An empty function replaces the recorder from SetUp. The call still returns true, and the
    // familyNotBuilt hook logs the type; type 250 in the table above also returns true but logs
    // nothing.
    RegisterRepairBillOpener(253, {});
    EXPECT_TRUE(OpenBillByType_QX(nullptr, 253, 0, QLatin1Char('B'), QLatin1Char('E'), 0, {}));
    EXPECT_EQ(opened, QStringList{QStringLiteral("none 253")});
}

TEST_F(RepairOpener, NewBillsFromTheMenuAndTheInstalledSlots)
{
    // A type of 0 or less is refused without a message. For a real type the last argument picks
    // the form: 1 the auto-parts one, 0 the standard one.
    EXPECT_FALSE(OpenNewBill_QX(nullptr, 0, 0));
    EXPECT_FALSE(OpenNewBill_QX(nullptr, -1, 1));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(OpenNewBill_QX(nullptr, 141, 1));
    EXPECT_TRUE(OpenNewBill_QX(nullptr, 141, 0));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("qp 0 BE"), QStringLiteral("std 0 BE")}));

    // The two slots are global and TearDown does not know them, so the test puts them back itself.
    // It uses only EXPECT after this point, so a failed check cannot skip the restoring lines.
    const NewBillProcType newBefore = NewBillProc;
    const OpenBillProcType openBefore = OpenBillProc;
    InstallRepairBillOpener();
    opened.clear();
    deployment = QLatin1Char('m');
    EXPECT_TRUE(NewBillProc(nullptr, 251, 0));
    EXPECT_TRUE(OpenBillProc(nullptr, 254, 0, QLatin1Char(' '), QLatin1Char('E'), 0, {}));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("repair251 0 E"), QStringLiteral("repair254 0 E")}));
    NewBillProc = newBefore;
    OpenBillProc = openBefore;
}

TEST(RepairBillTypes, OnlyTheFiveRepairOrderTypes)
{
    // 250 and 256 are the neighbours just outside the range 251 to 255.
    for (int t : {0, 250, 256, 300, 117, 181})
        EXPECT_FALSE(IsQXBillType(t)) << t;
    for (int t = 251; t <= 255; ++t)
        EXPECT_TRUE(IsQXBillType(t)) << t;
}

} // namespace
