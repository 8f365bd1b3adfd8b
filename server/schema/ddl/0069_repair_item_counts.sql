-- The repairs per repair item read the item lines of the orders from an index of their own, in
-- the order of their item and name, so the sums need no sorting.
CREATE INDEX IF NOT EXISTS "ix_AAAABXQ_ItemCounts" ON AAAABXQ("RepairID", "RepairName", "BillID", "Quantity", "DiscountSumTo", "OldAbolish") WHERE "BillID" > 0;
