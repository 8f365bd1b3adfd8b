-- The stock journal summed per goods without reading its rows: the stock of every goods at a
-- day, per warehouse and company, as the day and transfer reports read it.
CREATE INDEX IF NOT EXISTS "ix_SRV_StockMove_WareSums" ON SRV_StockMove("WareID", "StockKind", "CompanyID", "StockID", "Date", "BillType", "Quantity", "ReferQuantity", "SumTo");
