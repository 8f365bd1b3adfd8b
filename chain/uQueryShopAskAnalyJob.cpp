// The bills made from the chosen lines of the shop request analysis: purchase orders per
// supplier (生成采购), deliveries per shop (直配), assisted orders per shop and supplier (协配)
// and one purchase return (退货) per click.
#include "chain/uQueryShopAskAnaly.h"

#include "bills/framework/BillFrameCalls.h"
#include "bills/trade/TradeCalls.h"
#include "controls/grid/StringExGrid.h"
#include "forms/MessageForm.h"
#include "core/login/LoginContext.h"
#include "core/login/Settings.h"
#include "core/login/SysParams.h"
#include "core/login/WorkLog.h"
#include "core/lookup/BillTypes.h"
#include "core/lookup/RecordLookups.h"
#include "core/server/Calls.h"
#include "core/util/NumberUtils.h"
#include "core/util/TextUtils.h"

#include <QtCore/QDate>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

using namespace shopask;

namespace {

// The kind decides how lines are gathered: Purchase by supplier, Direct by shop, Assist by shop
// and supplier together, Return without any grouping.
enum class Gen { Purchase, Direct, Assist, Return };

void jobSay(const QString& caption, const QString& text, const QString& icon = QString())
{
    QString answer;
    ShowMessageForm(caption, text, QStringLiteral("myok"), answer, icon);
}

// A look-up by client SQL into `ds`: found only when the result is 0.
bool lookUp(TClientDataSet& ds, const QString& sql)
{
    // An error and an empty result both give false, so callers fall back to a default in either
    // case. On success the values must be read from `ds` before the next look-up, as the callers
    // share SQLDataSet.
    try {
        return PrepareSQLInto(ds, sql) == 0 && ds.Active() && ds.RecordCount() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// A marking statement: it counts only when it gives 0.
bool mark(const QString& sql)
{
    try {
        return SrvPrepareSQL(sql) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

int call(int disp, const QVariantList& args)
{
    try {
        // An exception becomes -1, so callers need only test for a negative result.
        return ResultCode(CallServer(disp, args));
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

// Walks the rows, and the first one still eligible opens a bill and fixes its shop and supplier;
// an inner pass then adds the lines that match. Per bill the order is header, mark, lines, total,
// end of store, since the lines and marks need the bill ID the header call returns. An early
// return does not undo bills finished for earlier groups.
void TfrmQueryShopAskAnaly::tbJobClick(QAction* item)
{
    const Gen gen = item == ToolItem(QStringLiteral("tbLog"))     ? Gen::Purchase
                    : item == ToolItem(QStringLiteral("tbJob"))   ? Gen::Direct
                    : item == ToolItem(QStringLiteral("tbCheck")) ? Gen::Assist
                                                                  : Gen::Return;
    // Purchase and Assist make orders. These carry the requesting shop in the header, are totalled
    // in AAAAABJ and need the closing call in endStore.
    const bool order = gen == Gen::Purchase || gen == Gen::Assist;
    const QString user = GetUserID();
    // The administrator is not entered as handler. As orders are refused to that user just below,
    // the blank handler occurs only on deliveries and returns.
    const QString handler = user == QLatin1String("00000") ? QString() : user;
    const QDate business = GetBusinessDate();
    const QString billDate = business.toString(Qt::ISODate);
    const int addDays = GetSysParam(QStringLiteral("OrderAddDate"), QStringLiteral("0")).toInt();
    const QString centre = GetSysParam(QStringLiteral("CenterID"), QString()).trimmed();
    if (order) {
        if (user == QLatin1String("00000")) {
            jobSay(QStringLiteral("提示信息"), QStringLiteral("管理员不能生成订货单！"), QStringLiteral("info"));
            return;
        }
        // Checked before anything is written to the server. Right 583 is let through, so customer
        // demand can be ordered without a centre unit.
        if ((RightNo == 565 || RightNo == 578) && centre.isEmpty()) {
            jobSay(QStringLiteral("提示信息"), QStringLiteral("请在系统设置里设置总部默认单位！"), QStringLiteral("info"));
            return;
        }
    }
    // The head office's warehouse: its partner's default one, unless that is a class.
    QString centreStock;
    // When the look-up fails or finds a class, centreStock stays blank. Nothing is refused at this
    // point; the test for type 226 below does that.
    if (lookUp(SQLDataSet, QStringLiteral("SELECT A.StockID, IsNull(B.NodeSum,'') as NodeSum FROM AAAAABY A LEFT JOIN AAAAAEO B "
                                          "ON A.StockID = B.SelfID WHERE A.SelfID = ")
                               + QuotedSql(centre))
        && ParseInt(SQLDataSet.FieldByName(QStringLiteral("NodeSum")).AsString()) == 0)
        centreStock = SQLDataSet.FieldByName(QStringLiteral("StockID")).AsString();

    TStringExGrid* link = MainGrid->LinkGrid();
    if (!link)
        return;
    const int rows = MainGrid->RowCount();
    // Clears the flags left by an earlier click, for one that ended early does not refresh the
    // grid and its lines would otherwise be skipped now.
    for (int r = 1; r < rows; ++r)
        link->SetCells(lTaken, r, QString());
    const bool onRoad = chkOrder->isChecked();
    // Goods already on the way reduce purchases only, and only while the box is ticked: 10 to
    // allot with 4 on the way buys 6. With 12 on the way the result is -2, and takes() rejects the
    // line.
    const auto quantity = [&](int r) {
        const double q = ParseFloat(Cell(Allot, r));
        return gen == Gen::Purchase && onRoad ? q - ParseFloat(Cell(OnRoad, r)) : q;
    };
    // Decides whether a row can still go into a bill. An empty shop or supplier means "any", which
    // is how the outer loop looks for the start of a new group. A missing supplier matters for
    // every kind but Direct.
    const auto takes = [&](int r, const QString& shop, const QString& supplier) {
        if (IsBlank(Link(lShopID, r)) || (gen != Gen::Direct && IsBlank(Link(lClientID, r))) || IsBlank(Link(lWareID, r))
            || Cell(Chosen, r) != QLatin1String("1") || !Link(lTaken, r).isEmpty())
            return false;
        // The Assist tick splits the chosen lines between two buttons: Direct takes the unticked,
        // Assist the ticked. Purchase and Return ignore it.
        const bool assisted = Cell(Assist, r) == QLatin1String("1");
        if ((gen == Gen::Direct && assisted) || (gen == Gen::Assist && !assisted))
            return false;
        if (!shop.isEmpty() && (gen == Gen::Direct || gen == Gen::Assist) && Link(lShopID, r) != shop)
            return false;
        if (!supplier.isEmpty() && (gen == Gen::Purchase || gen == Gen::Assist) && Link(lClientID, r) != supplier)
            return false;
        // A line with a purchase date has been ordered before and is not bought a second time.
        if (gen == Gen::Purchase && !IsBlank(Cell(BuyDate, r)))
            return false;
        return quantity(r) > 0;
    };
    // False leaves the bill number blank. Even with option 13 on, BillNumberNewBill at 1 together
    // with BillNumberEffect at 2 gives a blank number; changing either value gives a number here.
    const auto numbering = [] {
        return SysOption(13)
               && !(GetSysParam(QStringLiteral("BillNumberNewBill"), QStringLiteral("0")).toInt() == 1
                    && GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt() == 2);
    };
    // Marks the source line, not the new bill, with the computer's current date instead of the
    // business date. The grid's BuyDate cell is not touched.
    const auto buyMark = [&](int r) {
        return mark(QStringLiteral("UPDATE AAAAAAX SET BuyDate = '") + QDate::currentDate().toString(Qt::ISODate)
                    + QStringLiteral("' WHERE BillID = ") + QString::number(ParseInt(Link(lBillID, r)))
                    + QStringLiteral(" AND BillDetailID = ") + QString::number(ParseInt(Link(lBillDetailID, r))));
    };
    const QString prefix = ycb::bills::frame::BillNumberPrefix();
    const QString period = GetSysParam(QStringLiteral("period"), QStringLiteral("0"));
    bool generated = false;
    // With suppliers A, B, A in rows 1 to 3, a purchase started at row 1 also takes row 3, row 2
    // opens the second order, and row 3 is then skipped as taken.
    for (int r = 1; r < rows; ++r) {
        if (!takes(r, QString(), QString()))
            continue;
        const QString shop = Link(lShopID, r), supplier = Link(lClientID, r);
        // The combo's three entries map to 105, 106 and 111 for purchases and assisted orders
        // alike. For a direct delivery this value is only provisional and is replaced below.
        int billType = gen == Gen::Return ? 113 : cbxOrderBillType->currentIndex() == 0 ? 105 : cbxOrderBillType->currentIndex() == 1 ? 106 : 111;
        QString stock = centreStock, outStock;
        if (gen == Gen::Direct) {
            // IsClient 4 gives type 223, with goods going from the centre's warehouse to the
            // shop's own. Any other value, or a failed look-up, gives 226, where the centre's
            // warehouse is the bill's only one.
            const bool found = lookUp(SQLDataSet, QStringLiteral("SELECT IsClient, StockID FROM AAAAABY WHERE SelfID = ") + QuotedSql(shop));
            const bool own = found && ParseInt(SQLDataSet.FieldByName(QStringLiteral("IsClient")).AsString()) == 4;
            billType = own ? 223 : 226;
            if (own) {
                stock = SQLDataSet.FieldByName(QStringLiteral("StockID")).AsString();
                outStock = centreStock;
            }
        }
        // A delivery to a franchise shop goes out of the head office's warehouse: without one it
        // could never be posted.
        if (billType == 226 && stock.trimmed().isEmpty()) {
            jobSay(QStringLiteral("提示信息"),
                   centre.isEmpty() ? QStringLiteral("请在系统设置里设置总部默认单位！") : QStringLiteral("总部单位没有设置仓库，请在往来单位里设置总部单位的仓库！"),
                   QStringLiteral("info"));
            return;
        }
        const QString partner = gen == Gen::Direct ? shop : supplier;
        const QString headerShop = order ? shop : GetShopID();
        QString number;
        if (numbering()) {
            // Read again for each bill, as one click can create several, possibly after others
            // have moved the counter.
            const int counter = ycb::bills::frame::LastBillCounter(prefix, billType);
            number = ycb::FormatBillNumber(counter, ycb::bills::frame::BillNumberFormat(billType), business.startOfDay());
        }
        // Arguments go by position, counted from 0, and a slot not set below is sent as the number
        // 0. Text slots are therefore emptied explicitly.
        QVariantList h(60, 0);
        h[0] = user;
        h[1] = GetCompanyID();
        h[3] = billDate;
        h[4] = number;
        h[6] = billType;
        h[7] = QStringLiteral("采购需求计划生成...");
        h[8] = QString();
        h[9] = partner;
        h[10] = partner;
        h[11] = handler;
        h[12] = stock;
        h[13] = outStock;
        h[14] = QStringLiteral("0");
        h[15] = QString();
        h[17] = QString();
        h[18] = user;
        h[19] = order ? 0 : 1;
        h[20] = QStringLiteral("F");
        // Business date plus OrderAddDate: the 10th with 3 days gives the 13th. Direct deliveries
        // send no such date.
        h[23] = gen == Gen::Direct ? QString() : business.addDays(addDays).toString(Qt::ISODate);
        h[25] = QString();
        h[27] = false;
        h[28] = false;
        // These positions are counted from 1, unlike the indexes around them: 32 means h[31].
        for (int p : {32, 33, 34, 37, 39, 49, 50, 53, 55, 56})
            h[p - 1] = QString();
        h[46] = 1;
        h[51] = headerShop;
        const int billId = call(1006, h);
        if (billId < 0) {
            jobSay(QStringLiteral("错误"), QStringLiteral("生成单据索引失败，请检查网络是否正确连接。"), QStringLiteral("stop"));
            return;
        }
        // Purchase marks its first source line here, while Direct and Assist flag the new bill
        // itself with the shop it is meant for. A return has nothing to mark.
        const bool marked = gen == Gen::Purchase ? buyMark(r)
                            : gen == Gen::Direct
                                ? mark(QStringLiteral("UPDATE AAAAABG SET AllotFlag = 1, ToShopID = ") + QuotedSql(shop)
                                       + QStringLiteral(" WHERE BillID = ") + QString::number(billId))
                            : gen == Gen::Assist
                                ? mark(QStringLiteral("UPDATE AAAAABJ SET AllotFlag = 1, ToShopID = ") + QuotedSql(shop)
                                       + QStringLiteral(", CanEditGrid = -1, CanEditQty = -1 WHERE BillID = ") + QString::number(billId))
                                : true;
        // An order's store ends when its lines are in, or goes when the click ends early.
        const auto endStore = [&](bool stands) {
            if (order)
                call(30571, {user, GetCompanyID(), billId, stands ? 1 : 0, 0});
        };
        if (!marked) {
            endStore(false);
            return;
        }
        // Set before the lines are in, which is enough: a failing line returns from the click, so
        // the closing message is reached only when no group failed.
        generated = true;
        double total = 0;
        // Starting at r loses nothing, as earlier rows are already taken or were not eligible. For
        // a return the empty filters gather the remaining eligible lines into this one bill.
        for (int i = r; i < rows; ++i) {
            if (!takes(i, gen == Gen::Return ? QString() : shop, gen == Gen::Return ? QString() : supplier))
                continue;
            const QString ware = Link(lWareID, i);
            QString position;
            if (GetSysParam(QStringLiteral("PosMode"), QStringLiteral("0")).toInt() == 1 && billType != 113
                && lookUp(SQLDataSet, QStringLiteral("SELECT PositionID FROM AAAAAFT WHERE SelfID = ") + QuotedSql(ware)))
                position = SQLDataSet.FieldByName(QStringLiteral("PositionID")).AsString();
            const double qty = quantity(i);
            double price = ParseFloat(Cell(Price, i));
            // A delivery ignores the grid's price. The shop's own price comes first, then the
            // goods' general one if that is missing or 0: no shop price and a general price of 9
            // gives 9. If neither is found, the line is written at 0.
            if (gen == Gen::Direct) {
                price = 0;
                if (lookUp(SQLDataSet, QStringLiteral("SELECT AllotPrice FROM AAAAAGB WHERE ShopID = ") + QuotedSql(shop)
                                           + QStringLiteral(" AND WareID = ") + QuotedSql(ware)))
                    price = ParseFloat(SQLDataSet.FieldByName(QStringLiteral("AllotPrice")).AsString());
                if (price == 0 && lookUp(SQLDataSet, QStringLiteral("SELECT AllotPrice FROM AAAAAFT WHERE SelfID = ") + QuotedSql(ware)))
                    price = ParseFloat(SQLDataSet.FieldByName(QStringLiteral("AllotPrice")).AsString());
            }
            // Set once the line's values are read, so that neither this pass nor a later group
            // picks the row again.
            link->SetCells(lTaken, i, QStringLiteral("1"));
            int unitRow = 0;
            QString unitId, unitName;
            double unitRate = 1;
            ycb::GetWareBaseUnit(ware, unitRow, unitId, unitName, unitRate);
            QVariantList l(72, 0);
            l[0] = user;
            l[1] = GetCompanyID();
            l[2] = billId;
            l[3] = ycb::bills::TradeSystemAccounts().stockGoods;
            l[4] = partner;
            l[5] = handler;
            l[6] = stock;
            l[7] = outStock;
            l[8] = ware;
            l[9] = position;
            l[10] = QString();
            l[11] = qty;
            l[14] = 1;
            l[15] = price;
            l[18] = QString();
            l[19] = -9999;
            l[20] = price;
            l[21] = qty * price;
            // Counted from 1 again, so this empties l[22] to l[25] and stops short of the price
            // set next.
            for (int p = 23; p <= 26; ++p)
                l[p - 1] = QString();
            l[26] = price;
            l[28] = Link(lMemo, i);
            l[29] = billDate;
            l[30] = 1001;
            l[31] = period;
            l[32] = qty * price;
            l[34] = qty * price;
            l[35] = QString();
            l[36] = order ? 7 : 1;
            l[37] = billType;
            l[39] = unitRow;
            l[40] = unitId;
            l[41] = 1;
            // Type, bill and detail number tie the new line to the line it came from. Deliveries
            // carry them at 42 to 44 and orders at 45 to 47; for a return `at` is -1 and the loop
            // does not run.
            const QVariantList source{ParseInt(Link(lBillType, i)), ParseInt(Link(lBillID, i)), ParseInt(Link(lBillDetailID, i))};
            const int at = gen == Gen::Direct ? 42 : order ? 45 : -1;
            for (int k = 0; at >= 0 && k < 3; ++k)
                l[at + k] = source[k];
            l[52] = ParseFloat(Link(lFigureLength, i));
            l[53] = ParseFloat(Link(lFigureWidth, i));
            l[54] = ParseFloat(Link(lFigureHeight, i));
            l[55] = Link(lFigureColor, i);
            l[56] = Link(lFigureCustom1, i);
            // A purchase order or a return can hold lines of several shops, while its header names
            // one shop at most, so the name is kept with the line.
            l[57] = Link(lFigureCustom2, i) + QStringLiteral(" 客户单位名称:") + Cell(ShopName, i);
            l[58] = QString();
            l[66] = QString();
            l[68] = QString();
            l[69] = QString();
            if (call(1007, l) < 0) {
                endStore(false);
                jobSay(QStringLiteral("错误"), QStringLiteral("生成单据明细失败，请检查网络是否正确连接。"), QStringLiteral("stop"));
                return;
            }
            total += qty * price;
            // The line is already stored at this point, so a failed mark ends the order as
            // standing instead of dropping it. The first row is marked a second time here with the
            // same statement.
            if (gen == Gen::Purchase && !buyMark(i)) {
                endStore(true);
                return;
            }
        }
        // The order's sum is written before its store is ended. Lines of 6 at 5 and 3 at 4 give
        // 42.
        if (order)
            mark(QStringLiteral("UPDATE AAAAABJ SET SumTo = ") + RoundByKindText(3, total) + QStringLiteral(" WHERE BillID = ")
                 + QString::number(billId));
        endStore(true);
        if (SysOption(13) && GetSysParam(QStringLiteral("BillNumberEffect"), QStringLiteral("0")).toInt() == 1)
            ycb::bills::frame::SrvBillNumber(prefix, 4, billType, QString(), QString());
    }
    jobSay(QStringLiteral("提示信息"), generated ? QStringLiteral("生成成功，请到草稿或经营历程中查看！")
                                              : QStringLiteral("生成失败，未选择供应商或没有可生成采购需求的数据！"));
    // Reloading brings in the new purchase dates. Until then the grid still shows those lines
    // without one, and another click would accept them again.
    PostRefresh();
}
