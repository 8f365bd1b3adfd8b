-- Repair lists read by order: the items in the workshop, the settled items and each settled
-- order's hours per payer read a bill's repair-item lines from the workshop index, which now also
-- holds their reversal mark, added-item flag, fault text and discounted values, without decoding
-- the wide line rows. Only statements that ask for a bill "BillID > 0" read it.
DROP INDEX IF EXISTS "ix_AAAABXQ_WorkshopItems";
CREATE INDEX IF NOT EXISTS "ix_AAAABXQ_WorkshopItems" ON AAAABXQ("BillID", "BillDetailID", "RepairName", "AccountTypeID", "Quantity", "Price", "Discount", "SumTo", "PlanQuantity", "UseQuantity", "RepairStep", "TroubleID", "GroupAName", "Work1AID", "Work1ANAME", "WorkTypeName", "StartDate", "PlanOverDate", "OverDate", "Work2ANAME", "Work3ANAME", "Work4ANAME", "RepairID", "OldAbolish", "AddWork", "TroubleReason", "DiscountPrice", "DiscountSumTo") WHERE "BillID" > 0;
-- The parts-cost lines' sums per payer from the line's order, account class, reversal mark and cost.
CREATE INDEX IF NOT EXISTS "ix_AAAABYC_PayerSums" ON AAAABYC("BillID", "AccountTypeID", "OldAbolish", "CostSumTo");
