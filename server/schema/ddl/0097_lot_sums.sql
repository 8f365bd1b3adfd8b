-- The stock of every goods summed from the lots without reading their rows: the goods and
-- warehouse index also carries the company, the position and the figures the stock status sums.
DROP INDEX IF EXISTS "ix_AAAAAEY_WareStock";
CREATE INDEX IF NOT EXISTS "ix_AAAAAEY_WareStock" ON AAAAAEY("WareID", "StockID", "CompanyID", "PositionID", "Quantity", "SumTo");
-- The reference quantities of the stock journal, where a move has one: most have none.
CREATE INDEX IF NOT EXISTS "ix_SRV_StockMove_WareRefer" ON SRV_StockMove("WareID", "StockKind", "CompanyID", "StockID", "PositionID", "ReferQuantity") WHERE "ReferQuantity" <> 0;
