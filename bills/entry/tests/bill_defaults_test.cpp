// The default header of a bill type: picked through the selection dialog, stored in the client
// ini of the workstation per account set and bill type, cleared by an emptied edit, untouched by
// a cancel or a typed name.
#include "EntryFixture.h"

#include "bills/entry/checks/uEditBillDefaultConfig.h"
#include "bills/trade/tests/TradeFixture.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/AppInfo.h"
#include "forms/ModalHook.h"
#include "core/login/Settings.h"
#include "masterdata/select/uSelectBasic.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace billdefaultstest {

// Answers the selection dialog with the row named `name`, as Enter on it.
void chooseRowNamed(TfrmSelectBasic& s, const QString& name)
{
    // Row 0 is skipped as the heading, and names are compared in column 3. A missing name is
    // reported as a failure without ending the test, and no key is sent to the dialog.
    for (int r = 1; r < s.MainGrid->RowCount(); ++r)
        if (s.MainGrid->GetGridCell(3, r) == name) {
            // Enter takes the current row, so the row has to be set first.
            s.MainGrid->SetRow(r);
            QTest::keyClick(s.MainGrid, Qt::Key_Return);
            return;
        }
    ADD_FAILURE() << "no row " << name.toStdString();
}

// The tests drive the dialog through edit() and then read the client ini through stored(), so they
// check what was really written and not only what the dialog shows. One partner and one warehouse
// are enough, as each has a field of its own.
class BillDefaultsTest : public entrytest::EntryFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startEntry(QStringLiteral("TovraQX0054"), QStringLiteral("默认值")));
        // insert() returns the record's SelfID. That is what the ini keeps, while the dialog shows
        // LongName, so the tests compare IDs in the ini and names in the edits.
        partner = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "客户甲"}});
        stock = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "总仓"}});
    }

    // Opens the dialog for `billType`, hands it to `drive` with the selection dialog answered by
    // the row named `pick`.
    bool edit(int billType, const std::function<void(TfrmEditBillDefaultConfig&)>& drive, QString pick = {})
    {
        // One hook serves both dialogs. PickField, called from `drive`, opens the selection dialog
        // while the hook is still busy with the defaults dialog, so the hook is entered a second
        // time and then answers with `pick`.
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d))
                return chooseRowNamed(*s, pick);
            auto* f = qobject_cast<TfrmEditBillDefaultConfig*>(&d);
            ASSERT_TRUE(f) << d.metaObject()->className();
            EXPECT_EQ(f->windowTitle(), QStringLiteral("设置单据默认值"));
            drive(*f);
        });
        // True when the dialog was left with bbYes, false after bbCancel.
        return EditBillDefaultConfig(billType);
    }

    QString stored(int billType, TBillDefaultField field)
    {
        return ReadClientIni(BillDefaultKey(field), QStringLiteral("<none>"), BillDefaultSection(billType));
    }

    QString partner, stock;
};

TEST_F(BillDefaultsTest, PickedDefaultsAreStoredPerBillTypeAndShownAgain)
{
    EXPECT_EQ(BillDefaultSection(112), GetAccountDBName() + QStringLiteral("_BILL_112"));
    ASSERT_TRUE(edit(
        112,
        [](TfrmEditBillDefaultConfig& f) {
            f.PickField(bdClient);
            EXPECT_EQ(f.edtClient->text(), QStringLiteral("客户甲"));
            f.bbYes->click();
        },
        QStringLiteral("客户甲")));
    EXPECT_EQ(stored(112, bdClient), partner);
    EXPECT_EQ(stored(112, bdStock1), QString()) << "every key is written, empty ones empty";
    EXPECT_EQ(stored(115, bdClient), QStringLiteral("<none>")) << "another bill type has its own";
    EXPECT_EQ(ReadBillDefaults(112).Ids[bdClient], partner);

    // Shown again by name; a typed name keeps the picked record, an emptied edit clears its own.
    ASSERT_TRUE(edit(112, [](TfrmEditBillDefaultConfig& f) {
        EXPECT_EQ(f.edtClient->text(), QStringLiteral("客户甲"));
        // No record is picked here, so only the text changes; the stored ID must still be the
        // partner's, and the typed words are not looked up.
        f.edtClient->setText(QStringLiteral("随便打的"));
        f.bbYes->click();
    }));
    EXPECT_EQ(stored(112, bdClient), partner);
    ASSERT_TRUE(edit(112, [](TfrmEditBillDefaultConfig& f) {
        // Two blanks count as emptied, so the text is not compared with an empty string as it
        // stands.
        f.edtClient->setText(QStringLiteral("  "));
        f.bbYes->click();
    }));
    EXPECT_EQ(stored(112, bdClient), QString());
}

