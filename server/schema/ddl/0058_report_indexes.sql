-- Indexes that the report queries read instead of the tables they cover.
SELECT 1;
-- Sales statistics: a goods' supplier and the purchase sums per goods are read from the receipt
-- lines' goods, warehouse, line, bill, orientation and summed columns alone; the line right after
-- the warehouse keeps the goods and warehouse index's order, in which the sums add the lines.
-- Only statements that ask for a goods "WareID > ''" read it: the others keep their plans.
CREATE INDEX IF NOT EXISTS "ix_AAAAAAP_WareStockSums" ON AAAAAAP("WareID", "StockID", "BillDetailID", "BillID", "Orientation", "Quantity", "ReferQuantity", "SumTo", "TaxAtion", "TaxSumTo") WHERE "WareID" > '';
