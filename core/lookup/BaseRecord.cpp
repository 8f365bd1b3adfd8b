/*
 * Shortens the bounded texts of a record in place, walking one table that pairs each field with
 * its byte limit.
 */
#include "core/lookup/BaseRecord.h"

#include "core/lookup/Gbk.h"

namespace ycb {

void CutToCapacity(TBaseRecord& r)
{
    const struct {
        QString* text;
        int bytes;
    } bounded[] = {
        {&r.SelfID, 25}, {&r.ParentID, 26}, {&r.Barcode, 120}, {&r.CodeName, 50},
        {&r.LongName, 250}, {&r.Standard, 120}, {&r.WareType, 120}, {&r.BrandName, 60},
        {&r.ProducingArea, 80}, {&r.UnitID, 25}, {&r.UnitName, 50}, {&r.ColorID, 25},
        {&r.SizeID, 25}, {&r.UdiWareCode, 50}, {&r.SerialNo, 50}, {&r.BlockNumber, 50},
        {&r.ProduceDate, 20}, {&r.OverdueDate, 20}, {&r.FreightID, 25}, {&r.PayeeSetID, 25},
        {&r.DefaultStockID, 25}, {&r.PositionID, 25}, {&r.UdiCode, 50},
        {&r.CustomField1, 200}, {&r.CustomField2, 200},
    };
    // Limits count GBK bytes and a Chinese character takes two, so 25 bytes hold twelve of them.
    for (const auto& field : bounded)
        *field.text = GbkLeft(*field.text, field.bytes);
}

} // namespace ycb
