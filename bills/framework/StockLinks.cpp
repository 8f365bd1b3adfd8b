#include "bills/framework/StockLinks.h"

TStockReportLinks& StockReportLinks()
{
    static TStockReportLinks links;
    return links;
}
