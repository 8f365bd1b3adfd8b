-- Indexes that the report queries read instead of the tables they cover.
-- Repair queries: the workshop items read the repair-item lines' listed columns from here, a
-- bill's lines together and in the order they were saved, without decoding the wide line rows.
-- Only statements that ask for a bill "BillID > 0" read it: the others keep their plans.
CREATE INDEX IF NOT EXISTS "ix_AAAABXQ_WorkshopItems" ON AAAABXQ("BillID", "BillDetailID", "RepairName", "AccountTypeID", "Quantity", "Price", "Discount", "SumTo", "PlanQuantity", "UseQuantity", "RepairStep", "TroubleID", "GroupAName", "Work1AID", "Work1ANAME", "WorkTypeName", "StartDate", "PlanOverDate", "OverDate", "Work2ANAME", "Work3ANAME", "Work4ANAME", "RepairID") WHERE "BillID" > 0;
-- Sales statistics: a goods' supplier and the purchase sums per goods are read from the receipt
-- lines' goods, warehouse, line, bill, orientation and summed columns alone; the line right after
-- the warehouse keeps the goods and warehouse index's order, in which the sums add the lines.
-- Only statements that ask for a goods "WareID > ''" read it: the others keep their plans.
CREATE INDEX IF NOT EXISTS "ix_AAAAAAP_WareStockSums" ON AAAAAAP("WareID", "StockID", "BillDetailID", "BillID", "Orientation", "Quantity", "ReferQuantity", "SumTo", "TaxAtion", "TaxSumTo") WHERE "WareID" > '';
-- Stock reports: the in/out summary reads the lots that carry a batch number from here instead
-- of every lot, in lot order; only a statement that asks "IFNULL(BlockNumber, '') <> ''" reads it.
CREATE INDEX IF NOT EXISTS "ix_AAAAAEY_Batches" ON AAAAAEY("IndexID", "BlockNumber") WHERE IFNULL("BlockNumber", '') <> '';
