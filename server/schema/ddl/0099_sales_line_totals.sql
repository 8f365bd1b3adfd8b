-- The sales lines' bill index also carries the reference unit rate, the unit quantity, the
-- retail price and the ticket amount: the trade journal and the invoicing statistics total a
-- year's lines from the index alone instead of reading every line's row. The key and the order
-- stay as they were.
DROP INDEX IF EXISTS "ix_AAAAABB_BillSums";
CREATE INDEX IF NOT EXISTS "ix_AAAAABB_BillSums" ON AAAAABB("BillID", "BillDetailID", "Orientation", "WareID", "StockID", "Quantity", "ReferQuantity", "SumTo", "DiscountSumTo", "TaxAtion", "TaxSumTo", "CostSumTo", "ReferUnitRate", "UnitQuantity", "RetailPrice", "TicketSumTo");
