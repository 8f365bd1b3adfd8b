-- Sales and purchase analysis: the detail lists read every purchase line's goods, bill,
-- orientation, warehouse, unit, figures and notes from here, in goods order, instead of the
-- wide line rows. Only a statement that asks "WareID > ''" and "Orientation IN (1001, 1002)"
-- together reads it: the others keep their plans.
CREATE INDEX IF NOT EXISTS "ix_AAAAAAP_AnalysisLines" ON AAAAAAP("WareID", "BillID", "Orientation", "StockID", "UnitID", "Quantity", "ReferQuantity", "Price", "SumTo", "Discount", "DiscountPrice", "DiscountSumTo", "TaxPrice", "TaxSumTo", "FigureCustom1", "FigureCustom2", "Memo") WHERE "WareID" > '' AND "Orientation" IN (1001, 1002);
