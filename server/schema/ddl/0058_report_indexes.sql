-- Indexes that the report queries read instead of the tables they cover.
SELECT 1;
-- Sales statistics: a goods' supplier is read from the receipt lines' goods, warehouse, line and
-- bill alone; the line before the bill keeps the goods and warehouse index's order of lines.
CREATE INDEX IF NOT EXISTS "ix_AAAAAAP_WareStockLine" ON AAAAAAP("WareID", "StockID", "BillDetailID", "BillID");
