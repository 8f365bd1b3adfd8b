#pragma once
// The trading fixture's account set with opened books and the money bill windows: the steps a
// user takes in them (an account row typed by its code, a sale to settle) and what the books hold.
#include "bills/money/uBillAccountVoucher.h"
#include "bills/money/uBillMoneyExes.h"
#include "bills/trade/tests/TradeFixture.h"

#include "controls/grid/GridCol.h"
#include "controls/print/PrintTypes.h"
#include "forms/DateRangeDialog.h"
#include "core/login/WorkLog.h"
#include "masterdata/select/uSelectBasic.h"

#include <QtWidgets/QDateEdit>
#include "core/lookup/OutsideLibraries.h"
#include "core/lookup/RecordLookups.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>

namespace moneytest {

using tradetest::TradeFixture;

inline const QString kCash = QStringLiteral("0000100003");
inline const QString kExpense = QStringLiteral("000040000300005");

class MoneyWindow : public TradeFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startTrade(QStringLiteral("money")));
        db->exec(QStringLiteral("UPDATE AAAAAFH SET SubValue = '0' WHERE SubName = 'INIOVER'"));
        const int year = QDate::currentDate().year();
        ASSERT_EQ(CallServer(1035, {GetUserID(), GetCompanyID(), year, QStringLiteral("%1-01-01").arg(year), 1, -1}).value(5).toInt(), 0);
        InstallMoneyBills();
        // The period asked before the open bills are listed: this year up to today.
        dates = std::make_unique<ScopedModalHook>([this](QDialog& d) {
            if (cancelPickers && qobject_cast<TfrmSelectBasic*>(&d)) {
                d.reject(); // the user closes the picker without a choice
                return;
            }
            if (auto* w = qobject_cast<TfrmSelectDateWindow*>(&d)) {
                w->dtpStartDate->setDate(QDate(QDate::currentDate().year(), 1, 1));
                w->dtpEndDate->setDate(QDate::currentDate());
                w->btnOK->click();
                return;
            }
            if (dates && dates->previous())
                dates->previous()(d);
        });
    }

    void TearDown() override
    {
        for (QPointer<TfrmBillMoneyExes>& w : moneyWindows)
            delete w.data();
        moneyWindows.clear();
        dates.reset();
        TradeFixture::TearDown();
    }

    TfrmBillMoneyExes* openMoney(int type, int billId = 0, QChar state = QLatin1Char('B'), QChar action = QLatin1Char('E'))
    {
        TfrmBillMoneyExes* f = OpenMoneyBill(type, billId, state, action);
        if (f)
            moneyWindows << QPointer<TfrmBillMoneyExes>(f);
        return f;
    }

    // A payment of 25 in cash to the supplier on the screen; when `stored`, saved as a draft and
    // that draft opened.
    TfrmBillMoneyExes* paymentOnScreen(bool stored)
    {
        TfrmBillMoneyExes* f = openMoney(172);
        if (!f)
            return nullptr;
        pick(f->Client_Edit, QStringLiteral("S01"));
        accountRow(*f, 1, kCash, QStringLiteral("25"));
        if (!stored)
            return f;
        f->tbDraft->trigger();
        return openMoney(172, scalar(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE Draft = 1")).toInt());
    }

    // The account code typed into the code cell and Enter, then the amount.
    static void accountRow(TfrmBillMoneyExes& f, int row, const QString& code, const QString& amount)
    {
        TStringExGrid* g = f.MainGrid;
        g->SetRow(row);
        g->SetColByColIndex(mncol::Code);
        f.MainGridSelectCell(mncol::Code, row);
        g->SetGridCell(mncol::Code, row, code);
        int key = Qt::Key_Return;
        f.MainGridKeyDown(key, Qt::NoModifier);
        g->SetRow(row);
        g->SetColByColIndex(mncol::Amount);
        f.MainGridSelectCell(mncol::Amount, row);
        g->SetGridCell(mncol::Amount, row, amount);
        g->SetColByColIndex(mncol::Memo);
        f.MainGridSelectCell(mncol::Memo, row);
    }

    // A posted sale of `qty` of the first goods at `price` to the customer, with its stock bought first.
    qint64 sale(const QString& qty, const QString& price)
    {
        TfrmBillSellBuy* in = open(112);
        header(*in, QStringLiteral("S01"));
        goodsRow(*in, 1, goodsCode(0), qty, QStringLiteral("1"));
        {
            ScopedMessageAnswers answers;
            in->tbSave->trigger();
        }
        TfrmBillSellBuy* out = open(115);
        header(*out, QStringLiteral("C01"));
        goodsRow(*out, 1, goodsCode(0), qty, price);
        ScopedMessageAnswers answers;
        out->tbSave->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(QLatin1Char('|')).toStdString();
        return one(QStringLiteral("SELECT MAX(BillID) FROM AAAAABG WHERE BillType = 115 AND Draft = 2")).toLongLong();
    }

    double journalBalance()
    {
        return one(QStringLiteral("SELECT ROUND(IFNULL(SUM(CASE WHEN substr(AccountID, 1, 5) IN ('00001', '00004', '00006') THEN SumTo "
                                  "ELSE -SumTo END), 0), 2) FROM AAAAAAN"))
            .toDouble();
    }

    QString books()
    {
        return QStringList{one(QStringLiteral("SELECT COUNT(*) FROM AAAAABG")).toString(), one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAN")).toString(),
                           one(QStringLiteral("SELECT COUNT(*) FROM AAAAAAR")).toString(), one(QStringLiteral("SELECT COUNT(*) FROM AAAAADD")).toString()}
            .join(QLatin1Char('|'));
    }

    // Under option 37 a post dated the day before the business date is declined at its question:
    // the business date comes back and the books are as they were. Returns the day before.
    QString declinePostOnOtherDate(TfrmBaseBillForm& f)
    {
        const QString today = GetBusinessDateText();
        const QString other = QDate::fromString(today, QStringLiteral("yyyy-MM-dd")).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        const QString before = books();
        f.edtBillDate->setText(other);
        {
            ScopedMessageAnswers answers({QStringLiteral("mycancel")});
            f.tbSave->trigger();
            EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("本张单据的日期与登录日期不同，是否还要继续过账？")});
        }
        EXPECT_EQ(f.edtBillDate->text(), today);
        EXPECT_EQ(books(), before);
        return other;
    }

    std::unique_ptr<ScopedModalHook> dates;
    bool cancelPickers = false;
    QList<QPointer<TfrmBillMoneyExes>> moneyWindows;
};

} // namespace moneytest
