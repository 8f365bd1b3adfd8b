-- The bills of one partner (and of the partners under a class), which the reconciliation and the
-- lines still to invoice list for a period: without it every bill of the kinds was read to find
-- the partner's few.
CREATE INDEX IF NOT EXISTS "ix_AAAAABG_ClientDate" ON AAAAABG("ClientID", "Date");
