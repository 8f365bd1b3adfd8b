#pragma once
// An in-process account set with opened books, one warehouse, a customer, a supplier and three
// goods, and the steps a user takes in the trading bill window: picking header values by
// typing a name and Enter, typing goods codes, quantities and prices into the grid, posting.
#include "bills/framework/BillOpener.h"
#include "bills/source/uQueryCommBuyAndSals.h"
#include "bills/trade/TradeCalls.h"
#include "bills/trade/uBill_SellBuy.h"
#include "controls/edit/ExEdit.h"
#include "controls/grid/StringExGrid.h"
#include "forms/FormsSetup.h"
#include "forms/MessageForm.h"
#include "forms/ModalHook.h"
#include "core/login/LoginContext.h"
#include "core/login/SysParams.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "server/schema/Schema.h"
#include "server/store/Db.h"
#include "tests/support/InProcessLogin.h"

#include <QDate>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace tradetest {

struct OrderLine {
    int goods;
    double quantity;
    double price;
};

class TradeFixture : public testsupport::InProcessLogin {
protected:
    void startTrade(const QString& set)
    {
        savedHome = qgetenv("YCB_HOME");
        qputenv("YCB_HOME", dir.path().toUtf8());
        ASSERT_NO_FATAL_FAILURE(startAndLogin(set, QStringLiteral("贸易")));
        InstallMessageForms();
        InstallSellBuyBills();
        // A dialog nobody expected is recorded and cancelled instead of waiting for a user.
        unexpected = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            unexpectedDialogs << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(':') + d.windowTitle();
        });
        seed();
        ycb::bills::TradeSystemAccounts(true);
    }

    void TearDown() override
    {
        for (QPointer<TfrmBillSellBuy>& w : windows)
            delete w.data();
        windows.clear();
        EXPECT_TRUE(unexpectedDialogs.isEmpty()) << unexpectedDialogs.join(QLatin1Char('|')).toStdString();
        unexpected.reset();
        for (int n : options)
            SetSysOption(n, false);
        ResetKindDecimals();
        stopClient();
        if (savedHome.isEmpty())
            qputenv("YCB_HOME", qgetenv("YCB_TEST_HOME"));
        else
            qputenv("YCB_HOME", savedHome);
    }

    void option(int n)
    {
        SetSysOption(n, true);
        options << n;
    }

    QString insert(const QString& table, const QVariantMap& values)
    {
        QString id, error;
        EXPECT_GT(schema::insertTreeRow(*db, table, QStringLiteral("00000"), values, &id, &error), 0)
            << error.toStdString();
        return id;
    }

    void seed()
    {
        const QString year = QString::number(QDate::currentDate().year());
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '1' WHERE SubName = 'INIOVER';"
                                "UPDATE AAAAAFH SET SubValue = '%1' WHERE SubName = 'FiscalYear';"
                                "UPDATE AAAAAFH SET SubValue = '%1-01-01' WHERE SubName = 'StartDate';")
                     .arg(year));
        warehouse = insert(QStringLiteral("AAAAAEO"), {{"CodeName", "K01"}, {"LongName", "总仓"}});
        customer = insert(QStringLiteral("AAAAABY"), {{"CodeName", "C01"}, {"LongName", "客户甲"}});
        supplier = insert(QStringLiteral("AAAAABY"), {{"CodeName", "S01"}, {"LongName", "供应商乙"}});
        const char* names[] = {"机油滤清器", "刹车片", "火花塞"};
        for (int i = 0; i < 3; ++i)
            goods << insert(QStringLiteral("AAAAAFT"),
                            {{"CodeName", QStringLiteral("P00%1").arg(i + 1)}, {"LongName", QString::fromUtf8(names[i])}});
    }

    QString goodsCode(int i) const { return QStringLiteral("P00%1").arg(i + 1); }

    TfrmBillSellBuy* open(int billType)
    {
        TfrmBillSellBuy* f = OpenSellBuyBill(billType, 0, QLatin1Char('B'), QLatin1Char('E'));
        EXPECT_TRUE(f);
        if (f)
            windows << QPointer<TfrmBillSellBuy>(f);
        return f;
    }

    // Types a code into a header edit and presses Enter: the picker takes the one record of
    // that code without showing its window.
    static void pick(TExEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Enters a cell, types its text and leaves it for the memo column.
    static void type(TfrmBillSellBuy& f, int row, int col, const QString& text)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(col);
        g->SetGridCell(col, row, text);
        g->SetColByColIndex(col == sbcol::Memo ? sbcol::Name : sbcol::Memo);
    }

    static void goodsRow(TfrmBillSellBuy& f, int row, const QString& code, const QString& qty, const QString& price)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(sbcol::Code);
        g->SetGridCell(sbcol::Code, row, code);
        int key = Qt::Key_Return;
        f.MainGridKeyDown(key, Qt::NoModifier);
        type(f, row, sbcol::Qty, qty);
        if (!price.isNull()) // a null price keeps the one the row was given
            type(f, row, sbcol::Price, price);
    }

    void header(TfrmBillSellBuy& f, const QString& partner)
    {
        if (!partner.isEmpty())
            pick(f.Client_Edit, partner);
        pick(f.stock_edit, QStringLiteral("K01"));
    }

    void pay(TfrmBillSellBuy& f, const QString& amount)
    {
        f.Label_PayAccountClick();
        f.Money_edit->setText(amount);
        f.edtBillDateExit(f.Money_edit);
    }

    QVariant one(const QString& sql) { return scalar(sql); }
    int count(const QString& table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // An order as the order window stores it (that window is not part of this program yet):
    // master and goods lines, nothing delivered.
    qint64 storeOrder(int billType, const QString& partner, const QString& number, const QList<OrderLine>& lines)
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        store::Stmt m(db->handle(), QStringLiteral("INSERT INTO AAAAABJ (BillType, Draft, Number, Date, ToDate, CompanyID, "
                                                   "ClientID, PayeeID, StockID, summary) VALUES (?, 0, ?, ?, ?, '00001', ?, ?, ?, ?)"));
        m.bindAll({billType, number, today, today, partner, partner, warehouse, QStringLiteral("订货")});
        m.step();
        EXPECT_TRUE(m.error().isEmpty()) << m.error().toStdString();
        const qint64 id = db->lastInsertRowId();
        for (const OrderLine& l : lines) {
            store::Stmt s(db->handle(), QStringLiteral("INSERT INTO AAAAAAX (BillID, BillType, Date, CompanyID, ClientID, StockID, "
                                                       "WareID, Quantity, UnitRate, Price, Discount, DiscountPrice, TaxPrice, "
                                                       "Orientation) VALUES (?, ?, ?, '00001', ?, ?, ?, ?, 1, ?, 1, ?, ?, 1001)"));
            s.bindAll({id, billType, today, partner, warehouse, goods[l.goods], l.quantity, l.price, l.price, l.price});
            s.step();
            EXPECT_TRUE(s.error().isEmpty()) << s.error().toStdString();
        }
        return id;
    }

    double delivered(qint64 orderId, int goodsIndex)
    {
        return one(QStringLiteral("SELECT ToQuantity FROM AAAAAAX WHERE BillID = %1 AND WareID = '%2'")
                       .arg(orderId)
                       .arg(goods[goodsIndex]))
            .toDouble();
    }

    // What the picker showed in each step, and the choice made there.
    struct PickerSeen {
        QStringList bills;  // numbers of the listed bills
        QStringList lines;  // "code:open quantity" of the listed lines
    };

    // Answers the picker when `d` is it: the bill numbered `only` (else the first one, or none
    // when the bill list is empty, which closes the picker), then every line. What it listed goes
    // to `seen`.
    static void answerPicker(QDialog& d, PickerSeen& seen, const QString& only = QString())
    {
        auto* p = qobject_cast<TfrmQueryCommBuyAndSals*>(&d);
        if (!p)
            return;
        if (p->Mode == QLatin1String("SELECT_BILL")) {
            for (int r = 1; r <= p->ListedRows(); ++r) {
                seen.bills << p->MainGrid->Cells(1, r);
                if (!only.isEmpty() && p->MainGrid->Cells(1, r) == only)
                    p->MainGrid->SetRow(r);
            }
            if (only.isEmpty() && p->ListedRows() == 0)
                p->tbExitClick();
            else
                p->tbSelectClick();
        } else {
            for (int r = 1; r <= p->ListedRows(); ++r)
                seen.lines << p->MainGrid->Cells(2, r) + QLatin1Char(':') + p->MainGrid->Cells(7, r);
            p->tbAllClick();
            p->tbOpenClick();
        }
    }

    // Runs the item of `tag` and answers the picker: the first bill, then every line (or none
    // when the bill list is empty, which closes the picker).
    PickerSeen importThrough(TfrmBillSellBuy& f, int tag)
    {
        PickerSeen seen;
        ScopedModalHook picker([&](QDialog& d) { answerPicker(d, seen); });
        ScopedMessageAnswers answers;
        QAction* item = f.SourceBillItem(tag);
        EXPECT_TRUE(item && item->isVisible());
        if (item)
            item->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        return seen;
    }

    QByteArray savedHome;
    std::unique_ptr<ScopedModalHook> unexpected;
    QStringList unexpectedDialogs;
    QList<QPointer<TfrmBillSellBuy>> windows;
    QList<int> options;
    QString warehouse, customer, supplier;
    QStringList goods;
};

} // namespace tradetest
