-- Settled order lists: each order's repair-item hours and parts costs are summed per payer from
-- the line's order, account class, reversal mark and summed column alone, not the wide line rows.
CREATE INDEX IF NOT EXISTS "ix_AAAABXQ_PayerSums" ON AAAABXQ("BillID", "AccountTypeID", "OldAbolish", "Quantity");
CREATE INDEX IF NOT EXISTS "ix_AAAABYC_PayerSums" ON AAAABYC("BillID", "AccountTypeID", "OldAbolish", "CostSumTo");
