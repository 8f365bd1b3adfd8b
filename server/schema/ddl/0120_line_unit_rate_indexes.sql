-- The line indexes the reports total from also carry the line's unit rate (and the analysis
-- lines its unit row): a line holds its quantity in its own unit, so the sums take the quantity
-- times the rate, and without the rate in the index every line's wide row would be read again.
-- Key and order stay as they were.
DROP INDEX IF EXISTS "ix_AAAAABB_BillSums";
CREATE INDEX IF NOT EXISTS "ix_AAAAABB_BillSums" ON AAAAABB("BillID", "BillDetailID", "Orientation", "WareID", "StockID", "Quantity", "ReferQuantity", "SumTo", "DiscountSumTo", "TaxAtion", "TaxSumTo", "CostSumTo", "ReferUnitRate", "UnitQuantity", "RetailPrice", "TicketSumTo", "UnitRate");
DROP INDEX IF EXISTS "ix_AAAAABB_WareStockSums";
CREATE INDEX IF NOT EXISTS "ix_AAAAABB_WareStockSums" ON AAAAABB("WareID", "StockID", "BillDetailID", "BillID", "Orientation", "Quantity", "ReferQuantity", "SumTo", "DiscountSumTo", "TaxAtion", "TaxSumTo", "CostSumTo", "UnitRate");
DROP INDEX IF EXISTS "ix_AAAAAAP_WareStockSums";
CREATE INDEX IF NOT EXISTS "ix_AAAAAAP_WareStockSums" ON AAAAAAP("WareID", "StockID", "BillDetailID", "BillID", "Orientation", "Quantity", "ReferQuantity", "SumTo", "TaxAtion", "TaxSumTo", "UnitRate") WHERE "WareID" > '';
DROP INDEX IF EXISTS "ix_AAAAAAP_AnalysisLines";
CREATE INDEX IF NOT EXISTS "ix_AAAAAAP_AnalysisLines" ON AAAAAAP("WareID", "BillID", "Orientation", "StockID", "UnitID", "Quantity", "ReferQuantity", "Price", "SumTo", "Discount", "DiscountPrice", "DiscountSumTo", "TaxPrice", "TaxSumTo", "FigureCustom1", "FigureCustom2", "Memo", "UnitRate", "UnitNo") WHERE "WareID" > '' AND "Orientation" IN (1001, 1002);
