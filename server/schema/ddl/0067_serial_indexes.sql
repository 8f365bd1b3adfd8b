-- The serials in stock listed by warehouse and goods, and the movements of a company's period.
CREATE INDEX IF NOT EXISTS "ix_AAAAAEW_StockWareSerial" ON AAAAAEW("StockID", "WareID", "SerialNo");
CREATE INDEX IF NOT EXISTS "ix_AAAAABP_CompanyDate" ON AAAAABP("CompanyID", "BillDate");
