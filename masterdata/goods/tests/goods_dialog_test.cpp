// The goods dialog against an in-process server: the checks before anything is sent, the short
// name filled from the full name, and a refused barcode shown while the dialog keeps its values.
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/server/Calls.h"
#include "core/server/Connection.h"
#include "core/server/DataModule.h"
#include "masterdata/RecordEdit.h"
#include "masterdata/goods/GoodsEdit.h"
#include "server/store/Db.h"
#include "tests/support/InProcessLogin.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <gtest/gtest.h>

namespace {

const QString kSet = QStringLiteral("TovraQX0011");

// Logs in to an in-process server and answers each modal dialog through one hook. A test queues a
// script for the goods dialog, then calls EditBasicInfoRecord, which runs the script while the
// dialog is open.
class GoodsDialog : public testsupport::InProcessLogin {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startAndLogin(kSet, QStringLiteral("商品")));
        InstallMessageForms();
        InstallGoodsEditor();
        dialogs = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            // An empty queue is what marks a dialog as a message box. Queue one script at a time:
            // with a second one waiting, a box raised by the first would be handed that script
            // instead of being recorded.
            if (scripts.empty()) {
                // A message box: remember what it said.
                QStringList texts;
                for (QLabel* l : d.findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        texts << l->text();
                messages << texts.join(QLatin1Char(' '));
                d.reject();
                return;
            }
            auto script = scripts.front();
            // Popped before it runs, so the queue is already empty when the script's own clicks
            // raise message boxes.
            scripts.pop_front();
            script(d);
        });
    }
    void TearDown() override
    {
        // The hook's lambda points to this fixture, so it is removed before the client is shut
        // down.
        dialogs.reset();
        stopClient();
    }

    // A missing edit fails the test by name, but the assertion leaves only this helper; the
    // calling script goes on.
    static void type(QDialog& d, const QString& name, const QString& text)
    {
        auto* e = d.findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name.toStdString();
        e->setText(text);
    }

    // The click is handled before it returns, boxes included, so the next line of a script already
    // sees the outcome.
    static void ok(QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("Ok_Button"))->click(); }

    // Adds one goods record under the root class, using the name as its code too. The result is
    // that of EditBasicInfoRecord, with the new record's id in newId.
    bool addGoods(const QString& name, const QString& barcode, QString& newId)
    {
        scripts.push_back([=](QDialog& d) {
            type(d, QStringLiteral("LongNameEdit"), name);
            type(d, QStringLiteral("CodeNameEdit"), name);
            type(d, QStringLiteral("BarCodeEdit"), barcode);
            ok(d);
        });
        return EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, 'P', 'F', {}, 1, newId);
    }

    std::unique_ptr<ScopedModalHook> dialogs;
    std::deque<std::function<void(QDialog&)>> scripts;
    QStringList messages;
};

TEST_F(GoodsDialog, ChecksTheNameBeforeSaving)
{
    QString kept;
    // One dialog, three attempts: a reserved name padded with blanks, a name of blanks alone, and
    // a good one. The first two must each raise a box and leave the dialog usable for the next.
    scripts.push_back([&](QDialog& d) {
        type(d, QStringLiteral("CodeNameEdit"), QStringLiteral("G01"));
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral(" 库存商品 "));
        ok(d);
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral("   "));
        ok(d);
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral("苏打饼干原味"));
        ok(d);
        kept = d.findChild<QLineEdit*>(QStringLiteral("NameEdit"))->text();
    });
    QString id;
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, 'P', 'F', {}, 1, id));
    // An assertion rather than an expectation, because the lines below index into messages.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("全名不能为库存商品!"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].contains(QStringLiteral("全名不能为空!"))) << messages[1].toStdString();
    // The blank short name took the first four characters of the first checked name.
    EXPECT_EQ(kept, QStringLiteral(" 库存商"));
    // Leaves out the root row and expects one record, so neither refused attempt may have written
    // anything.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM AAAAAFT WHERE SelfID <> '00000'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LongName FROM AAAAAFT WHERE SelfID = '%1'").arg(id)).toString(),
              QStringLiteral("苏打饼干原味"));
}

