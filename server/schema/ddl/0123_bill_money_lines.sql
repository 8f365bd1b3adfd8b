-- A bill's money lines in the journal (paid on the bill, discount, carriage), which the sales
-- bill statistics and the settlement reports sum per bill: a few of each bill's lines, read here
-- without the bill's goods and account lines. Within a bill and kind the lines keep their order.
DROP INDEX IF EXISTS "ix_AAAAAAN_BillDiscounts";
CREATE INDEX IF NOT EXISTS "ix_AAAAAAN_BillMoneyLines" ON AAAAAAN("BillID", "Orientation", "IndexID", "AccountID", "SumTo") WHERE "Orientation" IN (1010, 1011, 1014);
