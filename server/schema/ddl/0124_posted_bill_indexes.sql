-- The bills of both families as posted or not, each read from a small index instead of the wide
-- bill tables. By date the posted ones, for the money reports that test each journal line of a
-- period for a posted bill (the period's posted bills are read at once, where each line sought
-- its bill's row) and for the monthly books; the key holds the posting test's columns and the
-- company so that those reads need no bill row. The few not posted or undated, whose journal
-- rows the account statements take out of the account caches: finding them read every bill.
CREATE INDEX IF NOT EXISTS "ix_AAAAABG_PostedDate" ON AAAAABG("Date", "Draft", "StageID", "CompanyID") WHERE "Draft" = 2 AND "StageID" IS NULL;
CREATE INDEX IF NOT EXISTS "ix_AAAAABK_PostedDate" ON AAAAABK("Date", "Draft", "StageID", "CompanyID") WHERE "Draft" = 3 AND "StageID" IS NULL;
CREATE INDEX IF NOT EXISTS "ix_AAAAABG_Unposted" ON AAAAABG("Draft", "StageID", "Date") WHERE NOT ("Draft" = 2 AND "StageID" IS NULL) OR "Date" IS NULL;
CREATE INDEX IF NOT EXISTS "ix_AAAAABK_Unposted" ON AAAAABK("Draft", "StageID", "Date") WHERE NOT ("Draft" = 3 AND "StageID" IS NULL) OR "Date" IS NULL;