TEST_F(BillDefaultsTest, CancelLeavesTheIniAsItWas)
{
    // Written straight to the ini so that there is a value the cancelled dialog could damage.
    WriteClientIni(BillDefaultKey(bdStock1), stock, BillDefaultSection(112));
    EXPECT_FALSE(edit(
        112,
        [](TfrmEditBillDefaultConfig& f) {
            EXPECT_EQ(f.edtStock1->text(), QStringLiteral("总仓"));
            f.PickField(bdClient);
            f.edtStock1->clear();
            f.bbCancel->click();
        },
        QStringLiteral("客户甲")));
    EXPECT_EQ(stored(112, bdStock1), stock);
    EXPECT_EQ(stored(112, bdClient), QStringLiteral("<none>"));
}

TEST_F(BillDefaultsTest, APrescriptionTakesOnlyALicensedPhysicianWithOption201)
{
    // Puts the industry code back in its destructor, which also runs when an ASSERT leaves the
    // test early. `saved` is read when `profile` is created, so that must come before the
    // assignment below.
    struct Profile {
        QString saved = AppInfo().IndustryCode;
        ~Profile() { AppInfo().IndustryCode = saved; }
    } profile;
    AppInfo().IndustryCode = QStringLiteral("YY");
    insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "张医生"}, {"IsImpleDoctor", 1}});
    insert(QStringLiteral("AAAAADG"), {{"CodeName", "E02"}, {"LongName", "李店员"}, {"IsImpleDoctor", 0}});
    // The second and third rows differ in the option alone, which shows that the refusal comes
    // from the option and not from the employee.
    const struct {
        const char* employee;
        bool option201;
        bool taken;
    } cases[] = {{"张医生", true, true}, {"李店员", true, false}, {"李店员", false, true}};
    for (const auto& c : cases) {
        option(201, c.option201);
        const QString name = QString::fromUtf8(c.employee);
        QStringList shown;
        QString label, edit;
        // `this->` is needed because the local string `edit` hides the method of that name. The
        // dialog is saved in every case: a refused pick leaves the field unfilled but does not
        // block bbYes.
        ASSERT_TRUE(this->edit(
            107,
            [&](TfrmEditBillDefaultConfig& f) {
                label = f.Labels[bdPerson]->text();
                ScopedMessageAnswers answers;
                f.PickField(bdPerson);
                shown = answers.texts();
                edit = f.edtPerson->text();
                f.bbYes->click();
            },
            name));
        EXPECT_EQ(label, QStringLiteral("开单医生"));
        EXPECT_EQ(shown.isEmpty(), c.taken) << c.employee << c.option201;
        if (!c.taken)
            EXPECT_EQ(shown, QStringList{QStringLiteral("处方单经手人必须为执业医师，请重新选择！")});
        EXPECT_EQ(edit == name, c.taken) << c.employee << c.option201;
        // Empties the saved person so that the next case does not open with the employee of this
        // one.
        WriteClientIni(BillDefaultKey(bdPerson), QString(), BillDefaultSection(107));
    }
}

// The trading window's 默认单头: the defaults saved in the dialog fill the open bill's header at
// once and every new bill of that type, and a bill posted with them books to those records.
class TradeDefaultsTest : public tradetest::TradeFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("TovraQX0054"))); }

    // 默认单头 of `f`, each of `picks` (field, row name) picked and saved, or cancelled.
    void defaults(TfrmBillSellBuy& f, const QList<QPair<TBillDefaultField, QString>>& picks, bool save = true)
    {
        // Shared with the hook by reference: the loop sets it before each PickField, and the
        // selection dialog opened by that call reads it when the hook is entered again.
        QString pick;
        bool opened = false;
        ScopedModalHook hook([&](QDialog& d) {
            if (auto* s = qobject_cast<TfrmSelectBasic*>(&d))
                return chooseRowNamed(*s, pick);
            auto* e = qobject_cast<TfrmEditBillDefaultConfig*>(&d);
            ASSERT_TRUE(e) << d.metaObject()->className();
            opened = true;
            for (const auto& p : picks) {
                pick = p.second;
                e->PickField(p.first);
            }
            (save ? e->bbYes : e->bbCancel)->click();
        });
        ASSERT_EQ(f.tbDefaultBill->text(), QStringLiteral("默认单头"));
        f.tbDefaultBill->trigger();
        EXPECT_TRUE(opened);
    }

    static QString head(const TfrmBillSellBuy& f)
    {
        // Joins text and ID of partner, warehouse and person, so one comparison catches a name
        // shown without its record or the reverse. An untouched header gives "= = =".
        return f.Client_Edit->text() + QLatin1Char('=') + f.ClientID + QLatin1Char(' ') + f.stock_edit->text()
               + QLatin1Char('=') + f.StockID + QLatin1Char(' ') + f.person_edit->text() + QLatin1Char('=') + f.PersonID;
    }
};

