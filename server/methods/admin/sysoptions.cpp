// The options dialog's writes: the numbered option switches block by block (1008) and one
// costing method for every goods (1009). Both need the system-settings right.
#include "server/methods/MasterDataCommon.h"

#include "server/core/Method.h"
#include "server/store/Db.h"

#include <sqlite3.h>

namespace server::sysoptions {

namespace {

constexpr int kRightRetailConfig = 410; // 修改零售配置: the till's options 101 to 130

struct OptionBlock {
    const char* name;
    int first; // option number of the first value
    int count; // values that name options; the rest of the 30 are padding
    int right; // the window that owns the block
};
constexpr OptionBlock kOptionBlocks[] = {
    {"AAAAAFQ", 1, 30, md::kRightSystemConfig},      {"USEROPTION2", 31, 30, md::kRightSystemConfig},
    {"USEROPTION3", 61, 30, md::kRightSystemConfig},  {"USEROPTION4", 91, 10, md::kRightSystemConfig},
    {"USEROPTION10", 101, 30, kRightRetailConfig},    {"USEROPTION11", 131, 30, md::kRightSystemConfig},
    {"USEROPTION12", 161, 30, md::kRightSystemConfig}, {"USEROPTION20", 201, 30, md::kRightSystemConfig},
};
constexpr int kBlockValues = 30;
constexpr int kFirstBlockValue = 4;

// 1008: user, company, (unused text), block name, 30 values (1 on, 0 off), var result.
// -1 when the block names no stored option; an unknown block name writes nothing.
void saveOptionBlock(Call& c)
{
    c.requireOwnUser(0);
    const QString name = c.text(3).trimmed();
    const OptionBlock* block = nullptr;
    for (const OptionBlock& b : kOptionBlocks)
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            block = &b;
    md::requireClientRight(c, block ? block->right : md::kRightSystemConfig, 1);
    if (!block || c.count() < kFirstBlockValue + kBlockValues + 1)
        return c.setResult(-2);
    sqlite3* h = c.handle();
    const qint64 stored = store::scalar(h, QStringLiteral("SELECT COUNT(*) FROM AAAAAFQ WHERE \"Order\" BETWEEN ? AND ?"),
                                        {block->first, block->first + block->count - 1})
                              .toLongLong();
    if (stored == 0)
        return c.setResult(-1);
    store::Stmt up(h, QStringLiteral("UPDATE AAAAAFQ SET STATS = ? WHERE \"Order\" = ?"));
    for (int i = 0; i < block->count; ++i) {
        up.reset();
        up.bindAll({c.integer(kFirstBlockValue + i) == 1 ? 1 : 0, block->first + i});
        up.step();
        if (!up.error().isEmpty())
            throw MethodError((QStringLiteral("option block not written: ") + up.error()).toStdString());
    }
    c.setResult(0);
}

// 1009: user, company, code (255 none, 0 weighted average, 1 FIFO, 2 LIFO, 3 by hand), var result.
// One method sets every goods' costing and parameter SameCostingMode (-1 for none). Once the books
// are open the method may no longer change: the costs already posted were made by the old one.
void setSameCostingMode(Call& c)
{
    md::requireClientRight(c, md::kRightSystemConfig, 1);
    c.requireOwnUser(0);
    const qint64 code = c.integer(2);
    if (code != 255 && (code < 0 || code > 3))
        return c.setResult(-2);
    sqlite3* h = c.handle();
    const int mode = code == 255 ? -1 : int(code);
    const QVariant old = store::scalar(h, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'SameCostingMode' COLLATE NOCASE"));
    bool ok = false;
    const int oldMode = old.toString().trimmed().toInt(&ok);
    const bool same = ok ? oldMode == mode : mode == -1;
    if (same)
        return c.setResult(0);
    const QString opened = store::scalar(h, QStringLiteral("SELECT SubValue FROM AAAAAFH WHERE SubName = 'INIOVER' COLLATE NOCASE")).toString();
    if (opened.trimmed() == QLatin1String("1"))
        return c.setResult(-3);
    store::Stmt up(h, QStringLiteral("UPDATE AAAAAFH SET SubValue = ? WHERE SubName = 'SameCostingMode' COLLATE NOCASE"));
    up.bindAll({QString::number(mode)});
    up.step();
    if (!up.error().isEmpty())
        throw MethodError((QStringLiteral("costing method not written: ") + up.error()).toStdString());
    if (c.db()->changes() == 0) {
        store::Stmt ins(h, QStringLiteral("INSERT INTO AAAAAFH(SubName, SubValue, Description) VALUES('SameCostingMode', ?, '统一成本算法')"));
        ins.bindAll({QString::number(mode)});
        ins.step();
        if (!ins.error().isEmpty())
            throw MethodError((QStringLiteral("costing method not written: ") + ins.error()).toStdString());
    }
    if (mode >= 0) {
        store::Stmt goods(h, QStringLiteral("UPDATE AAAAAFT SET CostingMode = ?"));
        goods.bindAll({mode});
        goods.step();
        if (!goods.error().isEmpty())
            throw MethodError((QStringLiteral("goods costing not written: ") + goods.error()).toStdString());
    }
    c.setResult(0);
}

} // namespace

} // namespace server::sysoptions

namespace server {

void registerSysOptionMethods()
{
    Registry& r = Registry::instance();
    r.add({1008, QStringLiteral("SrvSaveOptionBlock"), Access::Operator, Tx::Write, sysoptions::saveOptionBlock});
    r.add({1009, QStringLiteral("SrvSetSameCostingMode"), Access::Operator, Tx::Write, sysoptions::setSameCostingMode});
}

} // namespace server