TEST_F(GoodsDialog, ARefusedBarcodeKeepsTheDialogOpen)
{
    QString first, second;
    // Puts barcode 6901 into use, so that the second record collides with it.
    ASSERT_TRUE(addGoods(QStringLiteral("矿泉水"), QStringLiteral("6901"), first));
    QString stillThere;
    scripts.push_back([&](QDialog& d) {
        type(d, QStringLiteral("LongNameEdit"), QStringLiteral("纯净水"));
        type(d, QStringLiteral("CodeNameEdit"), QStringLiteral("W02"));
        type(d, QStringLiteral("BarCodeEdit"), QStringLiteral("6901"));
        ok(d);
        // Read after the refusal and before the correction, which shows that the typed name
        // outlived the failed save.
        stillThere = d.findChild<QLineEdit*>(QStringLiteral("LongNameEdit"))->text();
        type(d, QStringLiteral("BarCodeEdit"), QStringLiteral("6902"));
        ok(d);
    });
    ASSERT_TRUE(EditBasicInfoRecord(nullptr, QStringLiteral("00000"), 0, 'P', 'F', {}, 1, second));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("商品条码相同！"))) << messages[0].toStdString();
    EXPECT_EQ(stillThere, QStringLiteral("纯净水"));
    // Looks up the second record by its returned id: the corrected barcode was stored, not the
    // refused one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BarCode FROM AAAAAFT WHERE SelfID = '%1'").arg(second)).toString(),
              QStringLiteral("6902"));
}

// A new goods form starts empty, whether it is the first entry of a class or an add beside a
// record, copying nothing of the class it is opened on; its number fields read 0 in both.
TEST_F(GoodsDialog, NewFormsStartEmptyWithTheirNumbersAtZero)
{
    QString first;
    // Supplies the existing record that the 'A' case is opened beside. It also gives that case a
    // name which must not turn up in the new form.
    ASSERT_TRUE(addGoods(QStringLiteral("机油"), QString(), first));
    const struct {
        const char* what;
        QString selfId;
        QChar op;
    } opens[] = {{"first entry of the root", QStringLiteral("00000"), 'F'}, {"add beside a goods", first, 'A'}};
    QList<QMap<QString, QString>> forms;
    for (const auto& o : opens) {
        scripts.push_back([&forms](QDialog& d) {
            QMap<QString, QString> shown;
            // Collects the named edits that would show with the dialog open, hidden ones left out.
            // The dialog is then rejected, so nothing is saved and the second form meets the same
            // data as the first.
            for (QLineEdit* e : d.findChildren<QLineEdit*>())
                if (!e->objectName().isEmpty() && e->isVisibleTo(&d))
                    shown.insert(e->objectName(), e->text());
            forms << shown;
            d.reject();
        });
        QString id;
        EXPECT_FALSE(EditBasicInfoRecord(nullptr, o.selfId, 0, 'P', o.op, {}, 1, id)) << o.what;
    }
    ASSERT_EQ(forms.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(opens[i].what);
        EXPECT_EQ(forms[i].value(QStringLiteral("LongNameEdit")), QString());
        // 00000 is the id of the root class the first form is opened on; it must not be carried
        // over as the code.
        EXPECT_NE(forms[i].value(QStringLiteral("CodeNameEdit")), QStringLiteral("00000"));
        // A field absent from the collected map reads as empty text, so these checks also require
        // the six edits to be visible.
        for (const char* number : {"DayEdit", "EditRepairDate", "edtMinOrderQty", "EditComeTaxRate", "EditOutTaxRate",
                                   "edtReferQtyRate"})
            EXPECT_EQ(forms[i].value(QLatin1String(number)), QStringLiteral("0")) << number;
        // Compares the whole maps, so the add beside a record must match the first entry in each
        // visible edit, including those not named above.
        EXPECT_EQ(forms[i], forms[0]);
    }
}

} // namespace
