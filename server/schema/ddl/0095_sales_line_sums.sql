-- The sales lines and the journal summed per bill or goods without reading their wide rows: the
-- bill indexes and the goods and warehouse index also carry the figures the sales reports sum,
-- so a report reads a bill's lines, or every goods' lines in order, from the index alone. They
-- take the places of the narrow indexes (a post writes no more entries than before) and keep
-- their order: the line comes right after the key, so sums add the lines up as they did.
DROP INDEX IF EXISTS "ix_AAAAABB_BillID";
CREATE INDEX IF NOT EXISTS "ix_AAAAABB_BillSums" ON AAAAABB("BillID", "BillDetailID", "Orientation", "WareID", "StockID", "Quantity", "ReferQuantity", "SumTo", "DiscountSumTo", "TaxAtion", "TaxSumTo", "CostSumTo");
DROP INDEX IF EXISTS "ix_AAAAABB_WareStock";
CREATE INDEX IF NOT EXISTS "ix_AAAAABB_WareStockSums" ON AAAAABB("WareID", "StockID", "BillDetailID", "BillID", "Orientation", "Quantity", "ReferQuantity", "SumTo", "DiscountSumTo", "TaxAtion", "TaxSumTo", "CostSumTo");
DROP INDEX IF EXISTS "ix_AAAAAAN_BillID";
CREATE INDEX IF NOT EXISTS "ix_AAAAAAN_BillSums" ON AAAAAAN("BillID", "IndexID", "Orientation", "AccountID", "SumTo");
