#pragma once
// The windows of other areas that the stock reports open from a goods row: each area installs
// its entry here when it starts; an entry nobody installed leaves its toolbar item doing
// nothing. Kept as plain function slots so that this area depends on none of those areas.
#include <QtCore/QString>
#include <functional>

struct TStockReportLinks {
    // The goods search box "基础信息搜索框": the texts are preset and written back on 确定; the
    // report's own box (uBasicInfoSearch.h) serves while none is installed.
    std::function<bool(QChar kind, QString& all, QString& code, QString& name, QString& barcode, QString& standard,
                       QString& model, QString& supplier, QString& memo, bool showSupplier)>
        ShowBasicInfoSearch;
    // The detail ledger of a goods: right, ledger kind, account ID, goods ID, warehouse ID
    // ("00000" for all), period, position ID, company ID.
    std::function<void(int right, QChar kind, const QString& accountId, const QString& goodsId, const QString& stockId,
                       const QString& period, const QString& positionId, const QString& companyId)>
        ShowDetailAccountBook;
    // The memo list of a goods; true when a memo was chosen.
    std::function<bool(const QString& goodsId, QString& memo)> SelectBasicInfoMemo;
    // The serial numbers in stock of a goods: table kind ("StockWare"), goods, company, warehouse.
    std::function<void(const QString& tableKind, const QString& goodsId, const QString& companyId, const QString& stockId)>
        ShowSerialNoSelect;
    // The stock batches of a goods in a warehouse and position, with two view letters and the
    // goods' costing method.
    std::function<void(const QString& goodsId, const QString& stockId, const QString& positionId, const QString& companyId,
                       QChar view1, QChar view2, int costingMode)>
        SelectWareStockBlock;
    // The colour x size stock of a goods (view kind 'W', mode 3) in a warehouse (empty: all).
    std::function<void(QChar kind, int mode, const QString& goodsId, const QString& stockId)> InputColorSizeQuantity;
};

TStockReportLinks& StockReportLinks();
