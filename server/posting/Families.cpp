// The bill types and the posting family each posts by: the one table that the post (1033), the
// red reversal and the line tables read. Types not in it post nothing through 1033: orders and
// plans never post, till bills post through the till's calls, repair orders through theirs.
#include "server/posting/Posting.h"

#include <array>

namespace server::bills {

namespace {

struct TypeFamily {
    int type;
    PostFamily family;
};

using F = PostFamily;
constexpr TypeFamily kFamilies[] = {
    // purchases and sales, and their returns
    {112, F::Trade}, {113, F::Trade}, {115, F::Trade}, {116, F::Trade}, {121, F::Trade}, {122, F::Trade},
    {224, F::Trade}, {225, F::Trade}, {226, F::Trade}, {227, F::Trade},
    // value and price changes that post through the trade window
    {137, F::PriceTransfer}, {223, F::PriceTransfer}, {138, F::CostAdjust}, {150, F::ExpenseAllocation},
    // consignment out (151-153) and in (155-157), lent and borrowed goods sold or bought
    {151, F::Consign}, {152, F::Consign}, {153, F::Consign}, {155, F::Consign}, {156, F::Consign}, {157, F::Consign},
    {163, F::LendConvert}, {166, F::LendConvert},
    // stock adjustments: gifts, losses and gains, issues, transfers, loans, repair goods, off-book
    // stock and tools, batch changes, consignment price changes
    {131, F::StockAdjust}, {132, F::StockAdjust}, {133, F::StockAdjust}, {134, F::StockAdjust}, {136, F::StockAdjust},
    {139, F::StockAdjust}, {140, F::StockAdjust}, {141, F::StockAdjust}, {142, F::StockAdjust}, {143, F::StockAdjust},
    {144, F::StockAdjust}, {145, F::StockAdjust}, {146, F::StockAdjust}, {147, F::StockAdjust}, {148, F::StockAdjust},
    {149, F::StockAdjust}, {154, F::StockAdjust}, {158, F::StockAdjust}, {161, F::StockAdjust}, {162, F::StockAdjust},
    {164, F::StockAdjust}, {165, F::StockAdjust}, {167, F::StockAdjust}, {168, F::StockAdjust}, {169, F::StockAdjust},
    {170, F::StockAdjust}, {195, F::StockAdjust}, {222, F::StockAdjust}, {231, F::StockAdjust}, {232, F::StockAdjust},
    // two grids: production and the exchanges
    {119, F::Produce}, {120, F::Produce}, {135, F::Produce},
    {179, F::Service},
    // money bills and the voucher
    {171, F::Money}, {172, F::Money}, {173, F::Money}, {174, F::Money}, {175, F::Money}, {176, F::Money},
    {177, F::Money}, {178, F::Money}, {180, F::Money}, {182, F::Money}, {183, F::Money}, {184, F::Money},
    {185, F::Money}, {186, F::Money}, {187, F::Money}, {188, F::Money}, {189, F::Money}, {190, F::Money},
    {191, F::Money}, {192, F::Money}, {193, F::Money}, {194, F::Money}, {196, F::Money}, {197, F::Money},
    {228, F::Money}, {229, F::Money},
    {181, F::Voucher},
};

} // namespace

PostFamily postFamily(int billType)
{
    for (const TypeFamily& f : kFamilies)
        if (f.type == billType)
            return f.family;
    return PostFamily::None;
}

std::vector<int> postedTypes()
{
    std::vector<int> types;
    for (const TypeFamily& f : kFamilies)
        types.push_back(f.type);
    return types;
}

bool isTradeType(int t)
{
    switch (postFamily(t)) {
    case F::Trade: case F::PriceTransfer: case F::CostAdjust: case F::ExpenseAllocation: case F::Consign: case F::LendConvert:
        return true;
    default:
        return false;
    }
}
bool isConsignType(int t) { return postFamily(t) == F::Consign; }
bool isLendConvertType(int t) { return postFamily(t) == F::LendConvert; }
bool isStockAdjustType(int t) { return postFamily(t) == F::StockAdjust; }
bool isNeverReversedType(int t) { return t == 139 || t == 140 || t == 231 || t == 232; }
bool isProduceType(int t) { return postFamily(t) == F::Produce; }
bool isServiceType(int t) { return postFamily(t) == F::Service; }
bool isMoneyPostType(int t) { return postFamily(t) == F::Money; }
bool isVoucherType(int t) { return postFamily(t) == F::Voucher; }

} // namespace server::bills
