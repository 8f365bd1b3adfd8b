-- The serial movements by day: the tracking and inquiry lists in day and row order, the
-- supervision codes in day, bill and row order, each read from its index a screen at a time.
CREATE INDEX IF NOT EXISTS "ix_AAAAABP_Day" ON AAAAABP(IFNULL(substr("BillDate", 1, 10), ''), "ID");
CREATE INDEX IF NOT EXISTS "ix_AAAAABP_DayBill" ON AAAAABP(IFNULL(substr("BillDate", 1, 10), ''), "BillID", "ID");