TEST_F(TradeDefaultsTest, SavedDefaultsFillTheOpenBillAndEveryNewBillOfItsType)
{
    const QString person = insert(QStringLiteral("AAAAADG"), {{"CodeName", "E01"}, {"LongName", "张三"}});
    // Gives the supplier a price mode that can be recognised later, to show that a default loads
    // the partner's data and not just its name and ID.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AAAAABY SET ApplyPriceMode = 2 WHERE SelfID = '%1'").arg(supplier)));
    TfrmBillSellBuy* f = open(112);
    // Taken before any default is saved; the sale bill opened further down is compared with it.
    const QString empty = head(*f);
    ASSERT_NO_FATAL_FAILURE(defaults(*f, {{bdClient, QStringLiteral("供应商乙")}, {bdStock1, QStringLiteral("总仓")},
                                          {bdPerson, QStringLiteral("张三")}}));
    const QString filled = QStringLiteral("供应商乙=%1 总仓=%2 张三=%3").arg(supplier, warehouse, person);
    EXPECT_EQ(head(*f), filled) << "applied at once";
    EXPECT_EQ(f->ClientPriceMode, 2) << "the partner's price mode comes with it";

    TfrmBillSellBuy* again = open(112);
    EXPECT_EQ(head(*again), filled) << "a new bill of the type";
    TfrmBillSellBuy* sale = open(115);
    EXPECT_EQ(head(*sale), empty) << "another bill type keeps its own";

    // Cancelling applies nothing: the header the user changed stays.
    pick(sale->Client_Edit, QStringLiteral("C01"));
    // The supplier is picked in the dialog and then cancelled, so a header refreshed in spite of
    // the cancel would show up as a changed ClientID.
    ASSERT_NO_FATAL_FAILURE(defaults(*sale, {{bdClient, QStringLiteral("供应商乙")}}, false));
    EXPECT_EQ(sale->ClientID, customer);

    // The defaults are the bill's records: the receipt books to that supplier and warehouse.
    goodsRow(*again, 1, goodsCode(0), QStringLiteral("4"), QStringLiteral("10"));
    {
        ScopedMessageAnswers answers;
        again->tbSave->trigger();
        // A posting that is turned down would show a message, so an empty list is required before
        // the tables are read.
        ASSERT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
    }
    // Only `again` is posted, with 4 pieces of goods[0], so the stock of that goods in the default
    // warehouse must come to exactly 4.
    EXPECT_EQ(one(QStringLiteral("SELECT SUM(Quantity) FROM AAAAAEY WHERE WareID = '%1' AND StockID = '%2'")
                      .arg(goods[0], warehouse))
                  .toDouble(),
              4);
    EXPECT_EQ(one(QStringLiteral("SELECT ClientID FROM AAAAABG WHERE BillType = 112")).toString(), supplier);
}

TEST_F(TradeDefaultsTest, AnEmptiedDefaultLeavesTheHeaderAsItIs)
{
    // Both keys are written before the bill is opened, because opening applies the defaults.
    WriteClientIni(BillDefaultKey(bdClient), customer, BillDefaultSection(115));
    WriteClientIni(BillDefaultKey(bdStock1), QString(), BillDefaultSection(115));
    TfrmBillSellBuy* f = open(115);
    // The partner is filled and the other two stay blank, so the header reads "客户甲=", the ID, then
    // " =" twice.
    EXPECT_EQ(head(*f), QStringLiteral("客户甲=%1 =").arg(customer) + QStringLiteral(" ="));
    pick(f->stock_edit, QStringLiteral("K01"));
    // Applied a second time, now over a warehouse picked by hand: the empty stored value must not
    // wipe it.
    f->ApplyDefaultHeader();
    EXPECT_EQ(f->StockID, warehouse) << "an empty value is no default";
}

} // namespace billdefaultstest
